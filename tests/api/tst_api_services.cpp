/*
 * Drives the API client against a local HTTPS server and checks both ends of an exchange: what the
 * server received and what the caller got back, raised or printed. The operations fall into groups
 * that fail differently: on a bad answer plain GETs raise "Failed to Load API" and print nothing,
 * the request client prints and raises "Failed to load API", while updateAutoTrade and
 * GetPDFbyPath report failure through their result alone. A test scripts the reply, runs the
 * operation to its end and then reads the recorded requests. The settings are shared by the whole
 * process, so init restores them before each run.
 */
#include "ApiFailure.h"
#include "ConsoleCapture.h"
#include "RunTask.h"
#include "TestHttpsServer.h"

#include "services/net/ApiConfig.h"
#include "services/net/api_services.h"

#include "models/IsAutoModel.h"

#include <QCoroTask>
#include <QTest>

#include <functional>

using namespace api_services;
using Reply = TestHttpsServer::Reply;

namespace {

// Letters and digits only, so percent-encoding leaves it unchanged: expected paths can hold it as
// it stands, and one search of the printed text covers its encoded form too.
const QString kToken = u"k9x2m4p7q1w8e3r6t5y0u9i8o7p6a5s4d3f2g1h0j9k8l7z6x5c4v3b2n1m0q9w8e7r6t"_qs; // 69
// Contains a percent escape, so its raw, encoded and decoded spellings differ; secretsNeverPrinted
// relies on that.
const QString kCookie = u"s%3Ah7Jk2LmN9pQr4StUv6WxYz1AbCdEfGh.Ij3KlMnOpQrStUvWxYz0123456789AbCdEfGhIjK"_qs;

// What the server answers for a status row: -1 means no server at all.
struct StatusRow
{
    // Becomes the name of the data row in the test's output.
    const char *name;
    int status;
};

// 299 and 300 sit on either side of the upper 2xx edge, and 201 and 204 tell "exactly 200" apart
// from "any 2xx", the distinction on which the groups of operations differ.
const StatusRow kStatusRows[] = {{"200", 200}, {"201", 201}, {"204", 204}, {"299", 299}, {"300", 300},
                                 {"404", 404}, {"500", 500}, {"no server", -1}};

// An operation with text path arguments, run with the path arguments given
// (texts and numbers, in path order); its outcome is not looked at.
struct PathOperation
{
    const char *name;
    // Ends with a slash, because the token follows directly; each argument then brings a slash of
    // its own.
    QByteArray fixedPath;
    QStringList arguments;    // ordinary values, none changed by percent-encoding
    // Counted from zero. Numeric ids are left out, since they can't carry arbitrary text:
    // updateExpiryDetails lists only position 1, its date, and not the id at position 0.
    QList<int> textArguments; // the positions the caller's texts take
    // Indexes the list without checking its length, so it must be given as many entries as
    // `arguments` holds, in the same order.
    std::function<QString(const QStringList &)> run; // the exception text, or "(no exception)"
};

// Built on the first call and kept for the rest of the run. The data slot stores indexes into this
// list and the test looks them up again, so both have to see the same order.
const QList<PathOperation> &pathOperations()
{
    static const QList<PathOperation> operations = {
        {"getDailyLoginDetailsList", "/userLoginHistory/", {"RK17", "2025-01-01", "2025-01-10"}, {0, 1, 2},
         [](const QStringList &a) { return failureOf(api_services::getDailyLoginDetailsList(a[0], a[1], a[2])); }},
        {"getTradeDataBydate", "/gettradedatabydate/", {"2025-01-10"}, {0},
         [](const QStringList &a) { return failureOf(api_services::getTradeDataBydate(a[0])); }},
        {"getExpiryDates", "/expiry_date/", {"NIFTY"}, {0},
         [](const QStringList &a) { return failureOf(api_services::getExpiryDates(a[0])); }},
        {"getLotSize", "/lot_size/", {"NIFTY"}, {0},
         [](const QStringList &a) { return failureOf(api_services::getLotSize(a[0])); }},
        {"insertExpiryDetails", "/expiry_date/", {"NIFTY", "2025-01-30"}, {0, 1},
         [](const QStringList &a) { return failureOf(api_services::insertExpiryDetails(a[0], a[1])); }},
        {"updateExpiryDetails", "/expiry_date/", {"7", "2025-02-06"}, {1},
         [](const QStringList &a) { return failureOf(api_services::updateExpiryDetails(a[0].toLongLong(), a[1])); }},
        {"insertHolidayDetails", "/holiday/", {"2025-01-26", "Diwali"}, {0, 1},
         [](const QStringList &a) { return failureOf(api_services::insertHolidayDetails(a[0], a[1])); }},
        {"updateHolidayDetails", "/holiday/", {"3", "2025-01-26", "Diwali"}, {1, 2},
         [](const QStringList &a) {
             // Ids are kept as text so that one list type serves all operations. "3" is converted
             // to 3 for the call and must come back as "3" in the path.
             return failureOf(api_services::updateHolidayDetails(a[0].toLongLong(), a[1], a[2]));
         }},
        {"updateCommanMsg", "/common_message/", {"Hello"}, {0},
         [](const QStringList &a) { return failureOf(api_services::updateCommanMsg(a[0])); }},
        {"updateUserMsg", "/user_message/", {"17", "Hello"}, {1},
         [](const QStringList &a) { return failureOf(api_services::updateUserMsg(a[0].toLongLong(), a[1])); }},
    };
    return operations;
}

const QByteArray kHoliday = R"({"id":3,"Date":"2024-01-25T18:30:00.000Z","Description":"Republic Day"})";
// QTY is a JSON number here, and requestReadStatuses expects it back as the integer 15.
const QByteArray kTrade = R"({"Instrument":"BANKNIFTY","QTY":15,"STT":1.25,"BUY TIME":"2024-03-05T09:20:00Z"})";

} // namespace

// One server serves all the tests of the class. init does not clear its recorded requests, so a
// test that counts them has to clear them first, through answer() or directly. A slot ending in
// _data supplies the rows for the test of the same name.
class TestApiServices : public QObject
{
    Q_OBJECT

