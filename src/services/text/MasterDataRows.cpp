/*
 * Builds the display rows for expiries and holidays and marks the doubtful ones. Both builders
 * make two passes: the first indexes the whole list by day, the second writes one row per record
 * in input order and looks its day up in that index, so no record is compared with every other.
 * Expiry days go through expiryDay, which shifts them to Indian time, while holiday dates are used
 * as held; the two are then matched by calendar day. Findings gather in one string through
 * addMark.
 */
#include "MasterDataRows.h"

#include "services/changes/ChangeRules.h"
#include "DateText.h"
#include "models/decode/IsoDateTime.h"

#include <QHash>
#include <QLocale>

namespace MasterDataRows {
namespace {

const QString kDash = QStringLiteral("-");

QString weekendMark(QDate day)
{
    // Qt numbers Monday 1 to Sunday 7, so 6 and 7 are the weekend; an invalid date numbers 0 and
    // gets no mark.
    if (day.dayOfWeek() < 6)
        return {};
    return QStringLiteral("Falls on a %1").arg(QLocale(QLocale::English).dayName(day.dayOfWeek()));
}

void addMark(QString &marks, const QString &mark)
{
    if (mark.isEmpty())
        return;
    if (!marks.isEmpty())
        marks += QStringLiteral("; ");
    marks += mark;
}

// How many records fall on each key.
template<class Key>
QHash<Key, int> countsOf(const QList<std::optional<Key>> &keys)
{
    QHash<Key, int> counts;
    counts.reserve(keys.size());
    for (const std::optional<Key> &key : keys) {
        // Records without a key are skipped, so two undated ones do not count as a clash.
        if (key)
            ++counts[*key];
    }
    return counts;
}

} // namespace

std::optional<QDate> expiryDay(const std::optional<QString> &date)
{
    const std::optional<QDateTime> moment = parseOptionalDateTime(date);
    if (!moment)
        return std::nullopt;
    // The shift must come before the date is taken: 2024-01-24T18:30:00Z is already 25 January in
    // India.
    return indianWallClock(*moment).date();
}

QString expiryDateText(const std::optional<QString> &date)
{
    if (!date)
        return kDash;
    const std::optional<QDate> day = expiryDay(date);
    if (!day)
        return *date;
    return DateText::format(QDateTime(*day, QTime(0, 0), Qt::UTC), QStringLiteral("EEE dd-MMM-yyyy"));
}

QString holidayDateText(const QDateTime &date)
{
    return DateText::format(date, QStringLiteral("EEE , dd-MMM-yyyy"));
}

QList<MasterDataRow> expiryRows(const QList<ExpirydateMasterModel> &expiries,
                                const QList<HolidayMasterModel> &holidays)
{
    QHash<QDate, QString> holidayNames;
    holidayNames.reserve(holidays.size());
    // A later insert replaces an earlier one, so of two holidays on one day the last listed is
    // named.
    for (const HolidayMasterModel &holiday : holidays)
        holidayNames.insert(holiday.Date.date(), holiday.Description.value_or(QStringLiteral("unnamed")));

    // Two expiries clash when they are of one instrument on one day.
    using InstrumentDay = std::pair<QString, QDate>;
    // Kept parallel to expiries, with nullopt holding the place of an unreadable date, so index i
    // means the same record in both loops.
    QList<std::optional<InstrumentDay>> keys;
    keys.reserve(expiries.size());
    for (const ExpirydateMasterModel &expiry : expiries) {
        const std::optional<QDate> day = expiryDay(expiry.Date);
        keys.append(day ? std::optional(InstrumentDay(expiry.Instrument.value_or(QString()), *day)) : std::nullopt);
    }
    const QHash<InstrumentDay, int> counts = countsOf(keys);

    QList<MasterDataRow> rows;
    rows.reserve(expiries.size());
    for (qsizetype i = 0; i < expiries.size(); ++i) {
        const ExpirydateMasterModel &expiry = expiries.at(i);
        MasterDataRow row{expiry.Id, expiryDateText(expiry.Date), expiry.Instrument.value_or(QString()), {}};
        if (!keys.at(i)) {
            row.mark = expiry.Date ? QStringLiteral("Not a date") : QStringLiteral("No date");
        } else {
            const QDate day = keys.at(i)->second;
            addMark(row.mark, weekendMark(day));
            const auto holiday = holidayNames.constFind(day);
            if (holiday != holidayNames.constEnd())
                addMark(row.mark, QStringLiteral("Falls on a holiday: %1").arg(*holiday));
            // The count includes this record itself, so a clash starts at 2, and each record in it
            // gets the mark.
            if (counts.value(*keys.at(i)) > 1)
                addMark(row.mark, QStringLiteral("Another expiry on the same day"));
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<MasterDataRow> holidayRows(const QList<HolidayMasterModel> &holidays)
{
    QHash<QDate, QStringList> namesByDay;
    namesByDay.reserve(holidays.size());
    for (const HolidayMasterModel &holiday : holidays)
        namesByDay[holiday.Date.date()].append(holiday.Description.value_or(QStringLiteral("unnamed")));

    QList<MasterDataRow> rows;
    rows.reserve(holidays.size());
    for (const HolidayMasterModel &holiday : holidays) {
        const QDate day = holiday.Date.date();
        MasterDataRow row{holiday.id, holidayDateText(holiday.Date), holiday.Description.value_or(QString()), {}};
        addMark(row.mark, weekendMark(day));
        QStringList others = namesByDay.value(day);
        // Only one entry is dropped, so two holidays of the same name on one day still name each
        // other. The fallback must match the one used to fill the list, or an unnamed holiday
        // would be reported as its own neighbour.
        others.removeOne(holiday.Description.value_or(QStringLiteral("unnamed")));
        if (!others.isEmpty())
            addMark(row.mark, QStringLiteral("Same day as: %1").arg(others.join(QStringLiteral(", "))));
        rows.append(std::move(row));
    }
    return rows;
}

QString lotSizeTitle(const LotSizeMasterModel &lot)
{
    return QStringLiteral("Lot-Size: ") + lot.Qty.value_or(kDash) + QStringLiteral(" | MAX Qty : ")
        + lot.MaxQty.value_or(kDash);
}

QString lotSizeMark(const std::optional<QString> &qty, const std::optional<QString> &maxQty)
{
    return ChangeRules::lotSizeProblems(qty.value_or(QString()), maxQty.value_or(QString())).join(QStringLiteral("; "));
}

} // namespace MasterDataRows
