/*
 * Operates the tracker page with clicks, keys and scripted picker answers, while a local HTTPS
 * server plays the back end. A test opens the page on a fresh TradeProvider, acts on its controls,
 * then compares the widgets, the provider's state and the requests the server received. The
 * provider holds the window and the selection, so it has to outlive the page. Replies and answers
 * must be in place before the action that uses them, and results that arrive through the event
 * loop are awaited with the QTRY macros. Two tests use a PriceChart alone, without page or server.
 */
#include "Requests.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TradeFixtures.h"
#include "NoPrinter.h"
#include "providers/TradeProvider.h"
#include "screens/PriceTracker/PriceTrackerScreen.h"
#include "services/async/Clock.h"
#include "services/reports/ReportsFolder.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/charts/PriceChart.h"
#include "widgets/controls/ProgressRing.h"
#include "widgets/cards/DayTradeListModel.h"
#include "widgets/cards/TreadDetailTile.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace TradeFixtures;

namespace {

// "Now" in every test: 5 January 2024, 15:00 local time.
const QDateTime kNow(QDate(2024, 1, 5), QTime(15, 0));

// Builds the body expected for a window, with the instrument fixed to the one these tests load
// prices for.
QByteArray priceBody(const char *from, const char *to)
{
    return QByteArray::fromStdString(
        Json{{"instrument", "BANKNIFTY 48000 CE"}, {"fromDate", from}, {"toDate", to}}.dump());
}

// Parses and writes the JSON again, so that spacing in the sent body does not decide a comparison.
QByteArray compact(const QByteArray &json)
{
    return QByteArray::fromStdString(Json::parse(json.toStdString()).dump());
}

} // namespace

// LTP TRACKER as an operator uses it, against a real local HTTPS back end.
class TestPriceTrackerPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init and cleanup around each test function and also around each data row, so
    // the rows of generateRule do not see each other's page or requests.
    void init();
    void cleanup();
    void startLoadsTodayAndCounts();
    void generateRule_data();
    void generateRule();
    void tileTapFillsTheWindowAndGenerateDrawsIt();
    void tileTapOnAnOpenTradeKeepsTheToField();
    void amberDotStaysOnItsPositionWhenAnotherDayLoads();
    void emptyAnswerShowsAnEmptyChart();
    void chartZoomStopsAtOnePercentAndTooltipGoes();
    void chartShowsTheWholeWindow_data();
    void chartShowsTheWholeWindow();
    void returningShowsTheKeptWindow();
    void excelBoxWritesTheShownDay();

private:
    void openPage();
    QList<QByteArray> priceBodies() const;
    QColor dotColour(int row);

    QTemporaryDir m_home;
    // Shared by the tests, which is why init puts its replies and its list of requests back.
    TestHttpsServer m_server;
    // The provider keeps a pointer to this object, so init resets it by assignment and its address
    // stays the same.
    ScriptedPrompts m_prompts;
    NoPrinter m_printer;
    // Declared before the page and made anew in init. The page is built on a reference to it.
    std::unique_ptr<TradeProvider> m_provider;
    // Turns null when the page is deleted, so cleanup can delete it even if a test has already
    // done so or never opened one.
    QPointer<PriceTrackerScreen> m_page;
};

// HOME is moved before anything asks for the reports folder, and the server's certificate is
// trusted before the first request.
void TestPriceTrackerPage::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    m_server.trustInThisProcess();
    Clock::setFixed(kNow);
}

void TestPriceTrackerPage::init()
{
    m_prompts = ScriptedPrompts();
    // The general reply is an error, so a request no test has prepared for does not pass for a
    // success.
    m_server.setReply({.status = 404});
    serveTrades(m_server, "2024-01-05", dayOfTrades());
    // Request counts in the tests start from zero.
    m_server.clearRequests();
    m_provider = std::make_unique<TradeProvider>(&m_prompts);
}

// The page goes first because it refers to the provider.
void TestPriceTrackerPage::cleanup()
{
    delete m_page;
    m_provider.reset();
}

// Opens the page and returns once today's trades are in the list. A failing check leaves only this
// helper, not the test that called it, so the test then goes on with a page that is not ready.
void TestPriceTrackerPage::openPage()
{
    m_page = new PriceTrackerScreen(*m_provider, m_prompts, m_printer);
    m_page->resize(1200, 900);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    // The day's instruments come back with its trades (every day served here has some).
    QTRY_VERIFY(!m_provider->instrumentList().isEmpty());
    QCOMPARE(m_page->listModel()->rowCount(), m_provider->tradeList().size());
}

