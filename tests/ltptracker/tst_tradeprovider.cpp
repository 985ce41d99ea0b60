/*
 * Tests TradeProvider without any widget, against a local HTTPS server and scripted pickers,
 * together with the texts and chart data made from its records. Day and price loads are
 * coroutines: runTask drives one to its end and passes on its exception, while a task kept in a
 * variable lets a test look at the state midway. Held replies put two loads in flight at once to
 * show that the newest one decides. Each test gets a new provider, and the clock stands still, so
 * "today" is the same day throughout.
 */
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TradeFixtures.h"
#include "providers/TradeProvider.h"
#include "services/async/Clock.h"
#include "services/text/PriceChartData.h"
#include "services/text/TradeTileText.h"

#include <QTest>

using namespace TradeFixtures;

namespace {

// "Now" in every test: 5 January 2024, 15:00 local time.
const QDateTime kNow(QDate(2024, 1, 5), QTime(15, 0));

// Builds a local time on the day of kNow unless another day is given.
QDateTime at(int hour, int minute, QDate day = kNow.date())
{
    return QDateTime(day, QTime(hour, minute), Qt::LocalTime);
}

// Writes the body expected for a price request; an empty instrument is written as empty text, not
// left out.
QByteArray priceBody(const char *instrument, const char *from, const char *to)
{
    return QByteArray::fromStdString(Json{{"instrument", instrument}, {"fromDate", from}, {"toDate", to}}.dump());
}

// Removes differences in spacing by parsing the JSON and writing it again.
QByteArray compact(const QByteArray &json)
{
    return QByteArray::fromStdString(Json::parse(json.toStdString()).dump());
}

// Lists the price requests in the order received and leaves the day loads out.
QList<QByteArray> compactBodies(const TestHttpsServer &server)
{
    QList<QByteArray> bodies;
    for (const QByteArray &body : bodiesSentTo(server, pricePath()))
        bodies.append(compact(body));
    return bodies;
}

// Sets only the price, because the axis and the colours are worked out without times.
QList<OptionPriceModel> pricesOf(const QList<double> &values)
{
    QList<OptionPriceModel> prices;
    for (double value : values) {
        OptionPriceModel price;
        price.TradePrice = value;
        prices.append(price);
    }
    return prices;
}

} // namespace

// The LTP TRACKER holder against a real local HTTPS back end, with scripted pickers.
class TestTradeProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void timeDifference_data();
    void timeDifference();
    void instrumentList_data();
    void instrumentList();
    void dayLoadKeepsTheOrderReceived();
    void failedDayLoadKeepsTheShownDayAndSaysSo();
    void newestDayLoadWins();
    void tileTapTakesTheWindowShiftedToIndianTime();
    void tileTapOnAnOpenTradeChangesOnlyTheFromTime();
    void tileTapOnAnUnreadableEntryChangesNeitherTime();
    void tappedPositionStaysWhenAnotherDayLoads();
    void priceLoadNeedsBothTimesAndSendsTheEmptyInstrument();
    void failedPriceLoadStopsTheLoaderAndHidesTheChart();
    void newestPriceLoadWins();
    void dayPickerEndsTodayAndClearsTheInstrument();
    void pickedTimesKeepTheirDay();
    void tileTexts_data();
    void tileTexts();
    void chartAxisAndColours_data();
    void chartAxisAndColours();

private:
    void loadDay(const QList<Json> &trades);

    // Outlives the single tests, so init clears its requests and puts the general reply back.
    TestHttpsServer m_server;
    // The provider holds its address, so it is reset by assignment and not replaced.
    ScriptedPrompts m_prompts;
    std::unique_ptr<TradeProvider> m_provider;
};

void TestTradeProvider::initTestCase()
{
    m_server.trustInThisProcess();
    Clock::setFixed(kNow);
}

