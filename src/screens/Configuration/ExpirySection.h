#pragma once

#include "MasterDataSection.h"

#include <QStringList>

// EXPIRY: the expiry dates of the chosen index as cards with delete and
// edit, and the dialogs that insert (for any instrument), edit and delete
// one. The date shows what the checks find (a weekend, a holiday, two
// expiries on one day) and the question repeats it. After a change the
// list of the page's chip is reloaded, whatever instrument was inserted for.
class ExpirySection : public MasterDataSection
{
    Q_OBJECT

public:
    explicit ExpirySection(Context context);

    // The instrument chips' values, in order.
    static const QStringList &instruments();

    QString message(const QString &instrument) const override;

    FormDialog *openInsert();
    FormDialog *openEdit(int row);
    QWidget *openDelete(int row);

private:
    QWidget *instrumentDropDown(QWidget *dialog);
    FormField dateField();
    FieldKeeping keeping();
    Submission insertion();
    Submission update(const MasterDataRow &record);
    std::function<QCoro::Task<void>()> reload() const;
    static QString target(const MasterDataRow &row);
};
