/*
 * Drives one trade report page with simulated mouse clicks against a local HTTPS server, then
 * checks which requests arrive and what the widgets show. Every test row gets a new provider and
 * the same three-trade answer. Most tests first let the start-up fetch finish and empty the
 * server's request list, so later counts cover just what the test itself sets off. The clock is
 * fixed once for the whole run, because the expected dates depend on it. A test that expects no
 * fetch checks both that nothing is waiting and that nothing has arrived.
 */
#include "Requests.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TradeFixtures.h"
#include "providers/TradeBookProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "screens/TradeReport/TradeReportScreen.h"
#include "services/async/Clock.h"
#include "widgets/charts/BalanceCurve.h"
#include "widgets/charts/ChartLoader.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/ChipRow.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/controls/DateRangeFields.h"
#include "screens/TradeReport/MoreStatisticsPanel.h"
#include "widgets/cards/TradeListModel.h"
#include "screens/TradeReport/TradeSummary.h"
#include "widgets/charts/TradeTrendChart.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>

using namespace TradeFixtures;

namespace {

// This day is the "today" of every test: the fields show it as 15-03-2025, the request bodies
// carry it as 2025-03-15.
const QDateTime kNow(QDate(2025, 3, 15), QTime(10, 0));
// One gain, one loss and one trade without P&L. Many expected figures below rest on these three
// values, among them the total of 300.00, the drawdown of 200.00 and the chart range.
const QList<QByteArray> kReport = {record("A", "500"), record("B", "-200"), record("C", "null")};

// Cuts the value out of the raw JSON text instead of parsing it, so it relies on compact output
// with no space after the colon.
QByteArray reportTypeOf(const TestHttpsServer::Request &request)
{
    const int at = request.body.indexOf("\"reportType\":\"");
    // Without the key the result is empty, which then fails the caller's comparison.
    if (at < 0)
        return {};
    // 14 is the length of the searched text, quotes and colon included, so the rest starts at the
    // first character of the value.
    const QByteArray rest = request.body.mid(at + 14);
    return rest.left(rest.indexOf('"'));
}

// The file an address of this process belongs to.
QString fileOf(const void *address)
{
    Dl_info info{};
    // dladdr() returns 0 when no loaded file holds the address. The result is then an empty
    // string, which fails the caller's check of the file name.
    return dladdr(address, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
}

} // namespace

// TRADE REPORT against a real local HTTPS back end: what the page fetches
// and when, what each chip and view shows, the date rule on the page.
class TestTradeReportPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest finds these three by name: initTestCase() runs once, init() and cleanup() run around
    // every data row, so no row sees the page or provider of the row before.
    void initTestCase();
    void init();
    void cleanup();
    // A slot ending in _data fills the table for the slot of the same name without the ending;
    // renaming one means renaming both.
    void opensOnTodayAndFetchesTheSelectedChip_data();
    void opensOnTodayAndFetchesTheSelectedChip();
    void reportShowsTilesBalancesAndSummary();
    void kindWaitsForSearchAndViewsNeedNoRequest();
    void dateRuleAndDayCount_data();
    void dateRuleAndDayCount();
    void equityAndChipsWithoutReport();
    void emptyAndFailedAnswers();
    void trendChartZoomAndTooltip();
    void chartsAreTheModulesOneCopy();
    void withoutTheChartModuleTheViewsSayWhy();

private:
    // Returns without waiting for any fetch, for tests that look at the page or its first request
    // themselves.
    TradeReportScreen *openPage();
    // Opens the page and waits for its start-up fetch.
    void openAndLoad();
    void click(const QString &objectName);
    void tapChip(const QString &value);
    void pressSearch() { QTest::mouseClick(m_page->searchButton(), Qt::LeftButton); }
    // Passes at once if nothing is loading at that moment. Where a certain request matters, wait
    // first until it has reached the server.
    void waitForLoad() { QTRY_VERIFY(!m_book->isLoading() && !m_book->fetches().busy()); }