// Runs before each test and each data row. The general reply is 404, so a load without a prepared
// answer fails and cannot look like an empty day.
void TestTradeProvider::init()
{
    m_prompts = ScriptedPrompts();
    m_server.clearRequests();
    m_server.setReply({.status = 404});
    m_provider = std::make_unique<TradeProvider>(&m_prompts);
}

// Brings the provider to the state of a page showing today: trades loaded to the end, then the day
// selected. Picked times are placed on the selected day.
void TestTradeProvider::loadDay(const QList<Json> &trades)
{
    serveTrades(m_server, "2024-01-05", trades);
    runTask(m_provider->getTradeData(kNow));
    m_provider->setSelectedDate(kNow);
}

// The limit itself is refused: 59 minutes are accepted and 60 are not.
void TestTradeProvider::timeDifference_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("10:00 to 10:59") << at(10, 0) << at(10, 59) << 59 << true;
    QTest::newRow("10:00 to 11:00") << at(10, 0) << at(11, 0) << 60 << false;
    QTest::newRow("11:00 to 10:30, negative") << at(11, 0) << at(10, 30) << -30 << true;
    // From 10:00:59 to 11:00:00 less than an hour passes, yet the hours and minutes alone differ
    // by 60, so the window is refused.
    QTest::newRow("seconds ignored") << at(10, 0).addSecs(59) << at(11, 0) << 60 << false;
    // The dates lie four days apart, but only the times of day count, which gives 30.
    QTest::newRow("days ignored") << at(10, 0, QDate(2024, 1, 1)) << at(10, 30) << 30 << true;
    // The clock fields are compared as they stand, 09:20 with 09:55, with no conversion between
    // the zones.
    QTest::newRow("UTC and local fields alike")
        << QDateTime(QDate(2024, 1, 5), QTime(9, 20), Qt::UTC) << at(9, 55) << 35 << true;
}

void TestTradeProvider::timeDifference()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(int, minutes);
    QFETCH(bool, accepted);
    const std::chrono::minutes difference = TradeProvider::calculateTimeDifference(from, to);
    QCOMPARE(difference.count(), minutes);
    // Accepted means strictly below kLongestWindow, which is why negative differences pass.
    QCOMPARE(difference < TradeProvider::kLongestWindow, accepted);
}

// Covers duplicates, order and absent names: the first trade of an instrument fixes its place, and
// the names are not sorted.
void TestTradeProvider::instrumentList_data()
{
    QTest::addColumn<QList<Json>>("trades");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one instrument twice") << QList{trade(1, nullptr, nullptr, "A"), trade(2, nullptr, nullptr, "A")}
                                          << QStringList{"A"};
    QTest::newRow("order of first trade")
        << QList{trade(1, nullptr, nullptr, "C"), trade(2, nullptr, nullptr, "A"), trade(3, nullptr, nullptr, "C"),
                 trade(4, nullptr, nullptr, "B")}
        << QStringList{"C", "A", "B"};
    QTest::newRow("absent instrument once, as empty text")
        << QList{trade(1, nullptr, nullptr, nullptr), trade(2, nullptr, nullptr, "A"), trade(3, nullptr, nullptr, nullptr)}
        << QStringList{"", "A"};
    QTest::newRow("no trades") << QList<Json>{} << QStringList{};
}

void TestTradeProvider::instrumentList()
{
    QFETCH(QList<Json>, trades);
    QFETCH(QStringList, expected);
    // Hands the records over directly, as the list is derived from them without a request.
    m_provider->updateTradeData(records(trades));
    QCOMPARE(m_provider->instrumentList(), expected);
}