// Keeps the price requests only, so the day load made by openPage does not count.
QList<QByteArray> TestPriceTrackerPage::priceBodies() const
{
    QList<QByteArray> bodies;
    for (const QByteArray &body : bodiesSentTo(m_server, pricePath()))
        bodies.append(compact(body));
    return bodies;
}

// The colour at the centre of the dot of a row's tile.
QColor TestPriceTrackerPage::dotColour(int row)
{
    // visualRect is given in viewport coordinates, hence the grab of the viewport and not of the
    // whole view.
    CardListView *view = m_page->listView();
    const QRect card = TreadDetailTile::cardRect(view->visualRect(m_page->listModel()->index(row)));
    // Repeats the layout of the tile: 16 in from the right edge and 10 more to the centre, 8 down
    // and then a tenth of the inner height. For a card 116 high that is 8 + 100 / 10 = 18 below
    // its top. If the tile is laid out differently, this point has to move with it.
    const QPoint centre(card.right() - 16 - 10, card.top() + 8 + (card.height() - 16) / 10);
    return view->viewport()->grab().toImage().pixelColor(centre);
}

// Builds the page itself instead of using openPage, since openPage would wait past the state to be
// checked first: the count of 0 before any answer.
void TestPriceTrackerPage::startLoadsTodayAndCounts()
{
    m_page = new PriceTrackerScreen(*m_provider, m_prompts, m_printer);
    QCOMPARE(m_page->tradeCount()->text(), "No of Treads 0"); // until the day's trades arrive
    QCOMPARE(m_page->dateField()->text(), "2024-01-05");
    QCOMPARE(m_provider->selectedDate(), kNow);
    QTRY_COMPARE(m_page->tradeCount()->text(), "No of Treads 5");
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().constFirst().rawPath, dayPath("2024-01-05"));
    // Five trades give four entries: BANKNIFTY 48000 CE occurs twice, and the trade without an
    // instrument counts as an empty one.
    QCOMPARE(m_page->instrumentDropdown()->count(), 4);
    // No entry is chosen, which is what lets the combo box show its placeholder.
    QCOMPARE(m_page->instrumentDropdown()->currentIndex(), -1);
    QCOMPARE(m_page->instrumentDropdown()->placeholderText(), "Instrument");
    QVERIFY(m_page->fromField()->text().isEmpty() && m_page->toField()->text().isEmpty());
}

// The rows sit on both sides of the limit: 59 minutes pass and 60 do not. A window that runs
// backwards gives a negative length, which is below the limit too.
void TestPriceTrackerPage::generateRule_data()
{
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing is sent
    QTest::addColumn<bool>("errorDialog");
    QTest::newRow("10:00 to 10:59 accepted") << QTime(10, 0) << QTime(10, 59)
                                             << priceBody("2024-01-05 10:00:00", "2024-01-05 10:59:00") << false;
    QTest::newRow("10:00 to 11:00 refused") << QTime(10, 0) << QTime(11, 0) << QByteArray() << true;
    QTest::newRow("11:00 to 10:30 sent unchanged") << QTime(11, 0) << QTime(10, 30)
                                                   << priceBody("2024-01-05 11:00:00", "2024-01-05 10:30:00") << false;
    // An invalid QTime stands for a picker that gets no answer.
    QTest::newRow("no to time: nothing") << QTime(10, 0) << QTime() << QByteArray() << false;
}