    TestHttpsServer m_server;
    // Stands in for the user's answers to dialogs. The provider and the page are both given this
    // one object, so init() assigns a new value to it and its address stays the same.
    ScriptedPrompts m_prompts;
    std::unique_ptr<TradeBookProvider> m_book;
    // Turns null when the page is deleted, so cleanup() can delete it whether or not a test opened
    // one.
    QPointer<TradeReportScreen> m_page;
};

void TestTradeReportPage::initTestCase()
{
    // Both settings must be in place before the first page opens: the page fetches over HTTPS on
    // opening and takes its dates from the clock.
    m_server.trustInThisProcess();
    Clock::setFixed(kNow);
}

void TestTradeReportPage::init()
{
    // Served anew each time, because a test may have left another reply on the server.
    serve(m_server, kReport);
    m_prompts = ScriptedPrompts();
    m_book = std::make_unique<TradeBookProvider>(&m_prompts);
}

void TestTradeReportPage::cleanup()
{
    // The page goes before the provider, since it was built on a reference to it.
    delete m_page;
    m_book.reset();
    // Undoes the source set by the test of the missing module. It stands here because cleanup()
    // also runs after a check has failed half way.
    ChartLoader::setSource({});
}

TradeReportScreen *TestTradeReportPage::openPage()
{
    // The page has no parent, so nothing but cleanup() deletes it.
    m_page = new TradeReportScreen(*m_book, m_prompts);
    m_page->resize(1100, 800);
    m_page->show();
    // A window that does not show up in time gives a warning and no failure; the test's own checks
    // then decide.
    if (!QTest::qWaitForWindowExposed(m_page))
        qWarning("the page was not exposed");
    return m_page;
}

void TestTradeReportPage::openAndLoad()
{
    openPage();
    // The request has to arrive before the wait for the load, which could otherwise pass before
    // the fetch had begun.
    QTRY_COMPARE(m_server.requests().size(), 1);
    waitForLoad();
    // From here on a count of 0 means that the test's own steps sent nothing.
    m_server.clearRequests();
}

void TestTradeReportPage::click(const QString &objectName)
{
    auto *button = m_page->findChild<QAbstractButton *>(objectName);
    // A missing button fails here with its name, and the early return keeps the click from using a
    // null pointer.
    QVERIFY2(button, qPrintable(objectName));
    // Clicks 8 pixels from the left edge. A radio button reacts on its indicator and text, so the
    // centre of one stretched wide could miss both.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Sends just the click. Some chips fetch and others do not, so any waiting is left to the caller.
void TestTradeReportPage::tapChip(const QString &value)
{
    QTest::mouseClick(m_page->chips()->chip(value), Qt::LeftButton);
}

// Each row names the chip the provider holds before the page exists and the one path that must be
// requested for it.
void TestTradeReportPage::opensOnTodayAndFetchesTheSelectedChip_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QByteArray>("path"); // empty: nothing is fetched
    QTest::newRow("first visit: BANKNIFTY") << "BANKNIFTY" << reportPath("/trendReport/");
    // A return with NIFTY kept fetches NIFTY, not BANKNIFTY into the NIFTY view.
    QTest::newRow("back on NIFTY") << "NIFTY" << reportPath("/getNiftyFiftyTradeData/");
    QTest::newRow("back on EQUITY") << "EQUITY" << reportPath("/getEquityTrade/");
    QTest::newRow("back on a chip without report") << "MID-CAP" << QByteArray();
}

