// The readiness checks as tables over small record sets: each check green,
// amber or red, and Unknown (never green) when its records did not load.
#include "services/changes/ReadinessChecks.h"

#include <QTest>

#include <functional>
#include <memory>

using UserChange = std::function<void(UserDetailsModel &, const QDateTime &now)>;
// Data-table columns are stored by metatype, so addColumn and QFETCH need these types registered.
// The macro specialises a Qt template and has to stay at global scope, above the anonymous
// namespace.
Q_DECLARE_METATYPE(QList<QDate>)
Q_DECLARE_METATYPE(UserChange)
Q_DECLARE_METATYPE(QList<CompanyMasterModel>)

namespace {

// Every failed load in these tests is given this text. The expected reasons below spell it out in
// full, so changing it here means changing those rows too.
const QString kFailure = QStringLiteral("the back end did not answer");

// Monday 20 January 2025; Friday 24 January is a listed holiday in most tables.
QDate jan(int day)
{
    return QDate(2025, 1, day);
}

// A moment given as India's wall clock.
QDateTime india(QDate day, QTime time)
{
    // India is 5 h 30 min, or 19800 seconds, ahead of UTC with no summer time. The wall clock is
    // first read as if it were UTC and then moved back: 08:45 on 21 January becomes 03:15 UTC. The
    // machine's own zone plays no part.
    return QDateTime(day, time, Qt::UTC).addSecs(-19800);
}

// For 24 January this holds 2025-01-24T00:00 UTC, whereas expiryOn() would send the evening of the
// 23rd for the same day. The two record types must not be built the same way.
HolidayMasterModel holiday(QDate day, const char *name)
{
    // Stored as read: Indian midnight, already moved on to the Indian calendar day.
    return {std::nullopt, QDateTime(day, QTime(0, 0), Qt::UTC), QString::fromLatin1(name)};
}

// Always a successful load, so an empty list of days means "no holidays" and not "unknown". Every
// day gets the same name, which the expected reasons quote.
Loaded<QList<HolidayMasterModel>> holidays(const QList<QDate> &days)
{
    QList<HolidayMasterModel> list;
    for (QDate day : days)
        list.append(holiday(day, "Test Holiday"));
    return Loaded<QList<HolidayMasterModel>>::of(list);
}

// As the back end sends it: the UTC instant of Indian midnight.
ExpirydateMasterModel expiryOn(QDate day)
{
    // 18:30 UTC on the day before is 00:00 in India: jan(23) is sent as 2025-01-22T18:30:00.000Z.
    // Taking the date straight from that text, without moving to Indian time, would give a day too
    // early.
    const QDateTime instant(day.addDays(-1), QTime(18, 30), Qt::UTC);
    return {std::nullopt, instant.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")), QStringLiteral("NIFTY")};
}

// The tables hold the status as its displayed name, so the column is a plain string and a failed
// comparison prints a readable word.
QString statusOf(const ReadinessRow &row)
{
    return readinessName(row.status);
}

// A user that passes all four user checks at the moment `now`: switched on for trading, subscribed
// for another 30 days, logged in just now, with a margin well over the 10000 limit of rowsFor()
// and an allocation within range. Each row of users_data() then spoils one user, so a flagged user
// can only come from that change.
UserDetailsPtr user(qint64 id, QDateTime now)
{
    auto u = std::make_shared<UserDetailsModel>();
    u->userId = id;
    u->LoginId = QStringLiteral("ZR%1").arg(id);
    u->isAuto = 1;
    u->SubscriptionDate = now.addDays(30).toUTC().toString(Qt::ISODateWithMs);
    u->LastLogin = now.toUTC().toString(Qt::ISODateWithMs);
    u->margin = 50000;
    u->BANKNIFTY = QStringLiteral("50");
    return u;
}

// A trade counts as open when it has no exit time. The entry is 09:30 in India on 21 January, the
// same Indian day that trades() passes as now.
TradeDataModel trade(bool open)
{
    TradeDataModel t;
    t.entry_time = QStringLiteral("2025-01-21T04:00:00.000Z");
    if (!open)
        t.exit_time = QStringLiteral("2025-01-21T05:00:00.000Z");
    return t;
}

// The company name is the same for all records, so the rows of companies_data() differ in symbol
// and exchange alone. Both are plain strings here; mind their order.
CompanyMasterModel company(const char *symbol, const char *exchange)
{
    return {std::nullopt, QString::fromLatin1(symbol), QString::fromLatin1(exchange), QStringLiteral("A Ltd"), {}};
}

} // namespace

// Each table slot ending in _data feeds the slot of the same name, which Qt Test runs once per
// row; QTEST compares a result with the column it names. Time-dependent checks are handed their
// day or moment as an argument, so the results do not vary with the date on which the tests run.
// Loads that fail are made with Loaded::failed, which lets one table cover both good records and
// missing ones.
class TestReadinessChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marketDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QList<QDate>>("holidayDays");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");