    TestHttpsServer *m_server = nullptr;

    // The same base stands for the back end and the log server, so requests of GetPDFbyPath land
    // in the same record as all the others.
    void configure(const QString &base)
    {
        ApiConfig::setCurrent({base, kToken, kCookie, base});
    }

    // Scripts the answer for a status row and points the client at the server (or at nothing).
    void answer(int status, const QByteArray &body, const QByteArray &contentType = "application/json")
    {
        m_server->clearRequests();
        // Only the address changes here: the body and content type go unused and the server hears
        // nothing. That is why the tests look at recorded requests only when the status is above
        // 0.
        if (status < 0) {
            configure(TestHttpsServer::unreachableBaseUrl());
            return;
        }
        configure(m_server->baseUrl());
        m_server->setReply({.status = status, .contentType = contentType, .body = body});
    }

    // Joins without adding slashes: `fixed` must end with one and `rest`, when given, must start
    // with one. "/lot_size/" and "/4/50/1800" give "/lot_size/", the token, then "/4/50/1800". The
    // token goes in unencoded, which is right for kToken only because it has nothing to encode.
    QByteArray path(const QByteArray &fixed, const QByteArray &rest = {}) const
    {
        return fixed + kToken.toLatin1() + rest;
    }

private Q_SLOTS:
    // Trust has to be set up before the first request, otherwise every call would end as in
    // untrustedServerIsRefused. The test object is the server's parent and so keeps it alive until
    // the last test is over.
    void initTestCase()
    {
        m_server = new TestHttpsServer(this);
        m_server->trustInThisProcess();
    }

    // Qt Test calls this before every test function and again before every data row, so settings
    // or replies changed by one run don't decide the next.
    void init()
    {
        m_server->setReply({});
        configure(m_server->baseUrl());
    }

    // The other status tests call this slot for their own rows, so a status added to kStatusRows
    // is tried on all the groups at once.
    void plainGetStatuses_data()
    {
        QTest::addColumn<int>("status");
        for (const auto &row : kStatusRows)
            QTest::newRow(row.name) << row.status;
    }

    // Plain GET: 200 exactly gives the records; anything else raises "Failed to Load API", printing nothing.
    void plainGetStatuses()
    {
        QFETCH(int, status);
        // The body holds a readable record for every status. A 201 must therefore fail on its
        // status alone and not for want of data.
        answer(status, "{\"data\":[" + kHoliday + "]}");
        // The capture has to be open before the operation runs, or its output would be missed;
        // finish() returns what was collected.
        ConsoleCapture console;
        if (status == 200) {
            const auto holidays = runTask(getAllHoliday());
            QCOMPARE(holidays.size(), 1);
            // The record says 18:30 UTC, and the expected value is midnight of the following day:
            // five and a half hours are added, and the result is still labelled UTC.
            QCOMPARE(holidays[0].Date, QDateTime(QDate(2024, 1, 26), QTime(0, 0), Qt::UTC));
        } else {
            QCOMPARE(failureOf(getAllHoliday()), u"Failed to Load API"_qs);
        }
        QCOMPARE(console.finish(), QByteArray());
        if (status > 0) {
            QCOMPARE(m_server->requests().size(), 1);
            QCOMPARE(m_server->requests()[0].method, "GET");
            QCOMPARE(m_server->requests()[0].rawPath, path("/holiday/"));
        }
    }

    // Only the authorities the process trusts vouch for a server.
    void untrustedServerIsRefused()
    {
        TestHttpsServer stranger; // an authority of its own, never trusted here
        stranger.setReply({.body = "{\"data\":[]}"});
        configure(stranger.baseUrl());
        QCOMPARE(failureOf(getAllHoliday()), u"Failed to Load API"_qs);
        // The refusal must come during the TLS handshake. The request line carries the token, so
        // not even a rejected request may reach this server.
        QVERIFY(stranger.requests().isEmpty());
    }

    // A redirect is not followed: the answer is the redirect itself, a failure.
    void redirectIsNotFollowed()
    {
        // Called for the cleared record and the address; the reply it sets is replaced on the next
        // line by one that also has a location.
        answer(302, "");
        m_server->setReply({.status = 302, .body = {}, .location = m_server->baseUrl().toLatin1() + "/elsewhere"});
        // A valid list waits at the redirect's target. A client that followed would raise nothing
        // and leave two requests, so both checks below would notice.
        m_server->setReply("/elsewhere", {.body = "{\"data\":[" + kHoliday + "]}"});
        QCOMPARE(failureOf(getAllHoliday()), u"Failed to Load API"_qs);
        QCOMPARE(m_server->requests().size(), 1);
    }

    // A proxy named in the environment is not used: the back end is reached directly.
    void environmentProxyIsNotUsed()
    {
        answer(200, "{\"data\":[" + kHoliday + "]}");
        const QList<const char *> names = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
        for (const char *name : names)
            qputenv(name, "http://127.0.0.1:9");
        const auto holidays = runTask(getAllHoliday());
        // Removed before the comparison, because a failing QCOMPARE returns from the function at
        // once and the variables would then stay set for the tests that follow.
        for (const char *name : names)
            qunsetenv(name);
        QCOMPARE(holidays.size(), 1);
    }

    void requestReadStatuses_data()
    {
        plainGetStatuses_data();
    }