// Leaves the provider as an earlier visit would, then opens the page. It calls openPage()
// directly, since openAndLoad() waits for a request that one row never sends and clears the list
// the other rows inspect.
void TestTradeReportPage::opensOnTodayAndFetchesTheSelectedChip()
{
    QFETCH(QString, selected);
    QFETCH(QByteArray, path);
    m_book->updateSelectedSecrionType(selected);
    // A range left from an earlier visit goes back to today.
    m_book->updateDate(QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 20), QTime(0, 0)));
    openPage();

    QCOMPARE(m_page->chips()->selectedValue(), selected);
    QCOMPARE(m_page->dateFields()->fromField()->text(), "15-03-2025");
    QCOMPARE(m_page->dateFields()->toField()->text(), "15-03-2025");
    // Both ends count, so a range from today to today is one day.
    QCOMPARE(m_page->selectedDays(), 1);
    if (path.isEmpty()) {
        // A count of 0 alone might just be taken too early, so pending requests are ruled out
        // first.
        QVERIFY(Requests::noneWaiting());
        QCOMPARE(m_server.requests().size(), 0);
        QCOMPARE(m_page->shownContent(), "none");
        return;
    }
    QTRY_COMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().rawPath, path);
    // Matching both dates as one piece of text also pins their order and the year-first format,
    // which differs from the day-first format in the fields.
    QVERIFY(m_server.requests().first().body.contains(R"("fromDate":"2025-03-15","toDate":"2025-03-15")"));
    // No kind has been clicked, so an index chip sends the starting one. The EQUITY row is left
    // out of this check.
    if (selected != u"EQUITY")
        QCOMPARE(reportTypeOf(m_server.requests().first()), "fixmargin");
    waitForLoad();
    // Polled, so the view may change a moment after the load has ended.
    QTRY_COMPARE(m_page->shownContent(), "report");
}

