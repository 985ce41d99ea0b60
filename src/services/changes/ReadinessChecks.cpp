/*
 * Turns the loaded master lists, users and trades into rows that say how ready the trading day is,
 * each with a status, a reason, a count and a target page. runAll calls the checks in a fixed
 * order and hands the outcome of marketDay on to todaysTrades. A check starts its row with row(),
 * fills it with set() and reports Unknown where a list it depends on was not loaded. The four user
 * checks share usersWhere and differ in the condition they pass to it. The checks keep no state
 * between calls.
 */
#include "ReadinessChecks.h"

#include "ChangeRules.h"

#include "services/text/DateText.h"
#include "services/text/MasterDataRows.h"
#include "services/text/UserCardText.h"
#include "models/decode/IsoDateTime.h"

#include <QHash>
#include <QLocale>
#include <QMap>

#include <algorithm>


namespace ReadinessChecks {
namespace {

// A market never closes for longer than this: the search for the next
// trading day stops there, whatever the holiday list holds.
constexpr int kLongestClosure = 400;

// Gives the same text as ChangeRules::dayText; change both together, or the rows and the edit
// findings will write dates differently.
QString dayText(QDate day)
{
    return DateText::format(QDateTime(day, QTime(0, 0), Qt::UTC), QStringLiteral("EEE dd-MMM-yyyy"));
}

// Only exactly one takes the singular, so zero reads "0 users". The words are read as Latin-1.
QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

bool isWeekend(QDate day)
{
    // Qt numbers Saturday 6 and Sunday 7. An invalid date gives 0 and is no weekend.
    return day.dayOfWeek() >= 6;
}

QHash<QDate, QString> holidayNames(const QList<HolidayMasterModel> &holidays)
{
    QHash<QDate, QString> names;
    names.reserve(holidays.size());
    // Keyed by the date alone, so a time of day in the record does not matter. When two records
    // share a day, the later one in the list gives the name.
    for (const HolidayMasterModel &holiday : holidays)
        names.insert(holiday.Date.date(), holiday.Description.value_or(QStringLiteral("unnamed")));
    return names;
}

// Why the market is closed on the day; empty when it is open.
QString closure(QDate day, const QHash<QDate, QString> &holidays)
{
    // The weekend goes first, so a holiday on a Sunday reads "Sunday". This part works with an
    // empty holiday list too, which marketDay and expiry make use of.
    if (isWeekend(day))
        return QLocale(QLocale::English).dayName(day.dayOfWeek());
    const auto holiday = holidays.constFind(day);
    return holiday == holidays.constEnd() ? QString() : QStringLiteral("holiday: %1").arg(*holiday);
}

std::optional<QDate> nextTradingDay(QDate after, const QHash<QDate, QString> &holidays)
{
    // Starts on the day after `after`, which is itself never the answer. From a Friday the search
    // passes Saturday and Sunday and stops at Monday, or at Tuesday when Monday is a holiday. The
    // limit ends the loop even if the list closes every day.
    for (QDate day = after.addDays(1); after.daysTo(day) <= kLongestClosure; day = day.addDays(1)) {
        if (closure(day, holidays).isEmpty())
            return day;
    }
    return std::nullopt;
}

ReadinessRow row(QString check, ReadinessTarget target)
{
    ReadinessRow made;
    made.check = std::move(check);
    made.target = std::move(target);
    return made;
}

// Overwrites all three fields, so a call without a count puts it back to 0. The count is the
// number of records or users the reason is about.
void set(ReadinessRow &row, Readiness status, QString reason, qsizetype count = 0)
{
    row.status = status;
    row.reason = std::move(reason);
    row.count = count;
}

ReadinessTarget userReport()
{
    return {ReadinessTarget::Page::UserReport, {}, {}};
}

// One row over the users that `concerned` picks: `found` when there are any.
template<class Concerned>
ReadinessRow usersWhere(QString check, const Loaded<QList<UserDetailsPtr>> &users, Readiness found,
                        Concerned concerned, const QString &what, const QString &allGood)
{
    ReadinessRow made = row(std::move(check), userReport());
    // A list that was not loaded must not look like an empty one, which would come out Green.
    if (!users.value) {
        set(made, Readiness::Unknown, QStringLiteral("Users not loaded: %1").arg(users.failure));
        return made;
    }
    // Null pointers are passed over before `concerned` gets a reference to the user.
    for (const UserDetailsPtr &user : *users.value) {
        if (user && concerned(*user))
            made.target.keys.append(userKey(*user));
    }
    // The number in the reason, the row's count and the target's keys all come from this one list,
    // so they agree.
    const qsizetype n = made.target.keys.size();
    if (n == 0)
        set(made, Readiness::Green, allGood);
    else
        set(made, found, counted(n, "user", "users") + QLatin1Char(' ') + what, n);
    return made;
}

} // namespace

// runAll does not read this list: it makes rows for the instruments in its input.
QStringList expiryInstruments()
{
    return {QStringLiteral("BANKNIFTY"), QStringLiteral("NIFTY"), QStringLiteral("FINNIFTY"),
            QStringLiteral("MIDCPNIFTY")};
}

// Shorter than expiryInstruments: FINNIFTY and MIDCPNIFTY are not among the lot sizes.
QStringList lotSizeInstruments()
{
    return {QStringLiteral("BANKNIFTY"), QStringLiteral("NIFTY")};
}

QDateTime indiaNow(const QDateTime &now)
{
    // Brought to UTC first, so the result depends on the moment and not on the time zone `now` is
    // expressed in.
    return indianWallClock(now.toUTC());
}

// Both ends belong to the market hours: 09:00 and 15:30 exactly are inside, a second after 15:30
// is outside. Holidays are not looked at, which is why todaysTrades also asks for tradingDay.
bool inMarketHours(const QDateTime &now)
{
    const QDateTime india = indiaNow(now);
    return !isWeekend(india.date()) && india.time() >= QTime(9, 0) && india.time() <= QTime(15, 30);
}

// The prefix keeps the two kinds of key apart: user id 42 gives "42", while a user without an id
// whose login is "42" gives "login:42".
QString userKey(const UserDetailsModel &user)
{
    return user.userId ? QString::number(*user.userId) : QStringLiteral("login:") + user.LoginId.value_or(QString());
}

QString companyKey(const CompanyMasterModel &company)
{
    return ChangeRules::companyKey(company.symbol.value_or(QString()), company.exchange.value_or(QString()));
}

// One switch at 1 is enough. A missing value or any other number counts as off, since an empty
// optional never equals 1.
bool tradesAutomatically(const UserDetailsModel &user)
{
    for (const std::optional<qint64> &on :
         {user.isAuto, user.isNiftyOn, user.isFinNiftyOn, user.isMidCapOn, user.isEquityOn}) {
        if (on == 1)
            return true;
    }
    return false;
}

// Green is given for a trading day and nothing else; runAll relies on that to tell whether the
// market is open today.
ReadinessRow marketDay(const Loaded<QList<HolidayMasterModel>> &holidays, QDate today)
{
    ReadinessRow made = row(QStringLiteral("Market day"), {ReadinessTarget::Page::Holidays, {}, {}});
    if (!holidays.value) {
        // A weekend needs no holiday list; a weekday cannot be called open without it.
        if (isWeekend(today))
            set(made, Readiness::Amber,
                QStringLiteral("Today is a %1: the market is closed (next trading day unknown: holidays not loaded: %2)")
                    .arg(QLocale(QLocale::English).dayName(today.dayOfWeek()), holidays.failure));
        else
            set(made, Readiness::Unknown, QStringLiteral("Holidays not loaded: %1").arg(holidays.failure));
        return made;
    }
    const QHash<QDate, QString> names = holidayNames(*holidays.value);
    const QString closed = closure(today, names);
    if (closed.isEmpty()) {
        set(made, Readiness::Green, QStringLiteral("Today, %1, is a trading day").arg(dayText(today)));
        return made;
    }
    // The count is 1 when today is in the holiday list, even if the reason names the weekend day,
    // and 0 for a plain weekend.
    const std::optional<QDate> next = nextTradingDay(today, names);
    set(made, Readiness::Amber,
        QStringLiteral("Today is a %1: the market is closed; next trading day %2")
            .arg(closed, next ? dayText(*next) : QStringLiteral("not within %1 days").arg(kLongestClosure)),
        names.contains(today) ? 1 : 0);
    return made;
}

// Goes from the worst finding to the mildest and returns at the first that settles the row: no
// expiry ahead, none within the horizon, the next one on a closed day, holidays unknown, then
// doubts about single records. Moving a step changes which reason is shown.
ReadinessRow expiry(const QString &instrument, const Loaded<QList<ExpirydateMasterModel>> &expiries,
                    const Loaded<QList<HolidayMasterModel>> &holidays, QDate today, int horizonDays)
{
    ReadinessRow made = row(QStringLiteral("Expiry ") + instrument,
                            {ReadinessTarget::Page::Expiries, instrument, {}});
    if (!expiries.value) {
        set(made, Readiness::Unknown, QStringLiteral("Expiry dates not loaded: %1").arg(expiries.failure));
        return made;
    }
    QMap<QDate, int> upcoming; // day → records on it, from today on
    qsizetype notDates = 0;
    for (const ExpirydateMasterModel &record : *expiries.value) {
        // Past dates are dropped without a word, while a text that is no date is counted and
        // reported further down.
        const std::optional<QDate> day = MasterDataRows::expiryDay(record.Date);
        if (!day)
            ++notDates;
        else if (*day >= today)
            ++upcoming[*day];
    }
    // Has to come before firstKey, which needs a map that is not empty.
    if (upcoming.isEmpty()) {
        set(made, Readiness::Red, QStringLiteral("No expiry from today on"), 1);
        return made;
    }
    const QDate next = upcoming.firstKey();
    // The map is sorted by date, so its first key is the nearest expiry. The horizon includes its
    // last day: with 10 days, an expiry ten days ahead passes and one eleven days ahead is Red.
    const qint64 daysLeft = today.daysTo(next);
    if (daysLeft > horizonDays) {
        set(made, Readiness::Red,
            QStringLiteral("No expiry in the next %1 days; the next is %2").arg(horizonDays).arg(dayText(next)), 1);
        return made;
    }
    const QHash<QDate, QString> names = holidays.value ? holidayNames(*holidays.value) : QHash<QDate, QString>();
    // Tested before the missing holiday list is reported, because a weekend is known without it.
    // With no list, `names` is empty and only weekends are found here.
    if (const QString closed = closure(next, names); !closed.isEmpty()) {
        set(made, Readiness::Red, QStringLiteral("Next expiry %1 falls on a %2").arg(dayText(next), closed),
            upcoming.value(next));
        return made;
    }
    const QString when = daysLeft == 0 ? QStringLiteral("today") : QStringLiteral("in ") + counted(daysLeft, "day", "days");
    if (!holidays.value) {
        set(made, Readiness::Unknown,
            QStringLiteral("Next expiry %1 (%2); holidays not loaded: %3").arg(dayText(next), when, holidays.failure));
        return made;
    }
    // From here on the next expiry is on an open day and the holidays are known. What is left
    // concerns unreadable dates, repeated dates and later expiries on closed days, which make the
    // row Amber and not Red.
    QStringList doubts;
    qsizetype concerned = notDates;
    if (notDates > 0)
        doubts << counted(notDates, "date is", "dates are") + QStringLiteral(" not a date");
    // Walks in date order, so the doubts are listed from the nearest date on. The next expiry is
    // included: it cannot be closed any more, but it may be entered twice.
    for (auto it = upcoming.cbegin(); it != upcoming.cend(); ++it) {
        if (it.value() > 1) {
            doubts << QStringLiteral("%1 entered %2 times").arg(dayText(it.key())).arg(it.value());
            concerned += it.value();
        }
        if (const QString closed = closure(it.key(), names); !closed.isEmpty()) {
            doubts << QStringLiteral("%1 falls on a %2").arg(dayText(it.key()), closed);
            concerned += it.value();
        }
    }
    const QString nextText = QStringLiteral("Next expiry %1, %2").arg(dayText(next), when);
    if (doubts.isEmpty())
        set(made, Readiness::Green, nextText);
    else
        set(made, Readiness::Amber, nextText + QStringLiteral("; ") + doubts.join(QStringLiteral("; ")), concerned);
    return made;
}

ReadinessRow lotSize(const QString &instrument, const Loaded<LotSizeMasterModel> &lot)
{
    ReadinessRow made = row(QStringLiteral("Lot size ") + instrument, {ReadinessTarget::Page::LotSize, instrument, {}});
    if (!lot.value) {
        set(made, Readiness::Unknown, QStringLiteral("Lot size not loaded: %1").arg(lot.failure));
        return made;
    }
    // An empty mark means the quantities are in order; any other text is itself the reason for
    // Red.
    const QString mark = MasterDataRows::lotSizeMark(lot.value->Qty, lot.value->MaxQty);
    if (mark.isEmpty())
        set(made, Readiness::Green, MasterDataRows::lotSizeTitle(*lot.value));
    else
        set(made, Readiness::Red, mark, 1);
    return made;
}

// Users who do not trade automatically are left out, however long ago their subscription ended.
// The lambda may hold `now` by reference because usersWhere has finished with it before this
// function returns.
ReadinessRow endedSubscriptions(const Loaded<QList<UserDetailsPtr>> &users, const QDateTime &now)
{
    return usersWhere(
        QStringLiteral("Subscriptions"), users, Readiness::Red,
        [&now](const UserDetailsModel &user) {
            return tradesAutomatically(user)
                   && !UserCardText::isRunning(parseOptionalDateTime(user.SubscriptionDate), now);
        },
        QStringLiteral("trading automatically without a running subscription"),
        QStringLiteral("Every user trading automatically has a running subscription"));
}

// Filters like endedSubscriptions, but the finding is Amber: a missing login today is a warning,
// not a stop.
ReadinessRow staleLogins(const Loaded<QList<UserDetailsPtr>> &users, const QDateTime &now)
{
    return usersWhere(
        QStringLiteral("Logins today"), users, Readiness::Amber,
        [&now](const UserDetailsModel &user) {
            return tradesAutomatically(user) && !UserCardText::loggedInToday(parseOptionalDateTime(user.LastLogin), now);
        },
        QStringLiteral("trading automatically did not log in today"),
        QStringLiteral("Every user trading automatically logged in today"));
}

ReadinessRow lowMargins(const Loaded<QList<UserDetailsPtr>> &users, double minimumMargin)
{
    // The rounded text is for the sentences only; users are compared with the exact limit. A
    // margin equal to the limit passes.
    const QString limit = UserCardText::roundedMargin(minimumMargin);
    return usersWhere(
        QStringLiteral("Margins"), users, Readiness::Amber,
        [minimumMargin](const UserDetailsModel &user) {
            return tradesAutomatically(user) && user.margin < minimumMargin;
        },
        QStringLiteral("trading automatically with a margin under %1").arg(limit),
        QStringLiteral("No user trading automatically has a margin under %1").arg(limit));
}

// Looks at every user, also those who do not trade automatically.
ReadinessRow badAllocations(const Loaded<QList<UserDetailsPtr>> &users)
{
    return usersWhere(
        QStringLiteral("Allocation %"), users, Readiness::Amber,
        [](const UserDetailsModel &user) {
            for (const std::optional<QString> *percent :
                 {&user.BANKNIFTY, &user.NIFTY, &user.NIFTYFIN, &user.MIDCAP, &user.EQUITY}) {
                // A percentage that is not set is no fault, but one that is set to an empty text
                // is, since isAllocation refuses it. The list holds pointers so that the texts are
                // not copied.
                if (*percent && !ChangeRules::isAllocation(**percent))
                    return true;
            }
            return false;
        },
        QStringLiteral("with an allocation % that is not a number from 0 to 100"),
        QStringLiteral("Every allocation % is a number from 0 to 100"));
}

ReadinessRow todaysTrades(const Loaded<QList<TradeDataModel>> &trades, const QDateTime &now, QTime openTradesBy,
                          bool tradingDay)
{
    ReadinessRow made = row(QStringLiteral("Today's trades"), {ReadinessTarget::Page::LtpTracker, {}, {}});
    if (!trades.value) {
        set(made, Readiness::Unknown, QStringLiteral("Today's trades not loaded: %1").arg(trades.failure));
        return made;
    }
    const qsizetype total = trades.value->size();
    qsizetype open = 0;
    for (const TradeDataModel &trade : *trades.value) {
        // A trade counts as open while its exit time is missing or blank.
        if (trade.exit_time.value_or(QString()).trimmed().isEmpty())
            ++open;
    }
    const QString byText = openTradesBy.toString(QStringLiteral("HH:mm"));
    // The closing time itself is already late: with openTradesBy at 15:15, an open trade is Green
    // at 15:14 and Red at 15:15. Before that time open trades are normal and only counted in the
    // Green text.
    if (open > 0 && indiaNow(now).time() >= openTradesBy)
        set(made, Readiness::Red,
            QStringLiteral("%1 of %2 still open after %3").arg(open).arg(counted(total, "trade", "trades"), byText), open);
    else if (total == 0 && tradingDay && inMarketHours(now))
        set(made, Readiness::Amber, QStringLiteral("No trades yet today"));
    else
        set(made, Readiness::Green, QStringLiteral("%1 today, %2 open").arg(counted(total, "trade", "trades")).arg(open));
    return made;
}

// An empty list is Red, a list that was not loaded is Unknown; the two must stay apart.
ReadinessRow companiesListed(const Loaded<QList<CompanyMasterModel>> &companies)
{
    ReadinessRow made = row(QStringLiteral("Equity companies"), {ReadinessTarget::Page::Companies, {}, {}});
    if (!companies.value)
        set(made, Readiness::Unknown, QStringLiteral("Companies not loaded: %1").arg(companies.failure));
    else if (companies.value->isEmpty())
        set(made, Readiness::Red, QStringLiteral("The equity company list is empty"));
    else
        set(made, Readiness::Green, counted(companies.value->size(), "company", "companies") + QStringLiteral(" listed"));
    return made;
}

ReadinessRow duplicateCompanies(const Loaded<QList<CompanyMasterModel>> &companies)
{
    ReadinessRow made = row(QStringLiteral("Companies listed twice"), {ReadinessTarget::Page::Companies, {}, {}});
    if (!companies.value) {
        set(made, Readiness::Unknown, QStringLiteral("Companies not loaded: %1").arg(companies.failure));
        return made;
    }
    QHash<QString, int> counts;
    counts.reserve(companies.value->size());
    QStringList order; // keys in the list's order, so the reason names the first ones
    for (const CompanyMasterModel &company : *companies.value) {
        const QString key = companyKey(company);
        // Equal to 2, not at least 2, so a key is noted once however often it returns. The order
        // is that of the second sighting: A, B, B, A gives B, then A.
        if (++counts[key] == 2)
            order.append(key);
    }
    // Summed after the loop, when the counts are final. It counts records, not keys: one company
    // listed three times and another twice make 5.
    qsizetype concerned = 0;
    for (const QString &key : order)
        concerned += counts.value(key);
    made.target.keys = order;
    if (order.isEmpty()) {
        set(made, Readiness::Green, QStringLiteral("No symbol is listed twice on one exchange"));
        return made;
    }
    // Limits the reason but not the target's keys: with five repeated keys it names three and adds
    // "and 2 more".
    constexpr qsizetype kNamed = 3;
    QString named = order.mid(0, kNamed).join(QStringLiteral(", "));
    if (order.size() > kNamed)
        named += QStringLiteral(" and %1 more").arg(order.size() - kNamed);
    set(made, Readiness::Amber, QStringLiteral("Listed more than once: %1").arg(named), concerned);
    return made;
}

QList<ReadinessRow> runAll(const ReadinessInput &input, const ReadinessLimits &limits)
{
    // Taken once, so that the market day and all the expiry rows speak of the same Indian date.
    const QDate today = indiaNow(input.now).date();
    QList<ReadinessRow> rows;
    rows.append(marketDay(input.holidays, today));
    // Must be read while the market day row is still the last one. When the holidays were not
    // loaded this is false, and todaysTrades then does not warn that there are no trades yet.
    const bool tradingDay = rows.constLast().status == Readiness::Green;
    // One row per entry, in the order of the input, so the caller decides which instruments are
    // checked.
    for (const auto &[instrument, expiries] : input.expiries)
        rows.append(expiry(instrument, expiries, input.holidays, today, limits.expiryHorizonDays));
    for (const auto &[instrument, lot] : input.lotSizes)
        rows.append(lotSize(instrument, lot));
    rows.append(endedSubscriptions(input.users, input.now));
    rows.append(staleLogins(input.users, input.now));
    rows.append(lowMargins(input.users, limits.minimumMargin));
    rows.append(badAllocations(input.users));
    rows.append(todaysTrades(input.trades, input.now, limits.openTradesBy, tradingDay));
    rows.append(companiesListed(input.companies));
    rows.append(duplicateCompanies(input.companies));
    return rows;
}

} // namespace ReadinessChecks

// The switch has no default, so a compiler can warn when a new status is not handled; a value that
// matches no case ends as "UNKNOWN".
QString readinessName(Readiness status)
{
    switch (status) {
    case Readiness::Green:
        return QStringLiteral("GREEN");
    case Readiness::Amber:
        return QStringLiteral("AMBER");
    case Readiness::Red:
        return QStringLiteral("RED");
    case Readiness::Unknown:
        break;
    }
    return QStringLiteral("UNKNOWN");
}

