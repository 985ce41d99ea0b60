#pragma once

#include "models/ExpirydateMasterModel.h"
#include "models/HolidayMasterModel.h"
#include "models/LotSizeMasterModel.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One row of the CONFIGURATION page's expiry and holiday lists: the record's
// id (what a change is sent for), the date as operators read it, the
// instrument or the holiday's name, and what the cross-checks found. The
// checks never stop a change: they only say what looks wrong.
struct MasterDataRow
{
    std::optional<qint64> id;
    QString title;
    QString subtitle;
    QString mark; // empty when nothing looks wrong
};
Q_DECLARE_METATYPE(MasterDataRow)

namespace MasterDataRows {

// An expiry's day in India: the back end's instant moved on by 5 h 30 min (a
// date-time without a zone is taken as written, then moved on the same way).
// nullopt when the text is absent or not a date.
std::optional<QDate> expiryDay(const std::optional<QString> &date);
// "EEE dd-MMM-yyyy" of that day ("Thu 25-Jan-2024"); a text that is not a
// date is shown as sent, an absent one as "-".
QString expiryDateText(const std::optional<QString> &date);
// "EEE , dd-MMM-yyyy" of the holiday's stored (already shifted) date.
QString holidayDateText(const QDateTime &date);

// Marks an expiry that falls on a weekend or on a listed holiday (naming it),
// two expiries of one instrument on one day, and a date that is missing or
// not a date.
QList<MasterDataRow> expiryRows(const QList<ExpirydateMasterModel> &expiries,
                                const QList<HolidayMasterModel> &holidays);
// Marks a holiday on a weekend and two holidays on one day (naming the other).
QList<MasterDataRow> holidayRows(const QList<HolidayMasterModel> &holidays);

// "Lot-Size: 15 | MAX Qty : 900"; an absent number shows as "-".
QString lotSizeTitle(const LotSizeMasterModel &lot);
// What looks wrong with a lot size and its maximum quantity
// (ChangeRules::lotSizeProblems, joined by "; "). Empty when both look right.
QString lotSizeMark(const std::optional<QString> &qty, const std::optional<QString> &maxQty);

} // namespace MasterDataRows