void TestTradeProvider::dayLoadKeepsTheOrderReceived()
{
    // Gives the provider an older day, so that the state during the load can be told from an empty
    // start.
    m_provider->updateTradeData(records({trade(9, nullptr, nullptr, "OLD")}));
    serveTrades(m_server, "2024-01-05", dayOfTrades());
    // A QCoro task runs at once up to its first suspension, so the instruments are already gone
    // here although no answer has been read.
    QCoro::Task<void> loading = m_provider->getTradeData(kNow);
    QVERIFY(m_provider->instrumentList().isEmpty()); // at once, before the answer
    QCOMPARE(m_provider->tradeList().size(), 1);     // the old day's trades until then
    // Moves the task in and waits, so from here on the new day must be in place.
    runTask(std::move(loading));

    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().constFirst().rawPath, dayPath("2024-01-05"));
    QList<qint64> ids;
    // A record without an Id would show as -1 and fail the comparison, where reading the empty
    // optional would be undefined.
    for (const TradeDataModel &trade : m_provider->tradeList())
        ids << trade.Id.value_or(-1);
    QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4, 5}));
    QCOMPARE(m_provider->instrumentList(),
             (QStringList{"BANKNIFTY 48000 CE", "NIFTY 22000 PE", "FINNIFTY 21000 CE", ""}));
    QCOMPARE(m_provider->tradeListDay(), QDate(2024, 1, 5));
}

// The list keeps the trades of the day loaded last, the drop-down offers
// their instruments, and a red notice says which day the list still shows.
void TestTradeProvider::failedDayLoadKeepsTheShownDayAndSaysSo()
{
    loadDay(dayOfTrades());
    m_server.setReply(dayPath("2024-01-04"), {.status = 500});
    // runTask passes the coroutine's exception on, so the failure reaches the caller as well as
    // being recorded in dayFetches.
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_provider->getTradeData(kNow.addDays(-1))));
    QCOMPARE(m_provider->tradeList().size(), 5);
    QCOMPARE(m_provider->tradeListDay(), QDate(2024, 1, 5));
    // The start of a load empties this list, so a failed load has to fill it again from the trades
    // that were kept.
    QCOMPARE(m_provider->instrumentList().size(), 4);
    QVERIFY(m_prompts.notices.isEmpty()); // the page tells, from the fetches
    const LoadState &days = m_provider->dayFetches();
    // query() names the load whose trades are shown, and failure() the one that went wrong, so the
    // two carry different days.
    QCOMPARE(days.query(), u"the trades of 05-01-2024"_qs);
    QCOMPARE(days.failure()->query, u"the trades of 04-01-2024"_qs);
    QCOMPARE(days.failure()->reason.text, u"The back end answered HTTP 500 Internal Server Error"_qs);
}

void TestTradeProvider::newestDayLoadWins()
{
    serveTrades(m_server, "2024-01-04", {trade(4, nullptr, nullptr, "FOURTH")});
    m_server.setReply(dayPath("2024-01-04"), {.status = 200, .body = body({trade(4, nullptr, nullptr, "FOURTH")}),
                                              .held = true});
    m_server.setReply(dayPath("2024-01-05"), {.status = 200, .body = body({trade(5, nullptr, nullptr, "FIFTH")}),
                                              .held = true});
    // Both loads are started before either is answered; the call made last counts as the newest,
    // whatever order the requests arrive in.
    QCoro::Task<void> older = m_provider->getTradeData(kNow.addDays(-1));
    QCoro::Task<void> newer = m_provider->getTradeData(kNow);
    // Both replies must be waiting at the server before one is released, or the order below would
    // not be certain.
    QTRY_COMPARE(m_server.heldCount(), 2);
    // Released by request: the two may have arrived in either order.
    m_server.releaseHeldFor(dayPath("2024-01-05"));
    runTask(std::move(newer));
    // The older answer now comes last. Its task still ends normally, but its trades must be
    // dropped.
    m_server.releaseHeldFor(dayPath("2024-01-04"));
    runTask(std::move(older));
    QCOMPARE(m_provider->instrumentList(), QStringList{"FIFTH"});
    QCOMPARE(m_provider->tradeListDay(), QDate(2024, 1, 5));
}