void TestPriceTrackerPage::generateRule()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QByteArray, sent);
    QFETCH(bool, errorDialog);
    openPage();
    // Gives an accepted window something to load; the refused rows must leave it unused.
    servePrices(m_server, {price("10:00:00", 100)});
    m_provider->setSelectedInstrument(QStringLiteral("BANKNIFTY 48000 CE"));
    // Answers are taken in the order of the clicks below, so the from time has to be queued first.
    m_prompts.timeAnswers << from;
    if (to.isValid())
        m_prompts.timeAnswers << to;
    QTest::mouseClick(m_page->fromField()->editor(), Qt::LeftButton);
    QTest::mouseClick(m_page->toField()->editor(), Qt::LeftButton);
    // The picked time arrives through the event loop, so the first comparison waits for it.
    QTRY_COMPARE(m_page->fromField()->text(), from.toString("HH:mm"));
    QCOMPARE(m_page->toField()->text(), to.isValid() ? to.toString("HH:mm") : QString());

    QTest::mouseClick(m_page->findChild<QPushButton *>("generateButton"), Qt::LeftButton);
    if (!sent.isEmpty()) {
        QTRY_COMPARE(priceBodies(), QList<QByteArray>{sent});
        QTRY_VERIFY(m_page->chartCard()->isVisible());
    }
    QVERIFY(Requests::allAnswered()); // a request that should not be sent is in by now
    // Catches a second request as well as one that should not have been sent.
    QCOMPARE(priceBodies().size(), sent.isEmpty() ? 0 : 1);
    QCOMPARE(m_prompts.confirmations.size(), errorDialog ? 1 : 0);
    if (errorDialog) {
        const Question &dialog = m_prompts.confirmations.constFirst();
        QCOMPARE(dialog.title, "Error");
        QCOMPARE(dialog.text, "Please select a time duration of 1 hour.");
        QVERIFY(dialog.yes.isEmpty());
        QCOMPARE(dialog.no, "cancle");
        // A refused window must not leave the ring turning, as no answer would come to stop it.
        QVERIFY(!m_page->progress()->isVisible());
    }
}

void TestPriceTrackerPage::tileTapFillsTheWindowAndGenerateDrawsIt()
{
    openPage();
    // Without this the chart would be hidden anyway, and the check after the tap would prove
    // nothing.
    m_provider->updateIsVisible(true); // a chart shown before
    CardListView *view = m_page->listView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(m_page->listModel()->index(0)).center());
    QCOMPARE(m_page->fromField()->text(), "09:20");
    QCOMPARE(m_page->toField()->text(), "09:55");
    QCOMPARE(m_page->instrumentDropdown()->currentText(), "BANKNIFTY 48000 CE");
    QVERIFY(!m_page->chartCard()->isVisible());

    // The held reply keeps the load under way, so the state between the click and the answer can
    // be looked at.
    m_server.setReply(pricePath(), {.status = 200,
                                    .body = body({price("09:20:00", 120), price("09:21:00", 98.5),
                                                  price("09:22:00", 131), price("09:23:00", 110)}),
                                    .held = true});
    QTest::mouseClick(m_page->findChild<QPushButton *>("generateButton"), Qt::LeftButton);
    // Once the server holds the request, the click has been handled and the ring must be showing.
    QTRY_COMPARE(m_server.heldCount(), 1);
    QVERIFY(m_page->progress()->isVisible());
    QVERIFY(!m_page->chartCard()->isVisible());
    QCOMPARE(priceBodies(), QList<QByteArray>{priceBody("2024-01-05 09:20:00", "2024-01-05 09:55:00")});
    m_server.releaseHeld(0);
    QTRY_VERIFY(m_page->chartCard()->isVisible());
    QVERIFY(!m_page->progress()->isVisible());
    // The axis runs from 10 below the lowest price to 10 above the highest: 98.5 - 10 = 88.5 and
    // 131 + 10 = 141.
    QCOMPARE(m_page->chart()->yAxis->range().lower, 88.5);
    QCOMPARE(m_page->chart()->yAxis->range().upper, 141.0);
    QCOMPARE(m_page->chart()->graphCount(), 1);
    QCOMPARE(m_page->chart()->graph(0)->dataCount(), 4);
    QVERIFY(m_page->chart()->timeLabels().contains("09:20:00"));
}

// The first tap sets 09:20 to 09:55. The second takes a trade without an exit, so only the from
// time moves and the window ends up as 12:45 to 09:55.
void TestPriceTrackerPage::tileTapOnAnOpenTradeKeepsTheToField()
{
    openPage();
    m_page->takeTrade(0);
    // isHidden asks about the label's own state, so the answer does not depend on whether its
    // parents are on screen.
    QVERIFY(m_page->windowHint()->isHidden());
    m_page->takeTrade(3);
    QCOMPARE(m_page->fromField()->text(), "12:45");
    QCOMPARE(m_page->toField()->text(), "09:55");
    QCOMPARE(m_page->instrumentDropdown()->currentText(), "FINNIFTY 21000 CE");
    // The window of 12:45 to 09:55 cannot be drawn: the page says why.
    QCOMPARE(m_page->windowHint()->text(), "This trade is still open: pick the To Time to draw its window.");
    QVERIFY(!m_page->windowHint()->isHidden());
}

