#pragma once

#include "MasterDataSection.h"

// HOLIDAY: every holiday as a card with delete and edit, and the dialogs
// that insert, edit and delete one. A holiday's name is sent trimmed and
// never blank; its date shows what the checks find (a weekend, another
// holiday on the day) and the question repeats it.
class HolidaySection : public MasterDataSection
{
    Q_OBJECT

public:
    explicit HolidaySection(Context context);

    QString message(const QString &instrument) const override;

    FormDialog *openInsert();
    FormDialog *openEdit(int row);
    QWidget *openDelete(int row);

private:
    QList<FormField> fields();
    FieldKeeping keeping();
    Submission insertion();
    Submission update(const MasterDataRow &record);
    std::function<QCoro::Task<void>()> reload() const;
    static QString target(const MasterDataRow &row);
};
