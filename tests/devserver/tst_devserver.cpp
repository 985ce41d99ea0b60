// The console's client against a started kavro-devserver: every read decodes
// the demo data, every master-data kind survives a round trip, refusals come
// with the right status, the log endpoint stays inside its folder, scripted
// faults reach the client, and changes survive a restart.

#include "DevServerProcess.h"
#include "RunTask.h"

#include "models/IsAutoModel.h"
#include "services/net/ApiConfig.h"
#include "services/net/TrustStore.h"
#include "services/net/api_services.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <cmath>
#include <algorithm>
#include <memory>

using namespace api_services;

namespace {

// Status 0 means that no HTTP answer came, since a missing status attribute converts to 0.
struct RawReply
{
    int status = 0;
    QByteArray body;
};

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one server and one data
// folder. What a test leaves behind is there for the next, so the round trips of master data
// delete or restore what they changed. A test that points ApiConfig elsewhere has to set it back.
class TestDevServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void demoUsersAndLoginsPassTheReaders();
    void masterDataPassesTheReaders();
    void plReportsAreConsistent_data();
    void plReportsAreConsistent();
    void dayTradesHaveTheirOptionPrices();
    void todaysTradesEndWithAnOpenOne();

    void expiryDatesRoundTrip();
    void holidaysRoundTrip();
    void companiesRoundTrip();
    void lotSizeRoundTrip();
    void userChangesRoundTrip();

    void refusals_data();
    void refusals();
    void autoTradeNeedsTheSessionCookie();

    void logServerServesAFileThatExists();
    void logServerRefusesPathsOutsideItsFolder_data();
    void logServerRefusesPathsOutsideItsFolder();

    void scriptedFaultsReachTheClient();
    void changesSurviveARestart();
    void largeDataSetForScaleWork();

private:
    void waitUntilListening();
    RawReply raw(const QByteArray &method, const QString &url, const QByteArray &body = {},
                 const QByteArray &cookie = {});
    void addFault(const QByteArray &json);
    // Asks the server anew on each call, so it shows changes made since the last one.
    QList<UserDetailsPtr> users() { return runTask(getUserDetailsList()); }

    // Declared before m_server and so destroyed after it: the folder outlives the process that
    // uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServerProcess> m_server;
    QNetworkAccessManager m_network;
};

void TestDevServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_server = std::make_unique<DevServerProcess>(m_dir.filePath(QStringLiteral("demo")));
    m_server->start();
    waitUntilListening();
    // The folder is new, so the certificate file is there only after the server has started. It
    // has to be trusted before the first HTTPS request. addFile() returns an error text, or
    // nothing on success.
    const auto trustError = TrustStore::addFile(m_server->caFile());
    QVERIFY2(!trustError, qPrintable(trustError.value_or(QString())));
}

void TestDevServer::waitUntilListening()
{
    // The first start makes the whole demo data set.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->isListening() || m_server->hasExited(), 240000);
    // A server that exits ends the wait above early; its printed output then becomes the failure
    // message.
    QVERIFY2(m_server->isListening(), m_server->output().constData());
    // Needed after each start, because the server gets new ports and possibly a new token.
    ApiConfig::setCurrent({m_server->backEndUrl(), m_server->token(), m_server->cookie(), m_server->logServerUrl()});
}

void TestDevServer::cleanupTestCase()
{
    m_server.reset();
}