void TestTradeProvider::tileTapTakesTheWindowShiftedToIndianTime()
{
    loadDay(dayOfTrades());
    // Shows the chart first, so that the tap has something to hide.
    m_provider->updateIsVisible(true);
    const TradeProvider::WindowTaken taken = m_provider->selectTrade(0);
    QVERIFY(taken.from && taken.to);
    QCOMPARE(m_provider->selectedTradeIndex(), 0);
    QVERIFY(!m_provider->isVisible()); // hidden until the next "Generate"
    QCOMPARE(m_provider->selectedInstrument(), "BANKNIFTY 48000 CE");
    // The entry is sent as 03:50Z, and 3:50 + 5:30 = 9:20. In the same way the exit at 04:25Z
    // becomes 09:55.
    QCOMPARE(m_provider->fromTime()->time(), QTime(9, 20));
    QCOMPARE(m_provider->toTime()->time(), QTime(9, 55));

    servePrices(m_server, {price("09:20:00", 120.5)});
    runTask(m_provider->getOptionPrice());
    // Compares the bytes as sent, without compact(), so here the spacing of the body counts as
    // well.
    QCOMPARE(bodiesSentTo(m_server, pricePath()),
             QList<QByteArray>{priceBody("BANKNIFTY 48000 CE", "2024-01-05 09:20:00", "2024-01-05 09:55:00")});
    QCOMPARE(m_provider->optionPriceList().size(), 1);
    QVERIFY(!m_provider->isLoader());
}

void TestTradeProvider::tileTapOnAnOpenTradeChangesOnlyTheFromTime()
{
    loadDay(dayOfTrades());
    m_provider->selectTrade(0);
    // Trade 3 has no exit. The result says so through taken.to, which lets a caller tell a kept
    // time from a new one.
    const TradeProvider::WindowTaken taken = m_provider->selectTrade(3);
    QVERIFY(taken.from && !taken.to);
    QCOMPARE(m_provider->fromTime()->time(), QTime(12, 45));
    QCOMPARE(m_provider->toTime()->time(), QTime(9, 55)); // the window of the trade before
    QCOMPARE(m_provider->selectedInstrument(), "FINNIFTY 21000 CE");
}

// The second trade has an unreadable entry but a readable exit, and even that exit is not taken:
// without a from time the whole window stays at 09:20 to 09:55.
void TestTradeProvider::tileTapOnAnUnreadableEntryChangesNeitherTime()
{
    loadDay({trade(1, "2024-01-05T03:50:00Z", "2024-01-05T04:25:00Z", "A"), trade(2, "yesterday", "2024-01-05T05:00:00Z", "B"),
             trade(3, nullptr, nullptr, nullptr)});
    m_provider->selectTrade(0);
    for (int row : {1, 2}) {
        const TradeProvider::WindowTaken taken = m_provider->selectTrade(row);
        QVERIFY(!taken.from && !taken.to);
        QCOMPARE(m_provider->fromTime()->time(), QTime(9, 20));
        QCOMPARE(m_provider->toTime()->time(), QTime(9, 55));
        // The highlighted position follows the tap although no time was taken.
        QCOMPARE(m_provider->selectedTradeIndex(), row);
    }
    // The last tapped trade has no instrument. That leaves the selection unset instead of keeping
    // the name from the tap before.
    QCOMPARE(m_provider->selectedInstrument(), std::nullopt);
}

// The selection is a position and not a trade, so index 2 now points at another record.
void TestTradeProvider::tappedPositionStaysWhenAnotherDayLoads()
{
    loadDay(dayOfTrades());
    m_provider->selectTrade(2);
    serveTrades(m_server, "2024-01-04", {trade(7, nullptr, nullptr, "X"), trade(8, nullptr, nullptr, "Y"),
                                         trade(9, nullptr, nullptr, "Z")});
    runTask(m_provider->getTradeData(kNow.addDays(-1)));
    QCOMPARE(m_provider->tradeList().size(), 3);
    QCOMPARE(m_provider->selectedTradeIndex(), 2);
}