    // Request client, reading: 200 gives the records, another 2xx an empty list,
    // anything else prints the error and raises "Failed to load API".
    void requestReadStatuses()
    {
        QFETCH(int, status);
        answer(status, "{\"data\":[" + kTrade + "]}");
        // The times are there to be dropped: 23:59 on the last day must still be sent as the bare
        // date.
        const TradeApiData request{u"1"_qs, QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
                                   QDateTime(QDate(2024, 3, 7), QTime(23, 59)), u"fixmargin"_qs};
        ConsoleCapture console;
        if (status == 200) {
            const auto trades = runTask(getPLReports(request));
            QCOMPARE(trades.size(), 1);
            QCOMPARE(trades[0].QTY, JsonNumber(qint64(15)));
        } else if (status >= 201 && status <= 299) {
            // The body does hold a trade, yet the list must be empty: another 2xx is no error
            // here, but its records are not handed out either.
            QVERIFY(runTask(getPLReports(request)).isEmpty());
        } else {
            QCOMPARE(failureOf(getPLReports(request)), u"Failed to load API"_qs);
        }
        const QByteArray printed = console.finish();
        // Printing and raising go together: the output is empty exactly for the 2xx rows, so a 404
        // and a missing server must both print something.
        QCOMPARE(printed.isEmpty(), status >= 200 && status <= 299);
        QVERIFY(!printed.contains(kToken.toLatin1()));
        if (status > 0) {
            // value(0) gives a default record when nothing arrived, so the comparisons below fail
            // with a message where [0] would go out of range.
            const auto &seen = m_server->requests().value(0);
            QCOMPARE(seen.method, "GET");
            QCOMPARE(seen.rawPath, path("/trendReport/"));
            QCOMPARE(seen.header("Content-Type"), "application/json");
            // The search values travel as the body of a GET. The comparison is byte for byte, so
            // key order and spacing count as well.
            QCOMPARE(seen.body,
                     R"({"userId":"1","fromDate":"2024-03-05","toDate":"2024-03-07","reportType":"fixmargin"})");
        }
    }

    void requestWriteStatuses_data()
    {
        plainGetStatuses_data();
    }

    // Request client, writing: true for 200, false for another 2xx, else print and raise.
    void requestWriteStatuses()
    {
        QFETCH(int, status);
        // Not JSON, although it is announced as such. A true result for 200 shows that a write
        // judges the status and doesn't parse the answer.
        answer(status, "not read");
        ConsoleCapture console;
        if (status >= 200 && status <= 299)
            QCOMPARE(runTask(updateLotDetails(4, 50, 1800)), status == 200);
        else
            QCOMPARE(failureOf(updateLotDetails(4, 50, 1800)), u"Failed to load API"_qs);
        const QByteArray printed = console.finish();
        QCOMPARE(printed.isEmpty(), status >= 200 && status <= 299);
        QVERIFY(!printed.contains(kToken.toLatin1()));
        if (status > 0) {
            const auto &seen = m_server->requests().value(0);
            QCOMPARE(seen.method, "PUT");
            // The three numbers go into the path in call order behind the token. The body stays
            // empty, though the JSON content type is sent all the same.
            QCOMPARE(seen.rawPath, path("/lot_size/", "/4/50/1800"));
            QCOMPARE(seen.header("Content-Type"), "application/json");
            QCOMPARE(seen.body, QByteArray());
        }
    }

    void updateAutoTradeStatuses_data()
    {
        plainGetStatuses_data();
    }

    // Never raises; the cookie goes as "connect.sid=" + cookie; 2xx other than 200 prints the reason phrase.
    void updateAutoTradeStatuses()
    {
        QFETCH(int, status);
        answer(status, "{}");
        // Replaces the reply just set by answer() to add a reason phrase. A 200 carries the phrase
        // too, so the checks below also show that it isn't printed on success. In the "no server"
        // row this reply is never asked for.
        m_server->setReply({.status = status, .body = "{}", .reasonPhrase = "Accepted Later"});
        // Sets one flag, one percentage and the login only. The body expected below thus also pins
        // down the defaults of the other members: 0 for a flag, "0" for a percentage.
        IsAutoModel model;
        model.BNIsAuto = 1;
        model.NPercent = u"25"_qs;
        model.loginId = u"RK17"_qs;
        ConsoleCapture console;
        bool stored = true;
        // Catches everything, so a raised exception is reported as a failure of this promise and
        // does not escape from the slot.
        try {
            stored = runTask(updateAutoTrade(model.toJson()));
        } catch (...) {
            QFAIL("updateAutoTrade raised");
        }
        const QByteArray printed = console.finish();
        QCOMPARE(stored, status == 200);
        // Compared whole, line end included: for these statuses the reason phrase is the only
        // thing printed. The remaining failures just have to print something.
        if (status >= 201 && status <= 299)
            QCOMPARE(printed, "Accepted Later\n");
        // Differs from the request client, which is silent for all of 2xx: here 201 to 299 count
        // as failures and print.
        QCOMPARE(printed.isEmpty(), status == 200);
        QVERIFY(!printed.contains(kToken.toLatin1()));
        QVERIFY(!printed.contains(kCookie.toLatin1()));
        if (status > 0) {
            const auto &seen = m_server->requests().value(0);
            QCOMPARE(seen.method, "POST");
            QCOMPARE(seen.rawPath, path("/auto_trade/"));
            QCOMPARE(seen.header("Cookie"), "connect.sid=" + kCookie.toLatin1());
            QCOMPARE(seen.header("Content-Type"), "application/json");
            // Flags are written as numbers and percentages as text, in a fixed key order that this
            // comparison depends on.
            QCOMPARE(seen.body, R"({"BNIsAuto":1,"NIsAuto":0,"NFIsAuto":0,"MCIsAuto":0,"EQIsAuto":0,"BNPercent":"0",)"
                                R"("NPercent":"25","NFPercent":"0","MCPercent":"0","EQPercent":"0","loginId":"RK17"})");
        }
    }

    void getPdfByPathStatuses_data()
    {
        plainGetStatuses_data();
    }

    // The body as UTF-8 on 200, else the empty text; never raises, prints nothing.
    void getPdfByPathStatuses()
    {
        QFETCH(int, status);
        answer(status, "TG9nIOKckw==", "text/plain");
        ConsoleCapture console;
        const QString text = runTask(GetPDFbyPath(u"17_Ravi_2025-01-10"_qs, u"Zerodha"_qs, u"STOCK"_qs));
        QCOMPARE(console.finish(), QByteArray());
        // The text must come back exactly as it was sent. QCOMPARE treats a null and an empty
        // QString as equal, so either satisfies the other rows.
        QCOMPARE(text, status == 200 ? u"TG9nIOKckw=="_qs : QString());
        if (status > 0) {
            const auto &seen = m_server->requests().value(0);
            QCOMPARE(seen.method, "GET");
            // The whole file path is one query value, so its colon becomes %3A and each backslash
            // %5C. The third argument gives the folder above the broker's, "Logs" comes below the
            // broker, and ".txt" is added to the file name.
            QCOMPARE(seen.rawPath, "/api/Image/GetImage?imgPath="
                                   "C%3A%5CORVIX%5CVelmora%5CSTOCK%5CZerodha%5CLogs%5C17_Ravi_2025-01-10.txt");
            QCOMPARE(seen.body, QByteArray());
        }
    }