void TestPriceTrackerPage::amberDotStaysOnItsPositionWhenAnotherDayLoads()
{
    openPage();
    CardListView *view = m_page->listView();
    view->setFocus();
    // Moving the current index only places the cursor; the Return key is what selects the tile.
    view->setCurrentIndex(m_page->listModel()->index(2));
    QTest::keyClick(view, Qt::Key_Return); // the third tile, from the keyboard
    QCOMPARE(m_provider->selectedTradeIndex(), 2);
    // The new colour appears with a later repaint, so the pixel is read until it matches.
    QTRY_COMPARE(dotColour(2), TreadDetailTile::amber());
    QVERIFY(dotColour(0) != TreadDetailTile::amber());

    // Three trades, so that position 2 still exists on the other day.
    serveTrades(m_server, "2024-01-04", {trade(7, "2024-01-04T04:00:00Z", nullptr, "X"), trade(8, nullptr, nullptr, "Y"),
                                         trade(9, nullptr, nullptr, "Z")});
    m_prompts.dateAnswers.enqueue(QDate(2024, 1, 4));
    QTest::mouseClick(m_page->dateField()->editor(), Qt::LeftButton);
    // The changed count shows that the new day has replaced the old one; the dot is looked at only
    // after that.
    QTRY_COMPARE(m_page->tradeCount()->text(), "No of Treads 3");
    QCOMPARE(m_page->dateField()->text(), "2024-01-04");
    QCOMPARE(m_page->instrumentDropdown()->count(), 3);
    QTRY_COMPARE(dotColour(2), TreadDetailTile::amber());
    QVERIFY(dotColour(1) != TreadDetailTile::amber());
}

// An answer without prices counts as a result: the card is shown with the axis from 0 to 100 and
// no graph, and no error is raised.
void TestPriceTrackerPage::emptyAnswerShowsAnEmptyChart()
{
    openPage();
    servePrices(m_server, {});
    m_page->takeTrade(0);
    m_page->generate();
    QTRY_VERIFY(m_page->chartCard()->isVisible());
    QCOMPARE(m_page->chart()->yAxis->range().lower, 0.0);
    QCOMPARE(m_page->chart()->yAxis->range().upper, 100.0);
    QCOMPARE(m_page->chart()->graphCount(), 0);
}