// Sends a request past the client functions, for tests that need the bare status and body or a
// request the client would not make.
RawReply TestDevServer::raw(const QByteArray &method, const QString &url, const QByteArray &body,
                            const QByteArray &cookie)
{
    // The caller has already encoded the URL. Strict parsing takes it as it stands, where the
    // tolerant mode would repair stray percent signs.
    QNetworkRequest request{QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // No header at all by default, which is a different case from a wrong cookie.
    if (!cookie.isEmpty())
        request.setRawHeader("Cookie", cookie);
    // A custom request can carry a body with any method; some refusal rows need a GET with one.
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // finished is emitted once, so waiting for it after the fact would last the full 30 seconds.
    // On a timeout the status stays 0, which no test expects.
    if (!reply->isFinished())
        finished.wait(30000);
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

// Registers a fault with the server. The JSON names a path and what should go wrong there; "times"
// limits how many requests it hits, and without it the fault stays until the faults are deleted.
void TestDevServer::addFault(const QByteArray &json)
{
    const RawReply reply = raw("POST", m_server->backEndUrl() + "/__faults/" + m_server->token(), json);
    QCOMPARE(reply.status, 200);
}

void TestDevServer::demoUsersAndLoginsPassTheReaders()
{
    const QList<UserDetailsPtr> list = users();
    QVERIFY(list.size() >= 300);
    QSet<QString> brokers;
    QSet<QDate> lastLoginDays;
    int withoutEmail = 0, running = 0;
    for (const UserDetailsPtr &user : list) {
        QVERIFY(user->userId && user->LoginId && user->FirstName && user->Name);
        QVERIFY(user->margin > 0);
        brokers << user->Broker.value_or(QString());
        // A missing address converts to true and adds 1.
        withoutEmail += !user->Email;
        if (user->LastLogin)
            lastLoginDays << QDateTime::fromString(*user->LastLogin, Qt::ISODateWithMs).date();
        if (user->DeviceId)
            QVERIFY(user->DeviceId->startsWith(u'{') && user->DeviceId->endsWith(u'}'));
        if (user->SubscriptionDate)
            running += QDateTime::fromString(*user->SubscriptionDate, Qt::ISODateWithMs) > QDateTime::currentDateTime();
    }
    QVERIFY(brokers.size() >= 3);
    QVERIFY(withoutEmail > 0);
    // The demo needs both kinds: subscriptions that end in the future, and users whose
    // subscription has ended or was never set.
    QVERIFY(running > 0 && running < list.size());
    // Last logins on the latest trading day and earlier.
    QVERIFY(lastLoginDays.size() > 5);
    // Five days leave room for a weekend and holidays next to it. The size check above also
    // ensures that the set is not empty, which dereferencing the largest element requires.
    QVERIFY(*std::max_element(lastLoginDays.cbegin(), lastLoginDays.cend()) >= QDate::currentDate().addDays(-5));

    // A user who logs in regularly.
    const QDate to = QDate::currentDate();
    const auto regular = std::find_if(list.cbegin(), list.cend(), [&](const UserDetailsPtr &candidate) {
        return candidate->LastLogin
            && QDateTime::fromString(*candidate->LastLogin, Qt::ISODateWithMs).date() >= to.addDays(-5);
    });
    QVERIFY(regular != list.cend());
    const UserDetailsPtr &user = *regular;
    // Today and the 59 days before it, 60 days with both ends counted.
    const auto logins = runTask(getDailyLoginDetailsList(user->LoginId, to.addDays(-59).toString(Qt::ISODate),
                                                       to.toString(Qt::ISODate)));
    QVERIFY(logins.size() >= 10);
    for (const DailyLoginModel &login : logins) {
        QCOMPARE(login.LoginId, user->LoginId);
        // The login history uses plain date and time text, not the ISO form with milliseconds that
        // LastLogin has.
        QVERIFY(QDateTime::fromString(login.LoginDate.value_or(QString()), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    }
}

void TestDevServer::masterDataPassesTheReaders()
{
    const auto holidays = runTask(getAllHoliday());
    QVERIFY(holidays.size() >= 20);
    for (const HolidayMasterModel &holiday : holidays)
        QCOMPARE(holiday.Date.time(), QTime(0, 0)); // Indian midnight, once shifted

    for (const char *instrument : {"BANKNIFTY", "NIFTY", "FINNIFTY", "MIDCPNIFTY", "STOCK", "EQUITY"}) {
        QVERIFY2(!runTask(getExpiryDates(QString::fromLatin1(instrument))).isEmpty(), instrument);
        const LotSizeMasterModel lot = runTask(getLotSize(QString::fromLatin1(instrument)));
        // The answer names its instrument, so a lot size belonging to another one is noticed.
        QCOMPARE(lot.Instrument, QString::fromLatin1(instrument));
        // An absent or non-numeric quantity becomes 0 and fails here, so the next line may
        // dereference Qty.
        QVERIFY(lot.Qty.value_or(QString()).toInt() > 0);
        QVERIFY(lot.MaxQty.value_or(QString()).toInt() >= lot.Qty->toInt());
    }

    const auto companies = runTask(getAllCompanyList());
    QVERIFY(companies.size() >= 60);
    QSet<QString> exchanges;
    for (const CompanyMasterModel &company : companies)
        exchanges << company.exchange.value_or(QString());
    // Compared as a whole set: a company without an exchange would add an empty text and fail the
    // test.
    QCOMPARE(exchanges, (QSet<QString>{QStringLiteral("NSE"), QStringLiteral("BSE")}));
}

void TestDevServer::plReportsAreConsistent_data()
{
    QTest::addColumn<QString>("segment");
    QTest::addColumn<QString>("reportType");
    // These spellings go to the server as the report type, so they must match what it accepts.
    for (const char *kind : {"fixmargin", "fixlot", "cumilative"}) {
        QTest::addRow("BANKNIFTY %s", kind) << QStringLiteral("BANKNIFTY") << QString::fromLatin1(kind);
        QTest::addRow("NIFTY %s", kind) << QStringLiteral("NIFTY") << QString::fromLatin1(kind);
    }
    // Equity requests have no report type, hence the empty text.
    QTest::addRow("EQUITY") << QStringLiteral("EQUITY") << QString();
}

void TestDevServer::plReportsAreConsistent()
{
    QFETCH(QString, segment);
    QFETCH(QString, reportType);
    const QDateTime to = QDateTime::currentDateTime();
    // 90 calendar days, counting today.
    const QDateTime from = to.addDays(-89);
    QList<TradeHistoryModel> trades;
    if (segment == u"EQUITY")
        trades = runTask(getEquityPLReports(EquityTradeApiData{QStringLiteral("1"), from, to}));
    else if (segment == u"NIFTY")
        trades = runTask(getNifty50PLReports(TradeApiData{QStringLiteral("1"), from, to, reportType}));
    else
        trades = runTask(getPLReports(TradeApiData{QStringLiteral("1"), from, to, reportType}));
    QVERIFY(trades.size() >= 50);
    for (const TradeHistoryModel &trade : trades) {
        QVERIFY(trade.BUY_TIME && trade.SELL_TIME && *trade.BUY_TIME < *trade.SELL_TIME);
        // QTY can hold more than one type; a whole number must not arrive as text or as a
        // fraction.
        QVERIFY(std::holds_alternative<qint64>(trade.QTY.value()));
        const double qty = toDouble(*trade.QTY);
        QVERIFY(std::abs(toDouble(*trade.SELL_VALUE) - toDouble(*trade.SELL_PRICE) * qty) < 0.01);
        // The limit is a little above one hundredth, so that amounts off by a single 0.01 pass
        // although doubles cannot hold them exactly.
        QVERIFY(std::abs(toDouble(*trade.PROFIT_LOSS) - (toDouble(*trade.SELL_VALUE) - toDouble(*trade.BUY_VALUE))) < 0.011);
        const double charges = toDouble(*trade.BROKERAGE) + toDouble(*trade.STT) + toDouble(*trade.EXCHANGE)
            + toDouble(*trade.GST) + toDouble(*trade.SEBI_CHARGES) + toDouble(*trade.STAMP_CHARGES);
        QVERIFY(std::abs(toDouble(*trade.TOTAL_CHARGES) - charges) < 0.011);
        // The chain of amounts ends here. With a profit of 12.50 and total charges of 2.30, the
        // net has to be 10.20.
        QVERIFY(std::abs(toDouble(*trade.NET_PnL) - (toDouble(*trade.PROFIT_LOSS) - toDouble(*trade.TOTAL_CHARGES))) < 0.011);
    }
}

void TestDevServer::dayTradesHaveTheirOptionPrices()
{
    QList<TradeDataModel> trades;
    // Goes back from yesterday to the nearest day with trades, which steps over weekends and
    // holidays. Today is left out because its last trade may have no exit time to dereference.
    for (int back = 1; back <= 10 && trades.isEmpty(); ++back)
        trades = runTask(getTradeDataBydate(QDate::currentDate().addDays(-back).toString(Qt::ISODate)));
    QVERIFY(!trades.isEmpty());
    for (const TradeDataModel &trade : trades) {
        // As the tracker does: the UTC instants shifted by 5 h 30 min, sent from their own fields.
        const QDateTime from = QDateTime::fromString(*trade.entry_time, Qt::ISODateWithMs).toUTC().addSecs(19800);
        // An exit at 04:15:00Z becomes 09:45:00 and still counts as UTC, so printing it gives the
        // Indian clock time.
        const QDateTime to = QDateTime::fromString(*trade.exit_time, Qt::ISODateWithMs).toUTC().addSecs(19800);
        QVERIFY(from.secsTo(to) < 3600);
        const auto prices = runTask(getTradePrice(trade.instrument, from, to));
        // Both ends are included: 09:30 to 09:45 is 900 seconds, and 900 / 60 + 1 gives 16 prices.
        QCOMPARE(prices.size(), from.secsTo(to) / 60 + 1); // one price a minute
        QCOMPARE(prices.constFirst().TradePrice, trade.EntryPrice);
        QCOMPARE(prices.constLast().TradePrice, trade.ExitPrice);
        QCOMPARE(prices.constFirst().time, from.toString(QStringLiteral("HH:mm:ss")));
        QVERIFY(std::abs(trade.PointsGain - (trade.ExitPrice - trade.EntryPrice)) < 0.011);
    }
}

// LTP TRACKER opens on today: the demo has today's trades, the last still open.
void TestDevServer::todaysTradesEndWithAnOpenOne()
{
    const QList<TradeDataModel> trades = runTask(getTradeDataBydate(QDate::currentDate().toString(Qt::ISODate)));
    // No trades is a proper answer on a weekend or holiday, so the test is skipped rather than
    // failed.
    if (trades.isEmpty())
        QSKIP("today is not a trading day of the demo");
    // With three trades the expected values are true, true, false: just the last one lacks an exit
    // time.
    for (qsizetype i = 0; i < trades.size(); ++i)
        QCOMPARE(trades.at(i).exit_time.has_value(), i + 1 < trades.size());
    const TradeDataModel &open = trades.constLast();
    const QDateTime from = QDateTime::fromString(*open.entry_time, Qt::ISODateWithMs).toUTC().addSecs(19800);
    // An open trade has no exit to ask up to, so four minutes are requested, which gives five
    // prices with both ends.
    const auto prices = runTask(getTradePrice(open.instrument, from, from.addSecs(240)));
    QCOMPARE(prices.size(), 5);
    QCOMPARE(prices.constFirst().TradePrice, open.EntryPrice);
}

void TestDevServer::expiryDatesRoundTrip()
{
    const QString instrument = QStringLiteral("MIDCPNIFTY");
    // Fetches the list again on each call, so it reports what the server has stored by then.
    const auto find = [&](const QString &date) -> std::optional<qint64> {
        for (const ExpirydateMasterModel &expiry : runTask(getExpiryDates(instrument)))
            if (expiry.Date == date)
                return expiry.Id;
        return std::nullopt;
    };
    QVERIFY(runTask(insertExpiryDetails(instrument, QStringLiteral("2031-03-05"))));
    // 5 March at midnight Indian time is 18:30 UTC on 4 March, which is how the stored day comes
    // back.
    const auto id = find(QStringLiteral("2031-03-04T18:30:00.000Z"));
    QVERIFY(id);
    QVERIFY(runTask(updateExpiryDetails(*id, QStringLiteral("2031-03-12"))));
    // The same id under the new date shows that the row was changed, not replaced by a new one.
    QCOMPARE(find(QStringLiteral("2031-03-11T18:30:00.000Z")), id);
    QVERIFY(!find(QStringLiteral("2031-03-04T18:30:00.000Z")));
    QVERIFY(runTask(deleteExpiryDetails(*id)));
    QVERIFY(!find(QStringLiteral("2031-03-11T18:30:00.000Z")));
}

void TestDevServer::holidaysRoundTrip()
{
    // Spaces, "/", "?", "#" and "%" stay inside the one name segment.
    const QString name = QStringLiteral("Founders' Day / Bank #2 ? 100% closed");
    // Matches the whole description, so a name cut at "?" or split at "/" would not be found.
    const auto find = [&](const QString &description) -> std::optional<HolidayMasterModel> {
        for (const HolidayMasterModel &holiday : runTask(getAllHoliday()))
            if (holiday.Description == description)
                return holiday;
        return std::nullopt;
    };
    QVERIFY(runTask(insertHolidayDetails(QStringLiteral("2031-08-14"), name)));
    const auto inserted = find(name);
    QVERIFY(inserted);
    // The reader has already shifted the date to Indian time, so the day is the one that was sent,
    // unlike the raw text of an expiry date.
    QCOMPARE(inserted->Date.date(), QDate(2031, 8, 14));
    // Changes day and name in one call; the checks below look the holiday up by its new name and
    // expect the old id.
    QVERIFY(runTask(updateHolidayDetails(*inserted->id, QStringLiteral("2031-08-18"), name + QStringLiteral(" (moved)"))));
    const auto updated = find(name + QStringLiteral(" (moved)"));
    QVERIFY(updated);
    QCOMPARE(updated->id, inserted->id);
    QCOMPARE(updated->Date.date(), QDate(2031, 8, 18));
    QVERIFY(runTask(deleteHoliday(*inserted->id)));
    QVERIFY(!find(name + QStringLiteral(" (moved)")));
}

void TestDevServer::companiesRoundTrip()
{
    // Looks up by symbol. The update below changes the symbol too, so the company has to be found
    // under the new one afterwards.
    const auto find = [&](const QString &symbol) -> std::optional<CompanyMasterModel> {
        for (const CompanyMasterModel &company : runTask(getAllCompanyList()))
            if (company.symbol == symbol)
                return company;
        return std::nullopt;
    };
    QVERIFY(runTask(insertCompanyDetails(QStringLiteral("KAVROTEST"), QStringLiteral("NSE"), QStringLiteral("Kavro Test & Sons Ltd"))));
    const auto inserted = find(QStringLiteral("KAVROTEST"));
    QVERIFY(inserted);
    QCOMPARE(inserted->CompanyName, QStringLiteral("Kavro Test & Sons Ltd"));
    // Replaces symbol, exchange and name together; the id alone ties the row to the one inserted.
    QVERIFY(runTask(updateCompanyDetails(*inserted->id, QStringLiteral("543210"), QStringLiteral("BSE"),
                                       QStringLiteral("Kavro Test Ltd"))));
    const auto updated = find(QStringLiteral("543210"));
    QVERIFY(updated);
    QCOMPARE(updated->id, inserted->id);
    QCOMPARE(updated->exchange, QStringLiteral("BSE"));
    QVERIFY(!find(QStringLiteral("KAVROTEST")));
    // Unlike expiry dates and holidays, a company is deleted by symbol and exchange, so the
    // updated pair is needed here.
    QVERIFY(runTask(deleteCompanyDetails(QStringLiteral("543210"), QStringLiteral("BSE"))));
    QVERIFY(!find(QStringLiteral("543210")));
}

// Lot sizes are changed in place, with no insert or delete, so the test remembers the old values
// and writes them back.
void TestDevServer::lotSizeRoundTrip()
{
    const LotSizeMasterModel before = runTask(getLotSize(QStringLiteral("FINNIFTY")));
    QVERIFY(runTask(updateLotDetails(*before.id, 65, 1950)));
    const LotSizeMasterModel after = runTask(getLotSize(QStringLiteral("FINNIFTY")));
    QCOMPARE(after.id, before.id);
    // Sent as numbers, read back as texts.
    QCOMPARE(after.Qty, QStringLiteral("65"));
    QCOMPARE(after.MaxQty, QStringLiteral("1950"));
    QVERIFY(runTask(updateLotDetails(*before.id, before.Qty->toLongLong(), before.MaxQty->toLongLong())));
    QCOMPARE(runTask(getLotSize(QStringLiteral("FINNIFTY"))).Qty, before.Qty);
}

void TestDevServer::userChangesRoundTrip()
{
    // The demo has at least 300 users, so this index exists.
    const UserDetailsPtr user = users().at(16);
    const qint64 userId = *user->userId;
    // Finds the user by id rather than by position, since nothing here fixes the order of the
    // list. It gives a null pointer if the user is gone.
    const auto reread = [&] {
        for (const UserDetailsPtr &candidate : users())
            if (candidate->userId == userId)
                return candidate;
        return UserDetailsPtr();
    };
    const QString message = QStringLiteral("Renew by Friday / 5% off? #offer");
    QVERIFY(runTask(updateUserMsg(userId, message)));
    QCOMPARE(reread()->Message, message);

    // 1 becomes 0, and anything else, an unset value included, becomes 1. The new value thus
    // differs from the stored one, and an update that did nothing would be noticed.
    const qint64 location = user->islocal.value_or(0) == 1 ? 0 : 1;
    QVERIFY(runTask(updateTradeLocation(userId, location)));
    QCOMPARE(reread()->islocal, location);

    const qint64 bankNifty = user->isAuto.value_or(0) == 1 ? 0 : 1;
    // Starts from the user's current settings and names a single switch to change. The server
    // returns bnIsAuto as isAuto, and NPercent as NIFTY.
    IsAutoModel settings = IsAutoModel::fromUserDetails(*user).copyWith(IsAutoSwitches{.bnIsAuto = bankNifty});
    settings.NPercent = QStringLiteral("75");
    QVERIFY(runTask(updateAutoTrade(settings.toJson())));
    const UserDetailsPtr changed = reread();
    QCOMPARE(changed->isAuto, bankNifty);
    QCOMPARE(changed->NIFTY, QStringLiteral("75"));

    // Checks acceptance alone; this message is not read back.
    QVERIFY(runTask(updateCommanMsg(QStringLiteral("Market closes at 1:00 PM today / no new trades?"))));
}

void TestDevServer::refusals_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path"); // %1 is the token
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    // Contains the right token with extra text in front, so a server that merely searched for the
    // token would let it pass.
    QTest::newRow("wrong token") << QByteArray("GET") << QStringLiteral("/allusers/wrong%1") << QByteArray() << 401;
    // 404 rather than 401: the path lacks a segment and matches no address, so there is no token
    // to judge.
    QTest::newRow("no token") << QByteArray("GET") << QStringLiteral("/holiday") << QByteArray() << 404;
    QTest::newRow("unknown path") << QByteArray("GET") << QStringLiteral("/allcustomers/%1") << QByteArray() << 404;
    QTest::newRow("extra segment") << QByteArray("GET") << QStringLiteral("/allusers/%1/7") << QByteArray() << 404;
    // The JSON breaks off after the colon, so it cannot be parsed at all.
    QTest::newRow("malformed body") << QByteArray("GET") << QStringLiteral("/trendReport/%1")
                                    << QByteArray("{\"fromDate\": ") << 400;
    // This one parses, but the symbol is a number where a text is needed.
    QTest::newRow("body of the wrong shape") << QByteArray("GET") << QStringLiteral("/insertCompanyData/%1")
                                             << QByteArray("{\"symbol\": 12, \"exchange\": \"NSE\", \"name\": \"X\"}") << 400;
    QTest::newRow("date not yyyy-MM-dd") << QByteArray("POST") << QStringLiteral("/holiday/%1/15-08-2031/Name")
                                         << QByteArray() << 400;
    QTest::newRow("id not a number") << QByteArray("DELETE") << QStringLiteral("/expiry_date/%1/abc") << QByteArray() << 400;
    // A well-formed id that matches nothing gives 404, while the "abc" above cannot be read as an
    // id and gives 400.
    QTest::newRow("unknown id") << QByteArray("DELETE") << QStringLiteral("/holiday/%1/999999") << QByteArray() << 404;
}

void TestDevServer::refusals()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // One path has no %1, and QString::arg() prints a warning when it finds no place to fill.
    const QString url = m_server->backEndUrl() + (path.contains(u"%1") ? path.arg(m_server->token()) : path);
    QCOMPARE(raw(method, url, body).status, status);
}

void TestDevServer::autoTradeNeedsTheSessionCookie()
{
    const UserDetailsPtr user = users().at(3);
    // The same body goes out three times, so the cookie alone decides between 401 and 200.
    const QByteArray body = QByteArray::fromStdString(IsAutoModel::fromUserDetails(*user).toJson().dump());
    const QString url = m_server->backEndUrl() + "/auto_trade/" + m_server->token();
    QCOMPARE(raw("POST", url, body).status, 401);
    QCOMPARE(raw("POST", url, body, "connect.sid=s%3Aforged").status, 401);
    QCOMPARE(raw("POST", url, body, "connect.sid=" + m_server->cookie().toLatin1()).status, 200);

    ApiConfig forged = ApiConfig::current();
    forged.sessionCookie = QStringLiteral("s%3Aforged");
    const ApiConfig kept = ApiConfig::current();
    // The client function takes its cookie from ApiConfig, so the refusal is provoked there. It
    // should come back as false, not as an exception.
    ApiConfig::setCurrent(forged);
    const bool updated = runTask(updateAutoTrade(IsAutoModel::fromUserDetails(*user).toJson()));
    // Put back before the check: a failing QVERIFY returns at once and would leave the wrong
    // cookie to the tests that follow.
    ApiConfig::setCurrent(kept);
    QVERIFY(!updated);
}

void TestDevServer::logServerServesAFileThatExists()
{
    const QDir logs(QDir(m_server->dataFolder()).filePath(QStringLiteral("logs/ORVIX/Velmora/BANKNIFTY")));
    // The broker folder is looked up on disk rather than fixed here. value(0) gives an empty text
    // for an empty list, which the next line reports.
    const QString broker = logs.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    QVERIFY(!broker.isEmpty());
    const QDir folder(logs.filePath(broker + QStringLiteral("/Logs")));
    const QString file = folder.entryList({QStringLiteral("*.txt")}).value(0);
    QVERIFY(!file.isEmpty());
    QFile source(folder.filePath(file));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray content = source.readAll();

    // The client wants the name without its ending, so the four characters of ".txt" are cut off.
    const QString answer = runTask(GetPDFbyPath(file.chopped(4), broker, QStringLiteral("BANKNIFTY")));
    // The answer is a JSON text: the Base64 content between two quotes. The quotes are stripped
    // before decoding, so "YQ==" in quotes is read as YQ==.
    QVERIFY(answer.startsWith(u'"') && answer.endsWith(u'"'));
    // By default Qt skips characters that are not Base64; with this option a damaged answer gives
    // no result instead.
    const auto decoded = QByteArray::fromBase64Encoding(answer.mid(1, answer.size() - 2).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);
    QCOMPARE(*decoded, content);
    // The rupee sign takes several bytes in UTF-8, so it shows that the content passed through as
    // bytes.
    QVERIFY(QString::fromUtf8(*decoded).contains(u'₹'));

    // A file that does not exist gives an empty text, not an exception.
    QCOMPARE(runTask(GetPDFbyPath(QStringLiteral("1_Nobody_2001-01-01"), broker, QStringLiteral("BANKNIFTY"))), QString());
}

void TestDevServer::logServerRefusesPathsOutsideItsFolder_data()
{
    QTest::addColumn<QString>("imgPath");
    // "C:\" stands for the logs folder, and outside.txt lies next to that folder, so a single step
    // up would reach it.
    QTest::newRow("dot-dot") << QStringLiteral("C:\\..\\outside.txt");
    // Two folders down and three up ends one level above the logs folder.
    QTest::newRow("dot-dot deeper") << QStringLiteral("C:\\ORVIX\\Velmora\\..\\..\\..\\outside.txt");
    QTest::newRow("forward slashes") << QStringLiteral("C:/ORVIX/../../outside.txt");
    QTest::newRow("no drive") << QStringLiteral("\\..\\outside.txt");
    // The real place of the file on disk, with no drive and no dots.
    QTest::newRow("absolute unix path") << QDir(m_server->dataFolder()).filePath(QStringLiteral("outside.txt"));
    // Nothing in the path itself looks wrong; it is the target of the link that lies outside, so
    // checking the text of the path would not be enough.
    QTest::newRow("link out of the folder") << QStringLiteral("C:\\ORVIX\\link-out.txt");
}

void TestDevServer::logServerRefusesPathsOutsideItsFolder()
{
    QFETCH(QString, imgPath);
    const QDir data(m_server->dataFolder());
    {
        // The braces close the file, and so flush its text, before the server is asked for it.
        QFile outside(data.filePath(QStringLiteral("outside.txt")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("not for the log server");
    }
    // The first data row makes the link. For later rows it already exists and the call changes
    // nothing.
    QFile::link(data.filePath(QStringLiteral("outside.txt")), data.filePath(QStringLiteral("logs/ORVIX/link-out.txt")));

    // Encoded so that backslashes, slashes and the colon arrive inside the one query value.
    const RawReply reply = raw("GET", m_server->logServerUrl() + "/api/Image/GetImage?imgPath="
                                          + QString::fromLatin1(QUrl::toPercentEncoding(imgPath)));
    QCOMPARE(reply.status, 400);
    // Searched for in Base64, because that is the form in which this endpoint sends file content.
    QVERIFY(!reply.body.contains(QByteArray("not for the log server").toBase64()));
}

void TestDevServer::scriptedFaultsReachTheClient()
{
    addFault(R"({"path": "/allusers", "status": 503, "times": 1})");
    QVERIFY_THROWS_EXCEPTION(ApiException, users());
    QVERIFY(users().size() >= 300); // used up after one request

    // For an update, the wrong status comes back as false, whereas the failed read above throws.
    addFault(R"({"path": "/lot_size", "status": 204, "times": 1})");
    QCOMPARE(runTask(updateLotDetails(1, 15, 900)), false);

    // Here the body is what fails, not the status: the reader has to throw on JSON it cannot
    // parse.
    addFault(R"({"path": "/holiday", "malformed": true, "times": 1})");
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(getAllHoliday()));

    // A slow answer is no failure; the list still has to arrive whole.
    addFault(R"({"path": "/companyList", "delayMs": 300, "times": 1})");
    QVERIFY(runTask(getAllCompanyList()).size() >= 60);

    // Where two faults cover a path, the more specific one applies.
    const QString usersUrl = m_server->backEndUrl() + "/allusers/" + m_server->token();
    // Has no "times", so it answers requests for the user list until the faults are deleted below.
    addFault(R"({"path": "/allusers", "status": 503})");
    addFault(R"({"path": "/allusers/)" + m_server->token().toUtf8() + R"(", "status": 502, "times": 1})");
    // The longer path wins once and is then used up, so the second request falls back to the 503
    // of the shorter one.
    QCOMPARE(raw("GET", usersUrl).status, 502);
    QCOMPARE(raw("GET", usersUrl).status, 503);
    // A fault that would apply to no request, or count below "every request", is refused.
    for (const QByteArray &times : {QByteArray("0"), QByteArray("-2")})
        QCOMPARE(raw("POST", m_server->backEndUrl() + "/__faults/" + m_server->token(),
                     R"({"path": "/holiday", "status": 500, "times": )" + times + "}")
                     .status,
                 400);

    // Registered at the back end although the path belongs to the log server: one list of faults
    // serves both ports.
    addFault(R"({"path": "/api/Image/GetImage", "status": 500})");
    QCOMPARE(runTask(GetPDFbyPath(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("NIFTY"))), QString());
    // Removes the faults without a limit; the next test reads the users and would otherwise still
    // get 503.
    QCOMPARE(raw("DELETE", m_server->backEndUrl() + "/__faults/" + m_server->token()).status, 200);
    QCOMPARE(raw("POST", m_server->backEndUrl() + "/__faults/wrong", R"({"path": "/allusers"})").status, 401);
}

void TestDevServer::changesSurviveARestart()
{
    const QString name = QStringLiteral("Restart Day");
    QVERIFY(runTask(insertHolidayDetails(QStringLiteral("2032-02-02"), name)));
    const QString token = m_server->token();
    const qsizetype userCount = users().size();

    m_server->stop();
    m_server->start();
    waitUntilListening();
    QCOMPARE(m_server->token(), token);
    // start() empties the collected output, so this looks at the second run alone: existing data
    // must be used again, not made anew.
    QVERIFY(!m_server->output().contains("making the demo data set"));

    bool found = false;
    for (const HolidayMasterModel &holiday : runTask(getAllHoliday()))
        found = found || holiday.Description == name;
    QVERIFY(found);
    QCOMPARE(users().size(), userCount);

    // Stored secrets that are not texts are made afresh rather than stopping the start.
    {
        QFile secrets(QDir(m_server->dataFolder()).filePath(QStringLiteral("secrets.json")));
        // Written while the server is still running and read at the next start. That the token
        // then differs also shows that stopping did not write the old one back.
        QVERIFY(secrets.open(QIODevice::WriteOnly | QIODevice::Truncate));
        secrets.write(R"({"apiToken": 5, "sessionCookie": ["x"]})");
    }
    m_server->stop();
    m_server->start();
    waitUntilListening();
    QVERIFY(!m_server->token().isEmpty() && m_server->token() != token);
    // Just the secrets were replaced; the data set next to them has to survive.
    QCOMPARE(users().size(), userCount);
}

// --users makes a larger data set, P&L trades in proportion; its answer (over
// a megabyte) goes out in pieces as the connection drains and arrives whole.
void TestDevServer::largeDataSetForScaleWork()
{
    // A second server with its own folder and ports, running next to the shared one.
    DevServerProcess large(m_dir.filePath(QStringLiteral("large")), {QStringLiteral("--users"), QStringLiteral("3000")});
    large.start();
    QTRY_VERIFY_WITH_TIMEOUT(large.isListening() || large.hasExited(), 240000);
    QVERIFY2(large.isListening(), large.output().constData());
    // The second server has a certificate file of its own, which has to be trusted as well. No
    // error text means success.
    QVERIFY(!TrustStore::addFile(large.caFile()));
    // From here on the client functions talk to the large server, until the shared one is set
    // again further down.
    ApiConfig::setCurrent({large.backEndUrl(), large.token(), large.cookie(), large.logServerUrl()});

    const RawReply answer = raw("GET", large.backEndUrl() + "/allusers/" + large.token());
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.body.size() > 1024 * 1024);
    const QList<UserDetailsPtr> list = users();
    QCOMPARE(list.size(), 3000);
    // A set, so duplicate ids would shrink it below 3000, and so would several users without one.
    QSet<QString> loginIds;
    for (const UserDetailsPtr &user : list)
        loginIds.insert(user->LoginId.value_or(QString()));
    QCOMPARE(loginIds.size(), 3000);

    // Ten times the default's users: about ten times its trades, consistent as ever.
    const TradeApiData range{QStringLiteral("1"), QDateTime::currentDateTime().addDays(-89),
                             QDateTime::currentDateTime(), QStringLiteral("fixmargin")};
    const QList<TradeHistoryModel> trades = runTask(getPLReports(range));
    const EquityTradeApiData equityRange{QStringLiteral("1"), range.fromDate, range.toDate};
    const QList<TradeHistoryModel> equity = runTask(getEquityPLReports(equityRange));
    // Switched back before the comparison: the calls in the next two lines count the trades of the
    // default data set.
    ApiConfig::setCurrent({m_server->backEndUrl(), m_server->token(), m_server->cookie(), m_server->logServerUrl()});
    // Both servers are asked with the same range, so the days match. Five times, where about ten
    // is expected, leaves room for chance: 60 default trades would call for more than 300 here.
    QVERIFY(trades.size() > 5 * runTask(getPLReports(range)).size());
    QVERIFY(equity.size() > 5 * runTask(getEquityPLReports(equityRange)).size());
    for (const TradeHistoryModel &trade : trades)
        QVERIFY(trade.BUY_TIME && trade.SELL_TIME && *trade.BUY_TIME < *trade.SELL_TIME);

    large.stop();
}

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestDevServer)
#include "tst_devserver.moc"