    // A part that would leave its folder on the log server is refused without a request.
    void getPdfByPathRefusesOtherFolders_data()
    {
        // Each row spoils one of the two parts and leaves the other ordinary, so passing all of
        // them shows that both are examined. An empty broker belongs here because it would drop a
        // folder level from the path.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("broker");
        QTest::newRow("parent folder") << u"17_Ravi_2025-01-10"_qs << u".."_qs;
        QTest::newRow("backslash") << u"..\\..\\secrets"_qs << u"Zerodha"_qs;
        QTest::newRow("slash") << u"a/b"_qs << u"Zerodha"_qs;
        QTest::newRow("drive") << u"C:boot"_qs << u"Zerodha"_qs;
        QTest::newRow("empty broker") << u"17_Ravi"_qs << QString();
    }

    void getPdfByPathRefusesOtherFolders()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, broker);
        m_server->clearRequests();
        // A 200 with a text stands ready, so an empty result can't have come from the server's
        // answer.
        m_server->setReply({.status = 200, .body = "secret"});
        QCOMPARE(runTask(GetPDFbyPath(fileName, broker, u"STOCK"_qs)), QString());
        QVERIFY(m_server->requests().isEmpty());
    }

    // Every operation once on its success path and once on its failure path (500),
    // checking what it sent. Defined after the class: its table is long.
    void everyOperation();

    void pathArgumentsAsSent_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("segment"); // as the server must receive it; empty: nothing is sent
        // A text that already looks encoded is encoded once more, "%2E" to "%252E", or the server
        // would read it as a dot. In "a/.." the slash is encoded, which makes the dots part of a
        // longer segment, so they may stay bare.
        const QList<std::pair<QString, QByteArray>> hostile = {
            {u"."_qs, "%2E"}, {u".."_qs, "%2E%2E"}, {u"a/.."_qs, "a%2F.."}, {u"%2E"_qs, "%252E"}, {QString(), {}}};
        // Crosses every text position with every difficult text. getDailyLoginDetailsList has
        // three such positions and so yields 15 rows; the ten operations together have 15
        // positions and yield 75.
        for (int op = 0; op < pathOperations().size(); ++op) {
            const PathOperation &operation = pathOperations()[op];
            for (int position : operation.textArguments) {
                for (const auto &[argument, segment] : hostile) {
                    // The row's name counts arguments from one for the reader, while the position
                    // column stays zero-based for indexing.
                    const QByteArray row = QByteArray(operation.name) + " argument " + QByteArray::number(position + 1)
                                           + " \"" + argument.toUtf8() + '"';
                    QTest::newRow(row.constData()) << op << position << argument << segment;
                }
            }
        }
    }

    // Every text that goes into a path arrives as exactly one segment, as the
    // server reads the request target: "." and ".." are percent-encoded
    // (left bare they would drop a segment), and an empty text, which would
    // reach another route, is refused before anything is sent.
    void pathArgumentsAsSent()
    {
        QFETCH(int, operation);
        QFETCH(int, position);
        QFETCH(QString, argument);
        QFETCH(QByteArray, segment);
        const PathOperation &op = pathOperations()[operation];
        QStringList arguments = op.arguments;
        // Only the position under test changes. The others keep values that encoding leaves alone,
        // so the expected path can use them as they are.
        arguments[position] = argument;
        QByteArray expected = op.fixedPath + kToken.toLatin1();
        // For getTradeDataBydate with ".." this gives the fixed path, the token and "/%2E%2E".
        for (int i = 0; i < arguments.size(); ++i)
            expected += '/' + (i == position ? segment : arguments[i].toLatin1());

        m_server->clearRequests();
        // One reply serves all the operations, whatever shape of data each of them reads. For rows
        // that are sent, only the path is checked and not the outcome.
        m_server->setReply({.body = R"({"data":[]})"});
        ConsoleCapture console;
        const QString failure = op.run(arguments);
        const QByteArray printed = console.finish();
        // An empty segment marks the refused rows. "Failed to" is the beginning both groups' texts
        // share, and the printed line is expected from plain GETs too, which print nothing when it
        // is the answer that fails.
        if (segment.isEmpty()) {
            QVERIFY2(m_server->requests().isEmpty(), m_server->requests().value(0).rawPath);
            QVERIFY(failure.startsWith(u"Failed to"));
            QVERIFY2(printed.startsWith("Not sent: the "), printed);
            return;
        }
        QCOMPARE(m_server->requests().value(0).rawPath, expected);
    }

    // The token is one segment too, whatever a deployment puts into it.
    void tokenIsOneEncodedSegment()
    {
        // Holds a slash, a question mark, a hash, a percent sign and a space. Left bare, the first
        // three would split the path or end it.
        ApiConfig::setCurrent({m_server->baseUrl(), u"a/b?c#d%e f"_qs, kCookie, m_server->baseUrl()});
        m_server->clearRequests();
        m_server->setReply({.body = R"({"data":[]})"});
        // A plain GET, a write with a path argument and the cookie-bearing POST are each run once,
        // because the token has to be encoded in all three.
        QCOMPARE(failureOf(getAllHoliday()), u"(no exception)"_qs);
        QCOMPARE(failureOf(updateCommanMsg(u"Hi"_qs)), u"(no exception)"_qs);
        // True needs a 200. The reply above names no status, so this relies on the default one.
        QVERIFY(runTask(updateAutoTrade({{"loginId", "RK17"}})));
        QCOMPARE(m_server->requests().size(), 3);
        // The percent sign becomes %25 although an "e" follows it: the token is taken as plain
        // text and never as partly encoded.
        QCOMPARE(m_server->requests()[0].rawPath, "/holiday/a%2Fb%3Fc%23d%25e%20f");
        QCOMPARE(m_server->requests()[1].rawPath, "/common_message/a%2Fb%3Fc%23d%25e%20f/Hi");
        QCOMPARE(m_server->requests()[2].rawPath, "/auto_trade/a%2Fb%3Fc%23d%25e%20f");
    }

    // One argument is one path segment, whatever it holds; an absent text is "null".
    void pathSegments()
    {
        // Characters outside ASCII are sent as their UTF-8 bytes, one escape per byte: the check
        // mark takes three and the accented letter two.
        QVERIFY(runTask(updateCommanMsg(QString::fromUtf8("Diwali: 50% off / q? #1 ✓ é"))));
        QCOMPARE(m_server->requests().last().rawPath,
                 path("/common_message/", "/Diwali%3A%2050%25%20off%20%2F%20q%3F%20%231%20%E2%9C%93%20%C3%A9"));

        m_server->setReply({.body = R"({"data":[]})"});
        // An absent value is not the same as an empty text: it is sent as the word "null", whereas
        // pathArgumentsAsSent shows the empty text being refused.
        QVERIFY(runTask(getExpiryDates(std::nullopt)).isEmpty());
        QCOMPARE(m_server->requests().last().rawPath, path("/expiry_date/", "/null"));
        QVERIFY(runTask(getDailyLoginDetailsList(std::nullopt, u"2025-01-01"_qs, u"2025-01-10"_qs)).isEmpty());
        QCOMPARE(m_server->requests().last().rawPath, path("/userLoginHistory/", "/null/2025-01-01/2025-01-10"));
    }

    // The plain GET decodes with the charset the answer names, Latin-1 when it names none.
    void plainGetCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("expected");
        const QString fete = QString::fromUtf8("Fête ✓");
        QTest::newRow("UTF-8 named") << QByteArray("application/json; charset=utf-8")
                                     << QString::fromUtf8("Fête ✓").toUtf8() << fete;
        // Tries three variations at once: a capital in the parameter's name, no space after the
        // semicolon, and a quoted value in upper case.
        QTest::newRow("UTF-8 quoted, upper case") << QByteArray("application/json;Charset=\"UTF-8\"")
                                                  << QString::fromUtf8("Fête ✓").toUtf8() << fete;
        // The hex escape ends where it does only because "t" is no hex digit. In other text, a
        // letter from a to f after the escape would be taken into it.
        QTest::newRow("Latin-1 named") << QByteArray("application/json; charset=iso-8859-1")
                                       << QByteArray("F\xeate") << QString::fromUtf8("Fête");
        QTest::newRow("no charset is Latin-1") << QByteArray("application/json") << QByteArray("F\xeate")
                                               << QString::fromUtf8("Fête");
        // The two bytes form one letter in UTF-8 but must come out as two. The client goes by the
        // header and does not guess from the content.
        QTest::newRow("UTF-8 bytes, no charset, read as Latin-1")
            << QByteArray("application/json") << QByteArray("F\xc3\xaate") << QString::fromUtf8("FÃªte");
        // A name that can't be resolved falls back to Latin-1 and does not fail the answer.
        QTest::newRow("unknown charset is Latin-1") << QByteArray("application/json; charset=x-klingon")
                                                    << QByteArray("F\xeate") << QString::fromUtf8("Fête");
    }

    void plainGetCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, description);
        QFETCH(QString, expected);
        // The description is put in as raw bytes, so the encoding of the body is whatever the row
        // chose.
        answer(200, "{\"data\":[{\"id\":1,\"Date\":\"2025-10-20\",\"Description\":\"" + description + "\"}]}",
               contentType);
        const auto holidays = runTask(getAllHoliday());
        QCOMPARE(holidays.size(), 1);
        QCOMPARE(holidays[0].Description, expected);
    }

    // In UTF-8 the byte EA opens a three-byte sequence, which "t" cannot continue. The answer must
    // fail as a whole and not yield a replacement character; the same byte is readable where
    // Latin-1 applies.
    void plainGetBadUtf8Fails()
    {
        answer(200, "{\"data\":[{\"id\":1,\"Date\":\"2025-10-20\",\"Description\":\"F\xeate\"}]}",
               "application/json; charset=utf-8");
        QCOMPARE(failureOf(getAllHoliday()), u"Failed to Load API"_qs);
    }

    // A bad envelope or record fails the whole answer, for both clients.
    void badAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << QByteArray("application/json");
        QTest::newRow("data not an array") << QByteArray(R"({"data":{"a":1}})") << QByteArray("application/json");
        QTest::newRow("element not an object") << QByteArray(R"({"data":[1]})") << QByteArray("application/json");
        // A good record comes first, so this row shows that no partial list is returned. The
        // second record has a number for Date and a text for QTY, as one body has to fail both the
        // holiday and the trade reader.
        QTest::newRow("one bad record")
            << "{\"data\":[" + kHoliday + R"(,{"Date":5,"QTY":"15"}]})" << QByteArray("application/json");
        QTest::newRow("not JSON") << QByteArray("<html>") << QByteArray("application/json");
        QTest::newRow("JSON as text/plain") << QByteArray(R"({"data":[]})") << QByteArray("text/plain");
    }

    void badAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        answer(200, body, contentType);
        // The plain GET does not look at the media type; the request client needs a JSON one.
        const bool plainReadsIt = contentType == "text/plain";
        // The text/plain row is the only one on which the two clients disagree; its body is a
        // valid empty list.
        QCOMPARE(failureOf(getAllHoliday()), plainReadsIt ? u"(no exception)"_qs : u"Failed to Load API"_qs);
        ConsoleCapture console;
        // The dates play no part in the result, so the current time will do.
        QCOMPARE(failureOf(getPLReports({u"1"_qs, QDateTime::currentDateTime(), QDateTime::currentDateTime(),
                                         u"fixmargin"_qs})),
                 u"Failed to load API"_qs);
        QVERIFY(!console.finish().isEmpty());
    }

    // A margin may arrive as text or as a number and is read as a double either way: "12500" gives
    // 12500.0. A null Name becomes an empty optional, and the second record is accepted without
    // isAuto.
    void userListRecords()
    {
        answer(200, R"({"data":[{"userId":17,"Name":"Ravi","margin":"12500","isAuto":1},)"
                    R"({"userId":18,"Name":null,"margin":300.5}]})");
        const auto users = runTask(getUserDetailsList());
        QCOMPARE(users.size(), 2);
        QCOMPARE(users[0]->margin, 12500.0);
        QCOMPARE(users[1]->Name, std::nullopt);
        QCOMPARE(users[1]->margin, 300.5);
    }

    // Without settings nothing is sent, and each group fails its own way.
    void missingSettings()
    {
        // Empty settings have to look to a caller just like a failed answer: the two raising
        // groups keep their own texts, and the other two return false and an empty text.
        ApiConfig::setCurrent({});
        m_server->clearRequests();
        ConsoleCapture console;
        QCOMPARE(failureOf(getAllHoliday()), u"Failed to Load API"_qs);
        QCOMPARE(failureOf(deleteHoliday(3)), u"Failed to load API"_qs);
        QCOMPARE(runTask(updateAutoTrade({{"loginId", "RK17"}})), false);
        QCOMPARE(runTask(GetPDFbyPath(u"a"_qs, u"b"_qs, u"c"_qs)), QString());
        // Closes the capture; what was printed is not examined here.
        console.finish();
        QVERIFY(m_server->requests().isEmpty());

        // The token is part of every back-end URL: it is never sent without TLS
        // but to this computer, and "::ffff:127.0.0.1" is not counted as that.
        ApiConfig::setCurrent({u"http://[::ffff:127.0.0.1]:%1"_qs.arg(QUrl(m_server->baseUrl()).port()), kToken, kCookie, {}});
        QCOMPARE(failureOf(getAllHoliday()), u"Failed to Load API"_qs);
        QVERIFY(m_server->requests().isEmpty());
    }

    void secretsNeverPrinted_data()
    {
        // The rows with a reason phrase use 202 because updateAutoTrade prints the phrase for a
        // 2xx other than 200. With 404 or no server, the printed error itself is what could give a
        // secret away.
        QTest::addColumn<int>("status"); // -1: no server
        QTest::addColumn<QByteArray>("reasonPhrase");
        // A text that must appear in the output. Without it a row would pass when nothing at all
        // was printed.
        QTest::addColumn<QByteArray>("printedHint");
        const QByteArray decodedCookie = QByteArray::fromPercentEncoding(kCookie.toLatin1());
        QTest::newRow("404") << 404 << QByteArray() << QByteArray("404");
        QTest::newRow("no server") << -1 << QByteArray() << QByteArray("127.0.0.1");
        // A server may say anything in its reason phrase, which is printed.
        QTest::newRow("the cookie in the reason phrase")
            << 202 << "Accepted " + kCookie.toLatin1() << QByteArray("Accepted");
        QTest::newRow("the cookie percent-encoded in the reason phrase")
            << 202 << "Accepted " + QUrl::toPercentEncoding(kCookie) << QByteArray("Accepted");
        QTest::newRow("the cookie decoded in the reason phrase")
            << 202 << "Accepted " + decodedCookie << QByteArray("Accepted");
        QTest::newRow("the token in the reason phrase")
            << 202 << "Accepted " + kToken.toLatin1() << QByteArray("Accepted");
    }

    // The URL holds the token and the request the cookie (the cookie is also
    // sent as a message, so it is in a URL too): failures are printed, and
    // nothing printed holds either secret, raw, percent-encoded or decoded,
    // even where the server puts them into what is printed.
    void secretsNeverPrinted()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reasonPhrase);
        QFETCH(QByteArray, printedHint);
        answer(status, "{}");
        if (status > 0)
            m_server->setReply({.status = status, .body = "{}", .reasonPhrase = reasonPhrase});
        ConsoleCapture console;
        // The outcome is ignored, since it depends on the row: a 202 raises nothing, while a 404
        // and a missing server do. Sending the cookie as the message puts it into the URL.
        failureOf(updateUserMsg(17, kCookie));
        failureOf(deleteHoliday(3));
        // False in every row, because none of them answers 200.
        QVERIFY(!runTask(updateAutoTrade({{"loginId", "RK17"}})));
        const QByteArray printed = console.finish();
        QVERIFY2(printed.contains(printedHint), printed);
        const QString decodedCookie = QUrl::fromPercentEncoding(kCookie.toLatin1());
        // Each spelling is searched for separately, as hiding one does not hide the others:
        // encoding the raw cookie turns its own percent sign into %25, and decoding removes the
        // escape altogether.
        for (const QString &secret : {kToken, kCookie, decodedCookie,
                                      QString::fromLatin1(QUrl::toPercentEncoding(kCookie)),
                                      QString::fromLatin1(QUrl::toPercentEncoding(decodedCookie))})
            QVERIFY2(!printed.contains(secret.toLatin1()), printed);
    }
};