        // The 24th is a Friday, so as a holiday it runs straight into the weekend and the next
        // trading day is Monday the 27th.
        const QList<QDate> friday{jan(24)};
        QTest::newRow("weekday") << jan(21) << true << friday << "GREEN" << "Today, Tue 21-Jan-2025, is a trading day";
        QTest::newRow("holiday") << jan(24) << true << friday << "AMBER"
                                 << "Today is a holiday: Test Holiday: the market is closed; next trading day Mon 27-Jan-2025";
        QTest::newRow("saturday") << jan(25) << true << friday << "AMBER"
                                  << "Today is a Saturday: the market is closed; next trading day Mon 27-Jan-2025";
        // With Monday the 27th a holiday as well, the search must go on after the weekend: 24
        // holiday, 25 and 26 weekend, 27 holiday, leaving Tuesday the 28th.
        QTest::newRow("holiday, weekend, holiday") << jan(24) << true << QList<QDate>{jan(24), jan(27)} << "AMBER"
                                                   << "Today is a holiday: Test Holiday: the market is closed; next trading day Tue 28-Jan-2025";
        // Without the holiday list a weekday may or may not be a trading day, so no colour can be
        // given.
        QTest::newRow("not loaded on a weekday") << jan(21) << false << friday << "UNKNOWN"
                                                 << "Holidays not loaded: the back end did not answer";
        // A Sunday is closed by the calendar alone, so the failed load does not hide that. Only
        // the next trading day depends on the list, and the reason says it is unknown.
        QTest::newRow("not loaded on a sunday: still closed") << jan(26) << false << friday << "AMBER"
            << "Today is a Sunday: the market is closed (next trading day unknown: holidays not loaded: the back end did not answer)";
    }

    void marketDay()
    {
        QFETCH(QDate, today);
        QFETCH(bool, loaded);
        QFETCH(QList<QDate>, holidayDays);
        // When the load fails, the row's holidayDays are ignored.
        const auto list = loaded ? holidays(holidayDays) : Loaded<QList<HolidayMasterModel>>::failed(kFailure);
        const ReadinessRow row = ReadinessChecks::marketDay(list, today);
        QTEST(statusOf(row), "status");
        QTEST(row.reason, "reason");
        QCOMPARE(row.target.page, ReadinessTarget::Page::Holidays);
    }

    // The count is the number of records at fault, with a missing expiry counted as 1. It stays 0
    // when the result is green or unknown.
    void expiry_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<QDate>>("expiries");
        QTest::addColumn<QStringList>("unreadable"); // dates sent that are not dates
        QTest::addColumn<int>("loaded");             // 0 both, 1 expiries failed, 2 holidays failed
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("count");

        // Holiday on Friday 24 January in every row.
        QTest::newRow("next in two days") << jan(21) << QList<QDate>{jan(14), jan(23), jan(30)} << QStringList() << 0
                                          << "GREEN" << "Next expiry Thu 23-Jan-2025, in 2 days" << 0;
        // An expiry on today's date is still the next one; it is not yet past.
        QTest::newRow("expires today") << jan(23) << QList<QDate>{jan(23)} << QStringList() << 0 << "GREEN"
                                       << "Next expiry Thu 23-Jan-2025, today" << 0;
        // The days are calendar days: from the 23rd to the 27th is 4, although the holiday and the
        // weekend leave no trading day in between.
        QTest::newRow("last trading day before a Monday expiry")
            << jan(23) << QList<QDate>{jan(27)} << QStringList() << 0 << "GREEN" << "Next expiry Mon 27-Jan-2025, in 4 days" << 0;
        // The expiry that comes next cannot take place on a closed day, so this is red. The same
        // date is only amber further down, where an earlier good expiry comes first.
        QTest::newRow("last trading day before an expiry on the holiday")
            << jan(23) << QList<QDate>{jan(24)} << QStringList() << 0 << "RED"
            << "Next expiry Fri 24-Jan-2025 falls on a holiday: Test Holiday" << 1;
        QTest::newRow("on a saturday") << jan(21) << QList<QDate>{jan(25)} << QStringList() << 0 << "RED"
                                       << "Next expiry Sat 25-Jan-2025 falls on a Saturday" << 1;
        // The 9th and the 16th lie before the 21st and are left out, which gives the same result
        // as having no expiries at all.
        QTest::newRow("only past expiries") << jan(21) << QList<QDate>{jan(9), jan(16)} << QStringList() << 0 << "RED"
                                            << "No expiry from today on" << 1;
        QTest::newRow("none at all") << jan(21) << QList<QDate>{} << QStringList() << 0 << "RED"
                                     << "No expiry from today on" << 1;
        // The 30th is 9 days after the 21st, beyond the 7 days that expiry() passes. The reason
        // still names that date, so it reads differently from having none.
        QTest::newRow("this week's missing") << jan(21) << QList<QDate>{jan(16), jan(30)} << QStringList() << 0 << "RED"
                                             << "No expiry in the next 7 days; the next is Thu 30-Jan-2025" << 1;
        // The count is 2, the number of times the date was entered, not the number of surplus
        // entries. The next expiry itself is good, so the status stops at amber.
        QTest::newRow("next entered twice") << jan(21) << QList<QDate>{jan(23), jan(23), jan(30)} << QStringList() << 0
                                            << "AMBER" << "Next expiry Thu 23-Jan-2025, in 2 days; Thu 23-Jan-2025 entered 2 times" << 2;
        QTest::newRow("a later one on the holiday") << jan(21) << QList<QDate>{jan(22), jan(24)} << QStringList() << 0
                                                    << "AMBER" << "Next expiry Wed 22-Jan-2025, in 1 day; Fri 24-Jan-2025 falls on a holiday: Test Holiday" << 1;
        // A record whose date cannot be read is reported beside the good ones and does not stop
        // them from being used.
        QTest::newRow("a date that is not one") << jan(21) << QList<QDate>{jan(23)} << QStringList{"23-01-2025"} << 0
                                                << "AMBER" << "Next expiry Thu 23-Jan-2025, in 2 days; 1 date is not a date" << 1;
        QTest::newRow("expiries not loaded") << jan(21) << QList<QDate>{jan(23)} << QStringList() << 1 << "UNKNOWN"
                                             << "Expiry dates not loaded: the back end did not answer" << 0;
        // The next expiry is found, but nobody can say whether it falls on a holiday, so green is
        // withheld.
        QTest::newRow("holidays not loaded: no green") << jan(21) << QList<QDate>{jan(23)} << QStringList() << 2 << "UNKNOWN"
            << "Next expiry Thu 23-Jan-2025 (in 2 days); holidays not loaded: the back end did not answer" << 0;
        // That there is no expiry can be seen without the holidays, so the failed load must not
        // soften red to unknown.
        QTest::newRow("holidays not loaded: missing is still red") << jan(21) << QList<QDate>{} << QStringList() << 2
                                                                    << "RED" << "No expiry from today on" << 1;
    }

    void expiry()
    {
        QFETCH(QDate, today);
        QFETCH(QList<QDate>, expiries);
        QFETCH(QStringList, unreadable);
        QFETCH(int, loaded);
        QList<ExpirydateMasterModel> records;
        for (QDate day : expiries)
            records.append(expiryOn(day));
        // These texts bypass expiryOn() and go into the record as they are, since that helper can
        // only produce well-formed instants.
        for (const QString &text : unreadable)
            records.append({std::nullopt, text, QStringLiteral("NIFTY")});
        const auto expiryList = loaded == 1 ? Loaded<QList<ExpirydateMasterModel>>::failed(kFailure)
                                            : Loaded<QList<ExpirydateMasterModel>>::of(records);
        const auto holidayList = loaded == 2 ? Loaded<QList<HolidayMasterModel>>::failed(kFailure) : holidays({jan(24)});
        const ReadinessRow row = ReadinessChecks::expiry(QStringLiteral("NIFTY"), expiryList, holidayList, today, 7);
        QTEST(statusOf(row), "status");
        QTEST(row.reason, "reason");
        // QTEST needs the value to have the column's type, hence the cast to int.
        QTEST(int(row.count), "count");
        QCOMPARE(row.check, QStringLiteral("Expiry NIFTY"));
        QCOMPARE(row.target.page, ReadinessTarget::Page::Expiries);
        QCOMPARE(row.target.instrument, QStringLiteral("NIFTY"));
    }

    void lotSize_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("maxQty");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");

        // 900 is 60 lots of 15. In the next row 1810 is 72 lots of 25 with 10 left over.
        QTest::newRow("multiple") << true << "15" << "900" << "GREEN" << "Lot-Size: 15 | MAX Qty : 900";
        QTest::newRow("not a multiple") << true << "25" << "1810" << "RED"
                                        << "Max-Qty 1810 is not a multiple of the Lot-Size 25";
        // Nothing can be a multiple of a zero lot, so this case has its own reason and does not
        // reach the multiple test's wording.
        QTest::newRow("zero lot") << true << "0" << "900" << "RED" << "Lot-Size must be above zero";
        // The whole text has to be a number; a leading 15 is not enough.
        QTest::newRow("not a number") << true << "15 lots" << "900" << "RED" << "Lot-Size is not a whole number";
        QTest::newRow("not loaded") << false << "15" << "900" << "UNKNOWN"
                                    << "Lot size not loaded: the back end did not answer";
    }

    void lotSize()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, qty);
        QFETCH(QString, maxQty);
        // Both quantities are texts, so swapping them would still compile: the lot size comes
        // first, then the maximum.
        const LotSizeMasterModel lot{1, QStringLiteral("NIFTY"), qty, maxQty};
        const auto loadedLot = loaded ? Loaded<LotSizeMasterModel>::of(lot) : Loaded<LotSizeMasterModel>::failed(kFailure);
        const ReadinessRow row = ReadinessChecks::lotSize(QStringLiteral("NIFTY"), loadedLot);
        QTEST(statusOf(row), "status");
        QTEST(row.reason, "reason");
        QCOMPARE(row.target.page, ReadinessTarget::Page::LotSize);
        QCOMPARE(row.target.instrument, QStringLiteral("NIFTY"));
    }

    // One user among two fine ones, changed by `change`; the check named by
    // `check` must find exactly the expected status and users.
    void users_data()
    {
        using Change = UserChange;
        QTest::addColumn<QString>("check");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("count");

        // One day before now, which is 2025-01-20T03:15:00Z for the moment users() uses. Rows that
        // build on this capture a copy, because the changes run only after this function has
        // returned.
        const auto ended = [](UserDetailsModel &u, const QDateTime &now) {
            u.SubscriptionDate = now.addDays(-1).toUTC().toString(Qt::ISODate);
        };
        QTest::newRow("subscription ended, trading") << "Subscriptions" << Change(ended) << "RED" << 1;
        // Either switch makes a user count as trading: with isAuto off, isEquityOn alone keeps the
        // ended subscription red.
        QTest::newRow("subscription ended, only equity on")
            << "Subscriptions" << Change([ended](UserDetailsModel &u, const QDateTime &now) {
                   ended(u, now);
                   u.isAuto = 0;
                   u.isEquityOn = 1;
               }) << "RED" << 1;
        // The date has passed here too, but a user with nothing switched on needs no subscription.
        QTest::newRow("subscription ended, every switch off")
            << "Subscriptions" << Change([ended](UserDetailsModel &u, const QDateTime &now) {
                   ended(u, now);
                   u.isAuto = 0;
               }) << "GREEN" << 0;
        // A missing date is treated like one that has passed, not like a subscription without end.
        QTest::newRow("no subscription date") << "Subscriptions"
                                              << Change([](UserDetailsModel &u, const QDateTime &) { u.SubscriptionDate.reset(); })
                                              << "RED" << 1;
        // The change does nothing, so this row also shows that an unspoiled user raises no
        // finding.
        QTest::newRow("subscription running") << "Subscriptions" << Change([](UserDetailsModel &, const QDateTime &) {})
                                              << "GREEN" << 0;
        QTest::newRow("last login yesterday") << "Logins today" << Change([](UserDetailsModel &u, const QDateTime &now) {
            u.LastLogin = now.addDays(-1).toString(Qt::ISODate);
        }) << "AMBER" << 1;
        QTest::newRow("never logged in") << "Logins today"
                                         << Change([](UserDetailsModel &u, const QDateTime &) { u.LastLogin.reset(); })
                                         << "AMBER" << 1;
        // Half a unit under the limit of 10000 that rowsFor() passes, so the comparison must not
        // round the margin first.
        QTest::newRow("margin under the limit") << "Margins"
                                                << Change([](UserDetailsModel &u, const QDateTime &) { u.margin = 9999.5; })
                                                << "AMBER" << 1;
        QTest::newRow("margin under the limit, not trading")
            << "Margins" << Change([](UserDetailsModel &u, const QDateTime &) {
                   u.margin = 100;
                   u.isAuto = 0;
               }) << "GREEN" << 0;
        // The lambda keeps only the pointer, which stays valid because every caller passes a
        // string literal.
        const auto percent = [](const char *text) {
            return Change([text](UserDetailsModel &u, const QDateTime &) { u.NIFTY = QString::fromLatin1(text); });
        };
        QTest::newRow("allocation 120") << "Allocation %" << percent("120") << "AMBER" << 1;
        QTest::newRow("allocation -1") << "Allocation %" << percent("-1") << "AMBER" << 1;
        QTest::newRow("allocation text") << "Allocation %" << percent("half") << "AMBER" << 1;
        QTest::newRow("allocation empty") << "Allocation %" << percent("") << "AMBER" << 1;
        // Qt reads "nan" as a number, and NaN is neither below 0 nor above 100, so a plain range
        // test would let it through.
        QTest::newRow("allocation nan") << "Allocation %" << percent("nan") << "AMBER" << 1;
        QTest::newRow("allocation 12.5") << "Allocation %" << percent("12.5") << "GREEN" << 0;
        QTest::newRow("allocation 100") << "Allocation %" << percent("100") << "GREEN" << 0;
        // No value at all is accepted, unlike a text that is there but is not a number.
        QTest::newRow("allocation absent") << "Allocation %"
                                           << Change([](UserDetailsModel &u, const QDateTime &) { u.MIDCAP.reset(); })
                                           << "GREEN" << 0;
    }

    void users()
    {
        using Change = UserChange;
        QFETCH(QString, check);
        QFETCH(Change, change);
        // 08:45 in India is 03:15 UTC on the same date. Both the records and the checks get this
        // one moment, so "30 days later" or "yesterday" is exact.
        const QDateTime now = india(jan(21), QTime(8, 45));
        // The user to be changed stands in the middle and its id, 7, is not its position. A check
        // that reported an index, or simply the first or last user, would fail.
        QList<UserDetailsPtr> list{user(1, now), user(7, now), user(3, now)};
        // The list holds shared pointers, so this edits the record in place; it has to happen
        // before rowsFor() runs the checks.
        change(*list[1], now);
        const QList<ReadinessRow> rows = rowsFor(Loaded<QList<UserDetailsPtr>>::of(list), now);
        const ReadinessRow row = named(rows, check);
        QTEST(statusOf(row), "status");
        QTEST(int(row.count), "count");
        QCOMPARE(row.target.page, ReadinessTarget::Page::UserReport);
        // Exactly user 7 must be named. An extra key would mean that one of the two good users was
        // flagged, and a green row must name nobody.
        QCOMPARE(row.target.keys, row.count ? QStringList{"7"} : QStringList());
    }

    void usersNotLoaded()
    {
        const QDateTime now = india(jan(21), QTime(8, 45));
        const QList<ReadinessRow> rows = rowsFor(Loaded<QList<UserDetailsPtr>>::failed(kFailure), now);
        // These names must match the ones the checks put in their rows, as named() ends the run
        // when it finds none.
        for (const char *check : {"Subscriptions", "Logins today", "Margins", "Allocation %"}) {
            const ReadinessRow row = named(rows, QString::fromLatin1(check));
            QCOMPARE(statusOf(row), QStringLiteral("UNKNOWN"));
            QCOMPARE(row.reason, QStringLiteral("Users not loaded: the back end did not answer"));
        }
    }

    void trades_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("closed");
        QTest::addColumn<int>("open");
        QTest::addColumn<QTime>("at"); // India time on Tuesday 21 January
        QTest::addColumn<QTime>("openBy");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");

        const QTime quarterPastThree(15, 15);
        QTest::newRow("open in the morning") << true << 2 << 1 << QTime(10, 0) << quarterPastThree << "GREEN"
                                             << "3 trades today, 1 open";
        // The same trades as in the row above, but 15:20 is past the limit, so the one still open
        // turns the result red.
        QTest::newRow("open after 15:15") << true << 2 << 1 << QTime(15, 20) << quarterPastThree << "RED"
                                          << "1 of 3 trades still open after 15:15";
        QTest::newRow("all closed after 15:15") << true << 3 << 0 << QTime(15, 20) << quarterPastThree << "GREEN"
                                                << "3 trades today, 0 open";
        // 14:30 would be fine under the 15:15 limit. It is red only because the limit is taken
        // from the argument.
        QTest::newRow("operator's time 14:00") << true << 0 << 2 << QTime(14, 30) << QTime(14, 0) << "RED"
                                               << "2 of 2 trades still open after 14:00";
        // No trades is suspicious once the market is open, but at 08:30, in the next row, it is
        // what one expects, so that one is green.
        QTest::newRow("none during market hours") << true << 0 << 0 << QTime(11, 0) << quarterPastThree << "AMBER"
                                                  << "No trades yet today";
        QTest::newRow("none before the market opens") << true << 0 << 0 << QTime(8, 30) << quarterPastThree << "GREEN"
                                                      << "0 trades today, 0 open";
        QTest::newRow("not loaded") << false << 0 << 0 << QTime(11, 0) << quarterPastThree << "UNKNOWN"
                                    << "Today's trades not loaded: the back end did not answer";
    }

    void trades()
    {
        QFETCH(bool, loaded);
        QFETCH(int, closed);
        QFETCH(int, open);
        QFETCH(QTime, at);
        QFETCH(QTime, openBy);
        QList<TradeDataModel> list;
        // The first `closed` trades get an exit time and the rest stay open: with 2 closed and 1
        // open, indexes 0 and 1 are closed and 2 is open.
        for (int i = 0; i < closed + open; ++i)
            list.append(trade(i >= closed));
        const auto trades = loaded ? Loaded<QList<TradeDataModel>>::of(list) : Loaded<QList<TradeDataModel>>::failed(kFailure);
        const ReadinessRow row = ReadinessChecks::todaysTrades(trades, india(jan(21), at), openBy, true);
        QTEST(statusOf(row), "status");
        QTEST(row.reason, "reason");
        QCOMPARE(row.target.page, ReadinessTarget::Page::LtpTracker);
    }

    // One list goes through two checks, so each row has two statuses. An empty list shows why: red
    // for having no companies, yet green for having no duplicates.
    void companies_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QList<CompanyMasterModel>>("list");
        QTest::addColumn<QString>("listedStatus");
        QTest::addColumn<QString>("twiceStatus");
        QTest::addColumn<QString>("twiceReason");
        QTest::addColumn<QStringList>("keys");

        const CompanyMasterModel tcs = company("TCS", "NSE");
        QTest::newRow("empty") << true << QList<CompanyMasterModel>{} << "RED" << "GREEN"
                               << "No symbol is listed twice on one exchange" << QStringList();
        // The same symbol on another exchange is a separate listing, not a duplicate.
        QTest::newRow("one per exchange") << true << QList{tcs, company("TCS", "BSE"), company("INFY", "NSE")} << "GREEN"
                                          << "GREEN" << "No symbol is listed twice on one exchange" << QStringList();
        // Case and surrounding blanks are ignored in the comparison, so "tcs " on "nse" meets
        // "TCS" on "NSE". The pair is reported once, under a single key.
        QTest::newRow("twice, other case and blanks")
            << true << QList{tcs, company("INFY", "NSE"), company("tcs ", "nse")} << "GREEN" << "AMBER"
            << "Listed more than once: TCS NSE" << QStringList{"TCS NSE"};
        QTest::newRow("not loaded") << false << QList{tcs} << "UNKNOWN" << "UNKNOWN"
                                    << "Companies not loaded: the back end did not answer" << QStringList();
    }

    void companies()
    {
        QFETCH(bool, loaded);
        QFETCH(QList<CompanyMasterModel>, list);
        const auto companies =
            loaded ? Loaded<QList<CompanyMasterModel>>::of(list) : Loaded<QList<CompanyMasterModel>>::failed(kFailure);
        QTEST(statusOf(ReadinessChecks::companiesListed(companies)), "listedStatus");
        const ReadinessRow twice = ReadinessChecks::duplicateCompanies(companies);
        QTEST(statusOf(twice), "twiceStatus");
        QTEST(twice.reason, "twiceReason");
        QTEST(twice.target.keys, "keys");
        // The count is of records, not of keys: one duplicated symbol gives one key and a count of
        // 2. This holds because no row of the table repeats a symbol more than twice; such a row
        // would need its own count column.
        QCOMPARE(twice.count, twice.target.keys.isEmpty() ? 0 : 2);
    }

    // Nothing loaded on a weekday: every row says so, none is green.
    void nothingLoadedIsNeverGreen()
    {
        ReadinessInput input;
        // It has to be a weekday. On a weekend the market-day check can answer amber without any
        // records, and the loop below would fail.
        input.now = india(jan(21), QTime(10, 0));
        input.holidays = Loaded<QList<HolidayMasterModel>>::failed(kFailure);
        // The instruments come from the checks' own lists, so each one gets a failed load and none
        // is left out of the input.
        for (const QString &instrument : ReadinessChecks::expiryInstruments())
            input.expiries.append({instrument, Loaded<QList<ExpirydateMasterModel>>::failed(kFailure)});
        for (const QString &instrument : ReadinessChecks::lotSizeInstruments())
            input.lotSizes.append({instrument, Loaded<LotSizeMasterModel>::failed(kFailure)});
        input.users = Loaded<QList<UserDetailsPtr>>::failed(kFailure);
        input.trades = Loaded<QList<TradeDataModel>>::failed(kFailure);
        input.companies = Loaded<QList<CompanyMasterModel>>::failed(kFailure);
        const QList<ReadinessRow> rows = ReadinessChecks::runAll(input, {});
        // One row for the market day, 4 for expiries, 2 for lot sizes, 4 for users, 1 for trades
        // and 2 for companies, 14 in all. A new check or instrument changes this sum. Without the
        // size test, a dropped row would go unnoticed by the loop.
        QCOMPARE(rows.size(), 1 + 4 + 2 + 4 + 1 + 2);
        for (const ReadinessRow &row : rows) {
            QVERIFY2(row.status == Readiness::Unknown, qPrintable(row.check));
            // Being unknown is not enough; the row must also pass on why the load failed.
            QVERIFY2(row.reason.contains(kFailure), qPrintable(row.reason));
        }
    }

    // Both ends belong to market hours: 09:00 and 15:30 are open, while a minute earlier or later
    // is closed.
    void marketHours_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("open");
        QTest::newRow("08:59 India") << india(jan(21), QTime(8, 59)) << false;
        QTest::newRow("09:00 India") << india(jan(21), QTime(9, 0)) << true;
        QTest::newRow("15:30 India") << india(jan(21), QTime(15, 30)) << true;
        QTest::newRow("15:31 India") << india(jan(21), QTime(15, 31)) << false;
        QTest::newRow("Saturday noon") << india(jan(25), QTime(12, 0)) << false;
        // 23:00 UTC on Monday is 04:30 on Tuesday in India: closed, whatever the machine's zone.
        QTest::newRow("late UTC evening") << QDateTime(jan(20), QTime(23, 0), Qt::UTC) << false;
    }

    void marketHours()
    {
        QFETCH(QDateTime, now);
        QTEST(ReadinessChecks::inMarketHours(now), "open");
    }

private:
    // Runs all four user checks over the same list. The limit of 10000 is what the margin rows of
    // users_data() are built around. The order is free, since callers pick a row by name.
    static QList<ReadinessRow> rowsFor(const Loaded<QList<UserDetailsPtr>> &users, const QDateTime &now)
    {
        return {ReadinessChecks::endedSubscriptions(users, now), ReadinessChecks::staleLogins(users, now),
                ReadinessChecks::lowMargins(users, 10000), ReadinessChecks::badAllocations(users)};
    }

    static ReadinessRow named(const QList<ReadinessRow> &rows, const QString &check)
    {
        for (const ReadinessRow &row : rows) {
            if (row.check == check)
                return row;
        }
        // A misspelt or renamed check ends the whole run here. QVERIFY could not be used, because
        // it leaves the function with a bare return and this one must return a row.
        qFatal("no row %s", qPrintable(check));
    }
};

// Creates a QCoreApplication, so the tests need no display. The moc include has to follow because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReadinessChecks)
#include "tst_readinesschecks.moc"