void TestTradeProvider::priceLoadNeedsBothTimesAndSendsTheEmptyInstrument()
{
    servePrices(m_server, {});
    ApiConfig::setCurrent({m_server.baseUrl(), kToken, QStringLiteral("cookie"), m_server.baseUrl()});
    // With only one end of the window set, the load finishes without an error and without a
    // request.
    m_provider->setFromTime(at(10, 0));
    runTask(m_provider->getOptionPrice());
    QVERIFY(m_server.requests().isEmpty());

    m_provider->updateToDate(at(10, 30));
    runTask(m_provider->getOptionPrice());
    // No instrument was chosen, and the request goes out all the same with empty text in its
    // place.
    QCOMPARE(compactBodies(m_server), QList<QByteArray>{priceBody("", "2024-01-05 10:00:00", "2024-01-05 10:30:00")});
    QVERIFY(m_provider->optionPriceList().isEmpty());
}

void TestTradeProvider::failedPriceLoadStopsTheLoaderAndHidesTheChart()
{
    loadDay(dayOfTrades());
    m_provider->selectTrade(0);
    // A first load that succeeds leaves two prices, which the failed one below must not remove.
    servePrices(m_server, {price("09:20:00", 120.5), price("09:21:00", 121)});
    runTask(m_provider->getOptionPrice());
    // Puts the provider in the state of a page that is loading with a chart on show, so both flags
    // have something to reset.
    m_provider->updateIsLoader(true);
    m_provider->updateIsVisible(true);
    m_server.setReply(pricePath(), {.status = 500});
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_provider->getOptionPrice()));
    QVERIFY(!m_provider->isLoader());
    QVERIFY(!m_provider->isVisible());
    QCOMPARE(m_provider->optionPriceList().size(), 2);
    QVERIFY(m_prompts.notices.isEmpty());
    // The failure names the instrument and the window, so the message can be understood without
    // the page's fields.
    QCOMPARE(m_provider->priceFetches().failure()->query, u"the prices of BANKNIFTY 48000 CE from 09:20 to 09:55"_qs);
}

// An older answer that arrives last neither replaces the prices nor stops
// the loader of the newer load.
void TestTradeProvider::newestPriceLoadWins()
{
    loadDay(dayOfTrades());
    m_provider->selectTrade(0);
    m_server.setReply(pricePath(), {.status = 200, .body = body({price("09:20:00", 1)}), .held = true});
    m_provider->updateIsLoader(true);
    QCoro::Task<void> older = m_provider->getOptionPrice();
    // The first request must be held before the reply is changed, so that it keeps the answer with
    // one price.
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_server.setReply(pricePath(), {.status = 200, .body = body({price("09:20:00", 2), price("09:21:00", 3)}),
                                    .held = true});
    QCoro::Task<void> newer = m_provider->getOptionPrice();
    QTRY_COMPARE(m_server.heldCount(), 2);
    // Index 0 is the older request. Its answer arrives while the newer one is still held, so it
    // must neither fill the list nor stop the loader.
    m_server.releaseHeld(0);
    runTask(std::move(older));
    QVERIFY(m_provider->isLoader());
    QVERIFY(m_provider->optionPriceList().isEmpty());
    // The newer request has moved up to index 0 after the first release.
    m_server.releaseHeld(0);
    runTask(std::move(newer));
    QVERIFY(!m_provider->isLoader());
    QCOMPARE(m_provider->optionPriceList().size(), 2);
}