// Goes through a table with one entry per operation. Each entry runs twice, with a 200 and then
// with a 500; the first run checks the request and the result, the second the failure text and the
// output. GetPDFbyPath is not in the table and has tests of its own.
void TestApiServices::everyOperation()
{
    struct Case
    {
        const char *name;
        QByteArray method;
        QByteArray rawPath;
        QByteArray body;
        QByteArray successBody;
        std::function<bool()> succeeds;  // runs the operation; true when the result is right
        std::function<QString()> fails;  // runs the operation; the exception text ("" for none)
        // Also tells the loop which group the operation belongs to: the plain GET's text means no
        // content type and no output. It is empty for updateAutoTrade, which does not raise.
        QString failure;
    };
    const QByteArray json = "application/json";
    const QByteArray noBody;
    // This time is local and the next is UTC. getTradePrice must send both as their own clocks
    // show them, 09:15:00 and 09:59:30, so a conversion between zones would show up in its body.
    const QDateTime from(QDate(2025, 1, 10), QTime(9, 15, 0));
    const QDateTime to(QDate(2025, 1, 10), QTime(9, 59, 30), Qt::UTC);
    const TradeApiData report{u"1"_qs, from, from, u"fixmargin"_qs};
    const EquityTradeApiData equity{u"1"_qs, from, from};
    const QByteArray reportBody =
        R"({"userId":"1","fromDate":"2025-01-10","toDate":"2025-01-10","reportType":"fixmargin"})";
    // The two texts differ only in one capital letter, and the comparisons are case-sensitive, so
    // an operation that moved to the other group would be noticed.
    const auto plain = u"Failed to Load API"_qs;
    const auto client = u"Failed to load API"_qs;
    const auto list = [](const QByteArray &record) { return "{\"data\":[" + record + "]}"; };
    // Takes any list-returning task. A task can only be moved, hence the std::move here and in the
    // helpers below.
    const auto oneRecord = [](auto task) { return runTask(std::move(task)).size() == 1; };
    const auto isTrue = [](QCoro::Task<bool> task) { return runTask(std::move(task)); };
    // Turns the marker for "nothing was raised" into an empty text. An operation that should have
    // raised then differs from its expected failure.
    const auto failText = [](auto task) {
        const QString text = failureOf(std::move(task));
        return text == u"(no exception)"_qs ? QString() : text;
    };

    // The three company writes are sent as GETs with a body, which the method column pins down.
    // getLotSize answers with one object and not a list, so its Qty is compared where others count
    // records. On failure updateAutoTrade reports "true" if it claims success, which can't match
    // its empty text. The lambdas refer to the locals above and must not outlive this function.
    const QList<Case> cases = {
        {"getUserDetailsList", "GET", path("/allusers/"), noBody,
         list(R"({"userId":1,"margin":"100"})"), [&] { return oneRecord(getUserDetailsList()); },
         [&] { return failText(getUserDetailsList()); }, plain},
        {"getDailyLoginDetailsList", "GET", path("/userLoginHistory/", "/RK17/2025-01-01/2025-01-10"), noBody,
         list(R"({"Id":1,"LoginId":"RK17"})"),
         [&] { return oneRecord(getDailyLoginDetailsList(u"RK17"_qs, u"2025-01-01"_qs, u"2025-01-10"_qs)); },
         [&] { return failText(getDailyLoginDetailsList(u"RK17"_qs, u"2025-01-01"_qs, u"2025-01-10"_qs)); },
         plain},
        {"getTradeDataBydate", "GET", path("/gettradedatabydate/", "/2025-01-10"), noBody,
         list(R"({"Id":1,"EntryPrice":1,"ExitPrice":2,"PointsGain":1})"),
         [&] { return oneRecord(getTradeDataBydate(u"2025-01-10"_qs)); },
         [&] { return failText(getTradeDataBydate(u"2025-01-10"_qs)); }, plain},
        {"getAllHoliday", "GET", path("/holiday/"), noBody, list(kHoliday),
         [&] { return oneRecord(getAllHoliday()); }, [&] { return failText(getAllHoliday()); }, plain},
        {"getExpiryDates", "GET", path("/expiry_date/", "/NIFTY"), noBody,
         list(R"({"Id":1,"Date":"2025-01-30","Instrument":"NIFTY"})"),
         [&] { return oneRecord(getExpiryDates(u"NIFTY"_qs)); },
         [&] { return failText(getExpiryDates(u"NIFTY"_qs)); }, plain},
        {"getLotSize", "GET", path("/lot_size/", "/NIFTY"), noBody,
         R"({"data":{"id":4,"Instrument":"NIFTY","Qty":"50","MaxQty":"1800"}})",
         [&] { return runTask(getLotSize(u"NIFTY"_qs)).Qty == u"50"_qs; },
         [&] { return failText(getLotSize(u"NIFTY"_qs)); }, plain},
        {"getAllCompanyList", "GET", path("/companyList/"), noBody,
         list(R"({"id":1,"symbol":"TCS","exchange":"NSE","CompanyName":"Tata"})"),
         [&] { return oneRecord(getAllCompanyList()); }, [&] { return failText(getAllCompanyList()); }, plain},
        {"getPLReports", "GET", path("/trendReport/"), reportBody, list(kTrade),
         [&] { return oneRecord(getPLReports(report)); }, [&] { return failText(getPLReports(report)); },
         client},
        {"getNifty50PLReports", "GET", path("/getNiftyFiftyTradeData/"), reportBody, list(kTrade),
         [&] { return oneRecord(getNifty50PLReports(report)); },
         [&] { return failText(getNifty50PLReports(report)); }, client},
        {"getEquityPLReports", "GET", path("/getEquityTrade/"),
         R"({"userId":"1","fromDate":"2025-01-10","toDate":"2025-01-10"})", list(kTrade),
         [&] { return oneRecord(getEquityPLReports(equity)); },
         [&] { return failText(getEquityPLReports(equity)); }, client},
        {"getTradePrice", "GET", path("/getTradePrice/"),
         R"({"instrument":"NIFTY 22000 CE","fromDate":"2025-01-10 09:15:00","toDate":"2025-01-10 09:59:30"})",
         list(R"({"Date":"2025-01-10","time":"09:16","TradePrice":"101.5","Instrument":"NIFTY 22000 CE"})"),
         [&] { return oneRecord(getTradePrice(u"NIFTY 22000 CE"_qs, from, to)); },
         [&] { return failText(getTradePrice(u"NIFTY 22000 CE"_qs, from, to)); }, client},
        {"insertExpiryDetails", "POST", path("/expiry_date/", "/NIFTY/2025-01-30"), noBody, "{}",
         [&] { return isTrue(insertExpiryDetails(u"NIFTY"_qs, u"2025-01-30"_qs)); },
         [&] { return failText(insertExpiryDetails(u"NIFTY"_qs, u"2025-01-30"_qs)); }, client},
        {"updateExpiryDetails", "PUT", path("/expiry_date/", "/7/2025-02-06"), noBody, "{}",
         [&] { return isTrue(updateExpiryDetails(7, u"2025-02-06"_qs)); },
         [&] { return failText(updateExpiryDetails(7, u"2025-02-06"_qs)); }, client},
        {"deleteExpiryDetails", "DELETE", path("/expiry_date/", "/7"), noBody, "{}",
         [&] { return isTrue(deleteExpiryDetails(7)); }, [&] { return failText(deleteExpiryDetails(7)); },
         client},
        {"insertHolidayDetails", "POST", path("/holiday/", "/2025-01-26/Republic%20Day"), noBody, "{}",
         [&] { return isTrue(insertHolidayDetails(u"2025-01-26"_qs, u"Republic Day"_qs)); },
         [&] { return failText(insertHolidayDetails(u"2025-01-26"_qs, u"Republic Day"_qs)); }, client},
        {"updateHolidayDetails", "PUT", path("/holiday/", "/3/2025-01-26/Republic%20Day"), noBody, "{}",
         [&] { return isTrue(updateHolidayDetails(3, u"2025-01-26"_qs, u"Republic Day"_qs)); },
         [&] { return failText(updateHolidayDetails(3, u"2025-01-26"_qs, u"Republic Day"_qs)); }, client},
        {"deleteHoliday", "DELETE", path("/holiday/", "/3"), noBody, "{}",
         [&] { return isTrue(deleteHoliday(3)); }, [&] { return failText(deleteHoliday(3)); }, client},
        {"updateLotDetails", "PUT", path("/lot_size/", "/4/50/1800"), noBody, "{}",
         [&] { return isTrue(updateLotDetails(4, 50, 1800)); },
         [&] { return failText(updateLotDetails(4, 50, 1800)); }, client},
        {"insertCompanyDetails", "GET", path("/insertCompanyData/"),
         R"({"symbol":"TCS","exchange":"NSE","name":"Tata Consultancy"})", "{}",
         [&] { return isTrue(insertCompanyDetails(u"TCS"_qs, u"NSE"_qs, u"Tata Consultancy"_qs)); },
         [&] { return failText(insertCompanyDetails(u"TCS"_qs, u"NSE"_qs, u"Tata Consultancy"_qs)); }, client},
        {"updateCompanyDetails", "GET", path("/updateCompanyData/"),
         R"({"id":12,"symbol":"TCS","exchange":"BSE","name":"Tata"})", "{}",
         [&] { return isTrue(updateCompanyDetails(12, u"TCS"_qs, u"BSE"_qs, u"Tata"_qs)); },
         [&] { return failText(updateCompanyDetails(12, u"TCS"_qs, u"BSE"_qs, u"Tata"_qs)); }, client},
        {"deleteCompanyDetails", "GET", path("/deleteCompanyData/"), R"({"symbol":"TCS","exchange":"NSE"})",
         "{}", [&] { return isTrue(deleteCompanyDetails(u"TCS"_qs, u"NSE"_qs)); },
         [&] { return failText(deleteCompanyDetails(u"TCS"_qs, u"NSE"_qs)); }, client},
        {"updateCommanMsg", "PUT", path("/common_message/", "/Market%20closed"), noBody, "{}",
         [&] { return isTrue(updateCommanMsg(u"Market closed"_qs)); },
         [&] { return failText(updateCommanMsg(u"Market closed"_qs)); }, client},
        {"updateUserMsg", "PUT", path("/user_message/", "/17/Hi"), noBody, "{}",
         [&] { return isTrue(updateUserMsg(17, u"Hi"_qs)); },
         [&] { return failText(updateUserMsg(17, u"Hi"_qs)); }, client},
        {"updateTradeLocation", "PUT", path("/location/", "/17/1"), noBody, "{}",
         [&] { return isTrue(updateTradeLocation(17, 1)); },
         [&] { return failText(updateTradeLocation(17, 1)); }, client},
        {"updateAutoTrade", "POST", path("/auto_trade/"), R"({"loginId":"RK17"})", "{}",
         [&] { return isTrue(updateAutoTrade({{"loginId", "RK17"}})); },
         [&] { return runTask(updateAutoTrade({{"loginId", "RK17"}})) ? u"true"_qs : QString(); }, QString()},
    };
    // Notices a lost row; the number has to be changed along with the table.
    QCOMPARE(cases.size(), 25);

    for (const Case &c : cases) {
        const QByteArray name = c.name;
        m_server->clearRequests();
        m_server->setReply({.status = 200, .body = c.successBody});
        // Must run before the record is read. The count that follows also shows that an operation
        // sends exactly one request, with no retry or preliminary call.
        QVERIFY2(c.succeeds(), name);
        QCOMPARE(m_server->requests().size(), 1);
        const auto &seen = m_server->requests()[0];
        // All the operations share one test function, so QVERIFY2 is used to put the operation's
        // name into the message.
        QVERIFY2(seen.method == c.method, name + " sent " + seen.method);
        QVERIFY2(seen.rawPath == c.rawPath, name + " sent " + seen.rawPath);
        QVERIFY2(seen.body == c.body, name + " sent " + seen.body);
        const bool plainGet = c.failure == u"Failed to Load API"_qs;
        // A plain GET must carry no content type at all, while the others name JSON even when
        // their body is empty.
        QVERIFY2(seen.header("Content-Type") == (plainGet ? std::nullopt : std::optional(json)), name);
        // The cookie may go out with updateAutoTrade and with nothing else, so the check works in
        // both directions.
        QVERIFY2(seen.header("Cookie").has_value() == (name == "updateAutoTrade"), name);

        // The record is not cleared for this second run, because only the outcome and the output
        // are looked at from here on.
        m_server->setReply({.status = 500, .body = "{}"});
        ConsoleCapture console;
        const QString failure = c.fails();
        const QByteArray printed = console.finish();
        QVERIFY2(failure == c.failure, name + " ended with " + failure.toUtf8());
        // Silence is required of the plain GETs and output of all the others, including
        // updateAutoTrade, whose failure would otherwise show only as false.
        QVERIFY2(printed.isEmpty() == plainGet, name + " printed " + printed);
        QVERIFY2(!printed.contains(kToken.toLatin1()), name);
    }
}

// Runs the tests under a QCoreApplication, which gives the network code its event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestApiServices)
#include "tst_api_services.moc"
