#include "Requests.h"
#include "ApiFailure.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TradeFixtures.h"
#include "providers/TradeBookProvider.h"
#include "services/async/Clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace TradeFixtures;

namespace {

const QDateTime kNow(QDate(2025, 3, 15), QTime(10, 0));

} // namespace

// The trade-book state against a real local HTTPS back end: what each
// report fetch sends, and what overlapping and failed fetches leave.
class TestTradeBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void requestBodies_data();
    void requestBodies();
    void answerBecomesTheReport();
    void newestFetchWins();
    void failedFetchEndsLoadingKeepsReportAndSaysSo();
    void sectionsWithoutReportSendNothing();
    void radioChoicesStoreWithoutFetching();

private:
    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TradeBookProvider> m_book;
};

void TestTradeBook::initTestCase()
{
    m_server.trustInThisProcess();
    Clock::setFixed(kNow);
}

void TestTradeBook::init()
{
    serve(m_server, {record("BANKNIFTY 48200 CE", "500")});
    m_prompts = ScriptedPrompts();
    m_book = std::make_unique<TradeBookProvider>(&m_prompts);
}

void TestTradeBook::requestBodies_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("reportType");
    QTest::addColumn<bool>("withRange");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    const QByteArray range = R"("fromDate":"2025-03-01","toDate":"2025-03-03")";
    QTest::newRow("BANKNIFTY, fixed margin") << "BANKNIFTY" << "fixmargin" << true << reportPath("/trendReport/")
                                             << R"({"userId":"1",)" + range + R"(,"reportType":"fixmargin"})";
    QTest::newRow("BANKNIFTY, fixed lot") << "BANKNIFTY" << "fixlot" << true << reportPath("/trendReport/")
                                          << R"({"userId":"1",)" + range + R"(,"reportType":"fixlot"})";
    QTest::newRow("NIFTY, cumulative") << "NIFTY" << "cumilative" << true << reportPath("/getNiftyFiftyTradeData/")
                                       << R"({"userId":"1",)" + range + R"(,"reportType":"cumilative"})";
    QTest::newRow("EQUITY has no report kind") << "EQUITY" << "fixlot" << true << reportPath("/getEquityTrade/")
                                               << R"({"userId":"1",)" + range + "}";
    // An unset range is sent as today.
    QTest::newRow("no range yet: now") << "BANKNIFTY" << "fixmargin" << false << reportPath("/trendReport/")
                                       << QByteArray(R"({"userId":"1","fromDate":"2025-03-15","toDate":"2025-03-15",)"
                                                     R"("reportType":"fixmargin"})");
}

void TestTradeBook::requestBodies()
{
    QFETCH(QString, section);
    QFETCH(QString, reportType);
    QFETCH(bool, withRange);
    m_book->updateReportType(reportType);
    if (withRange)
        m_book->updateDate(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 3), QTime(23, 59)));

    runTask(m_book->fetchSection(section));

    QCOMPARE(m_server.requests().size(), 1);
    const TestHttpsServer::Request &sent = m_server.requests().first();
    QCOMPARE(sent.method, "GET");
    QTEST(sent.rawPath, "path");
    QCOMPARE(sent.header("Content-Type"), std::optional<QByteArray>("application/json"));
    QTEST(sent.body, "body");
}

void TestTradeBook::answerBecomesTheReport()
{
    m_server.setReply({.status = 200, .body = body({record("A", "500"), record("B", "-200"), record("C", "null")})});
    QVERIFY(m_book->isLoading()); // from the start until the first fetch ends
    QSignalSpy changed(m_book.get(), &TradeBookProvider::changed);

    runTask(m_book->getTradeHistoryModelList());

    QCOMPARE(instruments(m_book->tradeHistoryList()), QList<QString>({"A", "B", "C"}));
    QCOMPARE(m_book->runningBalances(), QList<double>({100500, 100300, 100300}));
    QVERIFY(!m_book->isLoading());
    QVERIFY(changed.count() >= 2); // the report, then the end of loading

    // An empty answer (another 2xx) is an empty report.
    m_server.setReply({.status = 201, .body = body({record("D", "1")})});
    runTask(m_book->getTradeHistoryModelList());
    QVERIFY(m_book->tradeHistoryList().isEmpty());
    QVERIFY(m_book->runningBalances().isEmpty());
}

void TestTradeBook::newestFetchWins()
{
    m_server.setReply({.status = 200, .body = body({record("OLD", "1")}), .held = true});
    auto older = m_book->getTradeHistoryModelList();
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_server.setReply({.status = 200, .body = body({record("NEW", "2")}), .held = true});
    auto newer = m_book->getNifty50TradeHistoryList();
    QTRY_COMPARE(m_server.heldCount(), 2);

    m_server.releaseHeld(1); // the newer answer comes first
    runTask(std::move(newer));
    QCOMPARE(instruments(m_book->tradeHistoryList()), QList<QString>({"NEW"}));
    QVERIFY(!m_book->isLoading());
    m_server.releaseHeld(0); // the older one is dropped
    runTask(std::move(older));
    QCOMPARE(instruments(m_book->tradeHistoryList()), QList<QString>({"NEW"}));
    QVERIFY(!m_book->isLoading());
}

void TestTradeBook::failedFetchEndsLoadingKeepsReportAndSaysSo()
{
    runTask(m_book->getTradeHistoryModelList());
    m_server.setReply({.status = 500, .body = "{}"});

    QCOMPARE(failureOf(m_book->getEquityTradeHistoryList()), "Failed to load API");

    // The progress indicator stops instead of turning until another fetch ends.
    QVERIFY(!m_book->isLoading());
    QCOMPARE(instruments(m_book->tradeHistoryList()), QList<QString>({"BANKNIFTY 48200 CE"}));
    QVERIFY(m_prompts.notices.isEmpty()); // the page tells, from the fetches
    QVERIFY(m_book->fetches().failure()->query.startsWith(u"EQUITY from "));
    QCOMPARE(m_book->fetches().failure()->reason.text,
             u"The back end answered HTTP 500 Internal Server Error"_qs);
    QVERIFY(m_book->fetches().query().startsWith(u"BANKNIFTY from ")); // what the list still shows
}

void TestTradeBook::sectionsWithoutReportSendNothing()
{
    for (const QString &section : {QStringLiteral("NIFTY-FIN"), QStringLiteral("MID-CAP"), QStringLiteral("STOCK")}) {
        QVERIFY(!TradeBookProvider::hasReport(section));
        runTask(m_book->fetchSection(section));
    }
    QCOMPARE(m_server.requests().size(), 0);
}

void TestTradeBook::radioChoicesStoreWithoutFetching()
{
    QSignalSpy changed(m_book.get(), &TradeBookProvider::changed);
    m_book->updateReportType(QStringLiteral("fixlot"));
    m_book->updateReportView(QStringLiteral("trend"));
    m_book->updateSelectedSecrionType(QStringLiteral("NIFTY"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(m_book->reportType(), "fixlot");
    QCOMPARE(m_book->reportView(), "trend");
    QCOMPARE(m_book->selectedSectionType(), "NIFTY");
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 0);
    // updateIsLoading notifies only on a change.
    changed.clear();
    m_book->updateIsLoading(true);
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestTradeBook)
#include "tst_tradebook.moc"