void TestTradeReportPage::reportShowsTilesBalancesAndSummary()
{
    openAndLoad();
    TradeListModel *model = m_page->listModel();
    QCOMPARE(model->rowCount(), 3);
    QList<double> balances;
    // Each balance is the one before plus the row's P&L: 100000 + 500 = 100500, then 100500 - 200
    // = 100300. The null P&L of the third row leaves it there.
    for (int row = 0; row < 3; ++row)
        balances << model->index(row).data(TradeListModel::BalanceRole).toDouble();
    QCOMPARE(balances, QList<double>({100500, 100300, 100300}));
    // The list's scroll bar is always there.
    QCOMPARE(m_page->listView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QCOMPARE(m_page->totalsCard()->totalPL()->text(), "300.00 ₹");
    QCOMPARE(ThemeManager::colourOf(m_page->totalsCard()->totalPL()), ColorManager::green());
    QVERIFY(m_page->summary()->isVisible());
    // The trade without P&L counts as won, which gives 2 of 3 = 66.67 %.
    QCOMPARE(m_page->summary()->rows().at(0), QStringList({"No of Trades", "3", "Win Rate", "66.67 %"}));
    QVERIFY(m_page->moreStatistics()->isVisible());
    QCOMPARE(m_page->moreStatistics()->figures().at(0).second, "2.50"); // profit factor 500 / 200
    QCOMPARE(m_page->moreStatistics()->dayTable()->rowCount(), 1);
}

// A click on a kind changes the provider at once but leaves the loaded report alone; the new kind
// goes out with the next search. Switching views sends nothing at all.
void TestTradeReportPage::kindWaitsForSearchAndViewsNeedNoRequest()
{
    openAndLoad();
    click(QStringLiteral("kind_fixlot"));
    QCOMPARE(m_book->reportType(), "fixlot");
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 0);
    QCOMPARE(m_page->shownContent(), "report");
    QCOMPARE(m_page->listModel()->rowCount(), 3);

    // "Trend" and "Curve" draw the report already loaded.
    click(QStringLiteral("view_trend"));
    QCOMPARE(m_page->shownContent(), "trend");
    // The totals belong to the list view. They hide with it and must return when "Report" is
    // chosen again.
    QVERIFY(!m_page->totalsCard()->isVisible());
    QCOMPARE(m_page->trendChart()->graphCount(), 0); // columns are bars, not graphs
    click(QStringLiteral("view_curve"));
    QCOMPARE(m_page->shownContent(), "curve");
    // The fall runs from 100500 after the first trade to 100300 after the second.
    QVERIFY(m_page->balanceCurve()->caption().startsWith("Max drawdown: ₹ 200.00"));
    // Three trades: the axis counts them in whole numbers.
    QCPAxis *tradeAxis = m_page->balanceCurve()->xAxis;
    QVector<double> ticks;
    QVector<QString> labels;
    // Asks the ticker directly for the ticks of the visible range, so the check does not depend on
    // when the chart was last drawn.
    tradeAxis->ticker()->generate(tradeAxis->range(), QLocale::c(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
    // Keeps the loop below from passing on an empty list without having compared anything.
    QVERIFY(ticks.size() >= 2);
    for (double tick : std::as_const(ticks))
        QCOMPARE(tick, std::round(tick));
    click(QStringLiteral("view_report"));
    QCOMPARE(m_page->shownContent(), "report");
    QVERIFY(m_page->totalsCard()->isVisible());
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 0);

    // The next search carries the new kind.
    pressSearch();
    QTRY_COMPARE(m_server.requests().size(), 1);
    QCOMPARE(reportTypeOf(m_server.requests().first()), "fixlot");
    // Lets the answer come in before cleanup() deletes the page and the provider.
    waitForLoad();
}

void TestTradeReportPage::dateRuleAndDayCount_data()
{
    QTest::addColumn<QList<std::optional<QDate>>>("fromThenTo"); // picks; nullopt: no pick of that end
    QTest::addColumn<QString>("toField");
    QTest::addColumn<int>("days");
    QTest::addColumn<QByteArray>("range");

    using Picks = QList<std::optional<QDate>>;
    QTest::newRow("1 to 3 March") << Picks{QDate(2025, 3, 1), QDate(2025, 3, 3)} << "03-03-2025" << 3
                                  << QByteArray(R"("fromDate":"2025-03-01","toDate":"2025-03-03")");
    // To before From is sent as it is.
    QTest::newRow("3 March to 2 March") << Picks{QDate(2025, 3, 3), QDate(2025, 3, 2)} << "02-03-2025" << 0
                                        << QByteArray(R"("fromDate":"2025-03-03","toDate":"2025-03-02")");
    // From 40 days before To pulls To in to From + 29 days; the field shows it.
    QTest::newRow("From 40 days before To") << Picks{QDate(2025, 2, 3), std::nullopt} << "04-03-2025" << 30
                                            << QByteArray(R"("fromDate":"2025-02-03","toDate":"2025-03-04")");
}

// Picks the dates by clicking the fields, then searches. The text of the To field is checked
// before the search, the day count after the load, because they change at those different times.
void TestTradeReportPage::dateRuleAndDayCount()
{
    QFETCH(QList<std::optional<QDate>>, fromThenTo);
    openAndLoad();
    // The answer must be queued before the click that opens the picker.
    m_prompts.dateAnswers.enqueue(fromThenTo.at(0));
    QTest::mouseClick(m_page->dateFields()->fromField()->editor(), Qt::LeftButton);
    if (fromThenTo.at(1)) {
        m_prompts.dateAnswers.enqueue(fromThenTo.at(1));
        QTest::mouseClick(m_page->dateFields()->toField()->editor(), Qt::LeftButton);
        // The To picker stops at From + 29 days and offers days before From.
        QCOMPARE(m_prompts.datePicks.last().last, fromThenTo.at(0)->addDays(29));
        // The newest recorded pick is the one for To, since From was asked first. For a From of 1
        // March its last day is 30 March.
        QCOMPARE(m_prompts.datePicks.last().first, QDate(2000, 1, 1));
    }
    // Once the queue is empty the picker has taken every answer; reading the field earlier could
    // show the old date.
    QTRY_VERIFY(m_prompts.dateAnswers.isEmpty());
    QTEST(m_page->dateFields()->toField()->text(), "toField");
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 0); // picking does not fetch

    pressSearch();
    QTRY_COMPARE(m_server.requests().size(), 1);
    QFETCH(QByteArray, range);
    QVERIFY2(m_server.requests().first().body.contains(range), m_server.requests().first().body.constData());
    waitForLoad();
    QTEST(m_page->selectedDays(), "days"); // the days of the report that came
}