void TestTradeProvider::dayPickerEndsTodayAndClearsTheInstrument()
{
    loadDay(dayOfTrades());
    m_provider->selectTrade(0);
    // An empty answer stands for a cancelled picker.
    m_prompts.dateAnswers.enqueue(std::nullopt);
    QCOMPARE(runTask(m_provider->selectDateNow()), std::nullopt);
    QCOMPARE(m_provider->selectedInstrument(), "BANKNIFTY 48000 CE"); // cancelled: nothing changes

    m_prompts.dateAnswers.enqueue(QDate(2024, 1, 3));
    QCOMPARE(runTask(m_provider->selectDateNow()), QDate(2024, 1, 3));
    QCOMPARE(m_prompts.datePicks.size(), 2);
    // Looks at the cancelled pick, which was opened while 5 January was still selected.
    const ScriptedPrompts::DatePick pick = m_prompts.datePicks.constFirst();
    QCOMPARE(pick.initial, QDate(2024, 1, 5));
    QCOMPARE(pick.first, QDate(2000, 1, 1));
    QCOMPARE(pick.last, QDate(2024, 1, 5)); // days after today cannot be picked
    QCOMPARE(m_provider->selectedDate()->date(), QDate(2024, 1, 3));
    QCOMPARE(m_provider->selectedInstrument(), std::nullopt);
    QVERIFY(m_provider->instrumentList().isEmpty());
    QCOMPARE(m_provider->tradeList().size(), 5); // until the caller loads the new day
    // Only the instrument belongs to the old day's list; the times remain for use on the new day.
    QCOMPARE(m_provider->fromTime()->time(), QTime(9, 20)); // the window stays
}

void TestTradeProvider::pickedTimesKeepTheirDay()
{
    m_provider->setSelectedDate(kNow);
    // The answers are used up in order: the first goes to the from time and the second to the to
    // time.
    m_prompts.timeAnswers << QTime(10, 15) << QTime(10, 45);
    QVERIFY(runTask(m_provider->fromselectTime()));
    QVERIFY(runTask(m_provider->toselectTime()));
    QCOMPARE(m_prompts.timePicks, (QList<QTime>{QTime(15, 0), QTime(15, 0)})); // now, while unset
    QCOMPARE(m_provider->fromTime(), at(10, 15));
    QCOMPARE(m_provider->toTime(), at(10, 45));

    m_prompts.dateAnswers.enqueue(QDate(2024, 1, 2));
    runTask(m_provider->selectDateNow());
    m_prompts.timeAnswers << QTime(11, 0);
    QVERIFY(runTask(m_provider->fromselectTime()));
    // Once a time is set, the picker opens at that time and no longer at the clock's.
    QCOMPARE(m_prompts.timePicks.last(), QTime(10, 15));
    // A picked time takes the day selected at that moment, so the from time now lies on 2 January
    // while the to time stays on the 5th.
    QCOMPARE(m_provider->fromTime(), at(11, 0, QDate(2024, 1, 2)));
    QCOMPARE(m_provider->toTime(), at(10, 45)); // picked before: its old day
    // No answer is left in the queue, which counts as cancelling: the result is false and the
    // earlier time is kept.
    QVERIFY(!runTask(m_provider->toselectTime())); // cancelled
    QCOMPARE(m_provider->toTime(), at(10, 45));
}

