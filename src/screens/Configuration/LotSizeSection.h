#pragma once

#include "MasterDataSection.h"

#include "models/LotSizeMasterModel.h"

// LOT-SIZE: the lot size and maximum quantity of BANKNIFTY or NIFTY as one
// card with an edit button (amber when the maximum is no multiple of the
// lot size), and the dialog that changes them. Numbers that break
// ChangeRules are refused before anything is asked or sent.
class LotSizeSection : public MasterDataSection
{
    Q_OBJECT

public:
    explicit LotSizeSection(Context context);

    QString message(const QString &instrument) const override;

    // nullptr while the selected instrument's record has not arrived.
    FormDialog *openEdit();

private:
    void takeRecord();
    QWidget *instrumentHeading(const LotSizeMasterModel &record, QWidget *dialog) const;
    Submission update(const LotSizeMasterModel &record);

    QList<MasterDataRow> m_rows; // the card: the record held, when it is the chip's
};