void TestTradeReportPage::equityAndChipsWithoutReport()
{
    openAndLoad();
    // Set on the provider directly. EQUITY must ignore this choice without losing it: it shows
    // again when the test returns to BANKNIFTY.
    m_book->updateReportView(QStringLiteral("trend"));
    tapChip(QStringLiteral("EQUITY"));
    QTRY_COMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().rawPath, reportPath("/getEquityTrade/"));
    waitForLoad();
    // The list whatever view the indices use; totals without the panels; no radio buttons.
    QCOMPARE(m_page->shownContent(), "report");
    QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("radioRow"))->isVisible());
    QVERIFY(m_page->totalsCard()->isVisible());
    QVERIFY(!m_page->summary()->isVisible());
    QVERIFY(!m_page->moreStatistics()->isVisible());

    // Drops the EQUITY request, so the count after the three chips starts from 0.
    m_server.clearRequests();
    for (const QString &chip : {QStringLiteral("NIFTY-FIN"), QStringLiteral("MID-CAP"), QStringLiteral("STOCK")}) {
        tapChip(chip);
        QCOMPARE(m_page->shownContent(), "none");
        QVERIFY(m_page->findChild<QLabel *>(QStringLiteral("noDataAvailable"))->isVisible());
    }
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 0);
    // Back on BANKNIFTY: fetched again, with the dates shown; the trend as chosen.
    tapChip(QStringLiteral("BANKNIFTY"));
    QTRY_COMPARE(m_server.requests().size(), 1);
    QVERIFY(m_server.requests().first().body.contains(R"("fromDate":"2025-03-15")"));
    waitForLoad();
    QCOMPARE(m_page->shownContent(), "trend");
}

void TestTradeReportPage::emptyAndFailedAnswers()
{
    openAndLoad();
    // Search with an empty date field asks for the dates and sends nothing.
    m_page->dateFields()->fromField()->setText({});
    pressSearch();
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, "Please select Date");
    // Puts the range back into the emptied field; otherwise the next search would end in the same
    // notice.
    m_page->dateFields()->showRange();

    // An answer without trades is still a report: the content is "empty", not "none", and the
    // totals show zeros.
    m_server.setReply({.status = 200, .body = body({})});
    pressSearch();
    QTRY_COMPARE(m_server.requests().size(), 1);
    waitForLoad();
    QCOMPARE(m_page->shownContent(), "empty");
    QCOMPARE(m_page->totalsCard()->totalPL()->text(), "0.00 ₹");
    QCOMPARE(m_page->summary()->rows().at(0), QStringList({"No of Trades", "0", "Win Rate", "0.00 %"}));

    // A failure stops the loading, says why and keeps what was shown, labelled with its own range.
    m_server.setReply({.status = 200, .body = body(kReport)});
    // Loads the three trades again, so the failure that follows has something to keep.
    pressSearch();
    waitForLoad();
    m_server.setReply({.status = 500, .body = "{}"});
    pressSearch();
    // Waits for the failure itself, since the end of loading alone looks the same after a success.
    QTRY_VERIFY(m_book->fetches().failure());
    waitForLoad();
    auto *status = m_page->findChild<LoadStatusView *>();
    QCOMPARE(status->state(), u"stale"_qs);
    QVERIFY(status->text().contains(u"failed: The back end answered HTTP 500 Internal Server Error"));
    QCOMPARE(m_page->shownContent(), "report");
    QCOMPARE(m_page->listModel()->rowCount(), 3);
}