void TestTradeProvider::tileTexts_data()
{
    QTest::addColumn<Json>("trade");
    QTest::addColumn<QStringList>("texts"); // number, date, instrument, buy time, buy price, sell time, sell price, points
    QTest::addColumn<bool>("loss");
    // The exit is sent with milliseconds, which must be read as well; prices and points are
    // written with two decimals.
    QTest::newRow("closed, loss")
        << trade(1, "2024-01-05T03:50:00Z", "2024-01-05T04:25:00.000Z", "NIFTY 22000 PE", 80, 67.5, -12.5)
        << QStringList{"Tread No: 3", "2024-01-05", "NIFTY 22000 PE", "09:20:00", "₹ 80.00", "09:55:00", "₹ 67.50", "-12.50"}
        << true;
    // 99.999 is rounded to 100.00. Zero points do not count as a loss, and a missing exit reads
    // "Ongoing".
    QTest::newRow("open, no gain is green")
        << trade(2, "2024-01-05T07:15:00Z", nullptr, nullptr, 99.999, 101, 0)
        << QStringList{"Tread No: 3", "2024-01-05", "", "12:45:00", "₹ 100.00", "Ongoing", "₹ 101.00", "0.00"}
        << false;
    // 20:00Z plus 5:30 is 01:30 on the next day, so the time shown is shifted while the date stays
    // at 4 January.
    QTest::newRow("entry date is the UTC day, unshifted")
        << trade(3, "2024-01-04T20:00:00Z", "2024-01-04T20:10:00Z", "X")
        << QStringList{"Tread No: 3", "2024-01-04", "X", "01:30:00", "₹ 120.50", "01:40:00", "₹ 130.00", "9.50"}
        << false;
    // Times that cannot be read are passed through, but no date can be taken from them, so that
    // text is empty.
    QTest::newRow("unreadable times shown as sent")
        << trade(4, "soon", "later", "X")
        << QStringList{"Tread No: 3", "", "X", "soon", "₹ 120.50", "later", "₹ 130.00", "9.50"} << false;
}

void TestTradeProvider::tileTexts()
{
    QFETCH(Json, trade);
    QFETCH(QStringList, texts);
    QFETCH(bool, loss);
    // The second argument is a row counted from 0, so 2 gives "Tread No: 3" whatever the Id of the
    // trade is.
    const TradeTileText text = TradeTileText::of(records({trade}).constFirst(), 2);
    QCOMPARE((QStringList{text.number, text.date, text.instrument, text.buyTime, text.buyPrice, text.sellTime,
                          text.sellPrice, text.pointsGain}),
             texts);
    QCOMPARE(text.loss, loss);
}

void TestTradeProvider::chartAxisAndColours_data()
{
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QList<bool>>("runColours"); // red per run
    // 98.5 - 10 = 88.5 and 131 + 10 = 141. With no negative price the whole line is a single run.
    QTest::newRow("98.5 to 131") << QList<double>{120, 98.5, 131, 100} << 88.5 << 141.0 << QList<bool>{false};
    QTest::newRow("no prices") << QList<double>{} << 0.0 << 100.0 << QList<bool>{};
    // The signs split the prices into 5, then -2 and -1, then 3, which makes three runs with the
    // middle one red. The axis runs from -2 - 10 = -12 to 5 + 10 = 15.
    QTest::newRow("a minus sign turns its segment red")
        << QList<double>{5, -2, -1, 3} << -12.0 << 15.0 << QList<bool>{false, true, false};
    // Minus zero is not less than zero in a comparison, so the colour has to come from the sign
    // itself. The axis treats it as 0 and starts at -10.
    QTest::newRow("minus zero is written with a sign") << QList<double>{-0.0, 1} << -10.0 << 11.0 << QList<bool>{true, false};
}

void TestTradeProvider::chartAxisAndColours()
{
    QFETCH(QList<double>, prices);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QList<bool>, runColours);
    const PriceChartData data = PriceChartData::of(pricesOf(prices));
    QCOMPARE(data.yMin, low);
    QCOMPARE(data.yMax, high);
    QList<bool> colours;
    qsizetype points = 0;
    // Adds up the points of the runs, counting a shared joining point once for each run it belongs
    // to. The prices 5, -2, -1, 3 in three runs therefore give 4 + 2 = 6.
    for (const PriceChartData::Run &run : data.runs) {
        colours << run.red;
        points += run.points.size();
    }
    QCOMPARE(colours, runColours);
    // Neighbouring runs share their joining point, so the line has no gap.
    QCOMPARE(points, prices.size() + std::max<qsizetype>(0, data.runs.size() - 1));
}

// Starts a QCoreApplication only, so these tests need no display; a test that creates a widget
// would not work here.
QTEST_GUILESS_MAIN(TestTradeProvider)
#include "tst_tradeprovider.moc"