void TestPriceTrackerPage::chartZoomStopsAtOnePercentAndTooltipGoes()
{
    PriceChart chart;
    chart.resize(900, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QList<OptionPriceModel> prices;
    // One price a second from 09:00:00 to 09:59:59 with values 100 to 149. The x axis therefore
    // spans 0 to 3599, and the y axis 90 to 159, which is 69.
    for (int i = 0; i < 3600; ++i) {
        OptionPriceModel price;
        price.time = QTime(9, 0).addSecs(i).toString("HH:mm:ss");
        price.TradePrice = 100 + i % 50;
        prices.append(price);
    }
    chart.setPrices(prices);
    const QPointF centre = chart.rect().center();
    // A huge factor must stop at kDeepestZoom times the full span on both axes.
    chart.zoomAt(1e6, centre);
    QCOMPARE(chart.xAxis->range().upper - chart.xAxis->range().lower, 3599 * PriceChart::kDeepestZoom);
    // Compared with a tolerance because the limits come from floating point steps around the
    // centre.
    QVERIFY(qAbs(chart.yAxis->range().upper - chart.yAxis->range().lower - 69 * PriceChart::kDeepestZoom) < 1e-9);
    chart.panBy({-1e6, 0}); // dragged far left: the right end of the data
    QCOMPARE(chart.xAxis->range().upper, 3599.0);
    // Zooming far out returns to the full data range and not beyond it.
    chart.zoomAt(1e-6, centre);
    QCOMPARE(chart.xAxis->range().lower, 0.0);
    QCOMPARE(chart.xAxis->range().upper, 3599.0);

    QVERIFY(chart.showTooltipAt(centre));
    QVERIFY(chart.tooltip()->isVisible());
    QVERIFY(chart.tooltip()->text().contains(QRegularExpression("^09:\\d\\d:\\d\\d\\n1\\d\\d\\.00$")));
    // The tooltip goes by itself after kTooltipMs; the two extra seconds allow for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!chart.tooltip()->isVisible(), PriceChart::kTooltipMs + 2000);
}

// Low and high are the expected axis ends, 10 beyond the extreme prices, or 0 and 100 without any.
void TestPriceTrackerPage::chartShowsTheWholeWindow_data()
{
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    QTest::newRow("no price") << QList<double>{} << 0.0 << 100.0;
    QTest::newRow("one price") << QList<double>{120} << 110.0 << 130.0;
    // The margin is a fixed amount and not a share of the range: 0.0001 - 10 = -9.9999 and 300000
    // + 10 = 300010.
    QTest::newRow("tiny and huge") << QList<double>{0.0001, 300000} << -9.9999 << 300010.0;
    // 3540 seconds are 59 minutes, the longest window accepted. The prices climb from 100 to 100 +
    // 96 * 0.5 = 148, hence 90 to 158.
    QList<double> hour;
    for (int i = 0; i < 3540; ++i)
        hour.append(100 + (i % 97) * 0.5);
    QTest::newRow("09:20:00 to 10:18:59") << hour << 90.0 << 158.0;
}

// Each price at its position from the window's first second to its last,
// labelled with time texts of the window only; the last price's tooltip.
void TestPriceTrackerPage::chartShowsTheWholeWindow()
{
    QFETCH(QList<double>, prices);
    QFETCH(double, low);
    QFETCH(double, high);
    PriceChart chart;
    chart.resize(900, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QList<OptionPriceModel> window;
    for (qsizetype i = 0; i < prices.size(); ++i) {
        OptionPriceModel price;
        price.time = QTime(9, 20).addSecs(int(i)).toString("HH:mm:ss");
        price.TradePrice = prices.at(i);
        window.append(price);
    }
    chart.setPrices(window);

    QCOMPARE(chart.yAxis->range().lower, low);
    QCOMPARE(chart.yAxis->range().upper, high);
    QCOMPARE(chart.xAxis->range().lower, 0.0);
    // With no price or one, the last index would leave the axis without a width, so it is at least
    // 1 wide. 3540 prices give 3539.
    QCOMPARE(chart.xAxis->range().upper, std::max(1.0, double(prices.size() - 1)));
    const QStringList labels = chart.timeLabels();
    if (window.isEmpty()) {
        QCOMPARE(chart.graphCount(), 0);
        QVERIFY(labels.isEmpty());
        // With nothing to point at, showTooltipAt reports false.
        QVERIFY(!chart.showTooltipAt(chart.rect().center()));
        return;
    }
    QCOMPARE(chart.graphCount(), 1);
    QCOMPARE(chart.graph(0)->dataCount(), prices.size());
    const QString first = *window.constFirst().time;
    const QString last = *window.constLast().time;
    QCOMPARE(labels.constFirst(), first);
    // Allows one label for each 60 pixels of the chart's width, so 15 at most.
    QVERIFY2(labels.size() <= 900 / 60, qPrintable(labels.join(' '))); // readable, not one per price
    // Times written as HH:mm:ss have a fixed width, so comparing the texts also compares the
    // times.
    for (const QString &label : labels)
        QVERIFY2(label >= first && label <= last, qPrintable(label));

    // Converts the last price to the pixel where it is drawn, so the tooltip has to pick that very
    // point. For the single price the text is 09:20:00 above 120.00.
    const QPointF end(chart.xAxis->coordToPixel(double(prices.size() - 1)), chart.yAxis->coordToPixel(prices.last()));
    QVERIFY(chart.showTooltipAt(end));
    QCOMPARE(chart.tooltip()->text(), last + '\n' + QLocale::c().toString(prices.last(), 'f', 2));
}

// The window, the instrument and the highlighted tile stay in the holder;
// the new page shows them again and loads today.
void TestPriceTrackerPage::returningShowsTheKeptWindow()
{
    openPage();
    m_page->takeTrade(1);
    // Only the page goes; the provider and its window stay for the second openPage.
    delete m_page;
    m_server.clearRequests();
    // The wait inside works a second time because a day load empties the instrument list at its
    // start.
    openPage();
    QCOMPARE(m_page->fromField()->text(), "10:40");
    QCOMPARE(m_page->toField()->text(), "11:10");
    QCOMPARE(m_page->instrumentDropdown()->currentText(), "NIFTY 22000 PE");
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_provider->selectedTradeIndex(), 1);
}

void TestPriceTrackerPage::excelBoxWritesTheShownDay()
{
    openPage();
    QTest::mouseClick(m_page->findChild<QWidget *>("excelButton"), Qt::LeftButton);
    const QString file = QDir(ReportsFolder::path()).filePath("OptionPriceReport 05 Jan 2024.xlsx");
    // The click only starts the export, so the file is awaited.
    QTRY_VERIFY(QFile::exists(file));
}

QTEST_MAIN(TestPriceTrackerPage)
#include "tst_pricetrackerpage.moc"