void TestTradeReportPage::trendChartZoomAndTooltip()
{
    openAndLoad();
    click(QStringLiteral("view_trend"));
    TradeTrendChart *chart = m_page->trendChart();
    const QCPRange full = chart->xAxis->range();
    // The columns stand at 1, 2 and 3, and the range adds half a column on each side.
    QCOMPARE(full.lower, 0.5);
    QCOMPARE(full.upper, 3.5);

    // Zooming in stops at 1 % of the whole range; zooming out at the whole range.
    const QPointF middle = chart->axisRect()->rect().center();
    // Without a limit, twenty halvings would shrink the range from 3 to about 0.000003. The stop
    // at 1 % holds it at 0.03.
    for (int i = 0; i < 20; ++i)
        chart->zoomAbout(middle, 0.5);
    QCOMPARE(chart->xAxis->range().size(), full.size() * TradeTrendChart::kMinimumZoom);
    // Starting from 0.03, tripling passes the full width of 3 at the fifth step, so the remaining
    // steps all press against the upper limit.
    for (int i = 0; i < 20; ++i)
        chart->zoomAbout(middle, 3.0);
    QCOMPARE(chart->xAxis->range().size(), full.size());

    // A click on the second column (a loss) shows its card.
    chart->replot();
    // The second column hangs from 0 down to -200, so -100 is half way along it. The replot before
    // this brings the pixel positions in line with the restored range.
    const QPoint column(int(chart->xAxis->coordToPixel(2)), int(chart->yAxis->coordToPixel(-100)));
    // Columns count from 1 and trades from 0, so column 2 is trade 1.
    QCOMPARE(chart->tradeAt(column), 1);
    QTest::mouseClick(chart, Qt::LeftButton, {}, column);
    QVERIFY(chart->tooltipCard()->isVisible());
    QCOMPARE(chart->tooltipCard()->text(), "Date : 14-03-2025\nPoints Gain : -200.00\nP&L : -200.00");
    QCOMPARE(ThemeManager::colourOf(chart->tooltipCard()).name(QColor::HexArgb), "#ffc91003");
    // The card hides by itself after kTooltipMs; the 2 extra seconds are slack for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!chart->tooltipCard()->isVisible(), TradeTrendChart::kTooltipMs + 2000);
}

// The page makes its charts through the module it loads; this test links that
// same file, so the chart classes it calls are the page's: one copy of each.
void TestTradeReportPage::chartsAreTheModulesOneCopy()
{
    openAndLoad();
    QVERIFY(m_page->trendChart() && m_page->balanceCurve());
    // findChild() matches by meta-object, so it would not find the page's chart if the test had a
    // second copy of the class.
    QCOMPARE(m_page->findChild<TradeTrendChart *>(), m_page->trendChart());
    QCOMPARE(m_page->findChild<BalanceCurve *>(), m_page->balanceCurve());
    QCOMPARE(m_page->trendChart()->metaObject(), &TradeTrendChart::staticMetaObject);
    // The meta-object's address must lie in the module's file, which shows that the class was not
    // built into the test program as well.
    QVERIFY2(fileOf(&TradeTrendChart::staticMetaObject).endsWith(u"/modules/kavro_charts.so"),
             qPrintable(fileOf(&TradeTrendChart::staticMetaObject)));
}

// A module without its entry point: both views say so, nothing is drawn.
void TestTradeReportPage::withoutTheChartModuleTheViewsSayWhy()
{
    // Must come before the page opens, so that its charts are looked for under the wrong entry
    // point.
    ChartLoader::setSource({QStringLiteral("kavro_charts"), "kavroNoCharts"});
    openAndLoad();
    QVERIFY(!m_page->trendChart() && !m_page->balanceCurve());
    for (const QString &view : {u"view_trend"_qs, u"view_curve"_qs}) {
        click(view);
        // A label takes the chart's place in the stack. The cast gives null for any other widget,
        // and the next check catches that before the text is read.
        const auto *said = qobject_cast<QLabel *>(m_page->findChild<QStackedWidget *>(u"reportContent"_qs)->currentWidget());
        QVERIFY2(said && said->isVisible(), qPrintable(view));
        QVERIFY2(said->text().startsWith(u"The chart cannot be shown. The module kavro_charts could not be loaded:"),
                 qPrintable(said->text()));
        // The reason must name the entry point that was asked for, so a failure of another kind
        // does not pass.
        QVERIFY2(said->text().contains(u"has no entry point kavroNoCharts"), qPrintable(said->text()));
    }
}

// The page needs a full QApplication, which this macro creates. The .moc include is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTradeReportPage)
#include "tst_tradereportpage.moc"
