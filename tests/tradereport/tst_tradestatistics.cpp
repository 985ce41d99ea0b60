/*
 * Checks the report's arithmetic and wording on hand-made trade lists, with no page and no server.
 * For the summary, a list goes into a TradeBookProvider and its sums go on to TradeReportText. For
 * the further statistics, the list goes through TradeStatistics::of() and the result is turned
 * into rows of text. Balances start from 100000 throughout, and ROI is a share of that amount.
 * Each test builds its own lists and provider, so none depends on the order they run in.
 */
#include "ScopedTimeZone.h"
#include "TradeFixtures.h"
#include "providers/TradeBookProvider.h"
#include "providers/TradeReportText.h"
#include "providers/TradeStatistics.h"

#include <QTest>

using namespace TradeFixtures;
using Trades = QList<TradeHistoryModel>;


namespace {

// Good includes zero: a total of exactly 0 is expected in this tone, and Bad starts below it.
const Tone kGreen = Tone::Good;
const Tone kRed = Tone::Bad;

// Makes trades that have a P&L but no points and no time. std::nullopt gives a trade whose P&L is
// absent, which is not the same input as 0.
Trades profits(std::initializer_list<std::optional<double>> values)
{
    Trades trades;
    for (const auto &value : values)
        trades << trade(value);
    return trades;
}

// Ten trades over four Indian days, hand-worked below. The balance falls
// from the start (100000) to 99200 at once, gets back at the fourth trade,
// peaks at 100750 and ends lower.
//   #  P&L    points  BUY TIME (UTC)          day (IST)  balance
//   1  -500   -10     2025-03-03T04:00Z       03-03      99500
//   2  -300   -6      2025-03-03T05:00Z       03-03      99200   trough of the deepest fall (800 from 100000)
//   3  +200   4       2025-03-03T06:00Z       03-03      99400
//   4  +1000  20      2025-03-04T04:00Z       04-03      100400  back at the start: recovered
//   5  0      0       2025-03-04T05:00Z       04-03      100400  neither won nor lost: breaks a streak
//   6  +350   7       2025-03-04T06:00Z       04-03      100750  peak
//   7  -400   -8      2025-03-05T04:00Z       05-03      100350
//   8  -200   -4      2025-03-05T05:00Z       05-03      100150
//   9  -100   -2      2025-03-05T19:00Z       06-03      100050  (00:30 IST of the next day) fall of 700 only
//  10  absent absent  none                    none       100050
// Won: 3, 4, 6 (1550); lost: 1, 2, 7, 8, 9 (1500); total 50.
Trades tenTrades()
{
    // The order matters, since balances, streaks and the drawdown run through the list from first
    // to last. Changing a value here means reworking the table above and the expectations of
    // moreStatistics_data() and tradesByDay().
    return {trade(-500, -10, "2025-03-03T04:00:00Z"), trade(-300, -6, "2025-03-03T05:00:00Z"),
            trade(200, 4, "2025-03-03T06:00:00Z"),    trade(1000, 20, "2025-03-04T04:00:00Z"),
            trade(0, 0, "2025-03-04T05:00:00Z"),      trade(350, 7, "2025-03-04T06:00:00Z"),
            trade(-400, -8, "2025-03-05T04:00:00Z"),  trade(-200, -4, "2025-03-05T05:00:00Z"),
            trade(-100, -2, "2025-03-05T19:00:00Z"),  trade(std::nullopt)};
}

// A fall that never recovers: peak 101000 after the first trade, trough 99300.
Trades neverRecovers()
{
    // The balances run 101000, 100700, 100800, 99300, 99500. The small rise to 100800 does not end
    // the fall, because it stays below the peak.
    return {trade(1000, 10, "2025-03-10T04:00:00Z"), trade(-300, -3, "2025-03-10T05:00:00Z"),
            trade(100, 1, "2025-03-11T04:00:00Z"), trade(-1500, -15, "2025-03-12T04:00:00Z"),
            trade(200, 2, "2025-03-13T04:00:00Z")};
}

} // namespace

// The figures of the report's summary, the further statistics, and the texts
// and colours of the tile and the chart's tooltip.
class TestTradeStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summaryFigures_data();
    void summaryFigures();
    void sumsStayIntegersUntilARealComes();
    void balancesRunOnceAndMatchThePerTileSum();
    void moreStatistics_data();
    void moreStatistics();
    void tradesByDay();
    void equallyDeepFallsNameTheFirst();
    void tileTexts_data();
    void tileTexts();
    void tooltipLines();
};

void TestTradeStatistics::summaryFigures_data()
{
    QTest::addColumn<Trades>("trades");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("totalPL");
    QTest::addColumn<Tone>("plColour");
    QTest::addColumn<QString>("totalPoints");
    QTest::addColumn<QString>("perDay");
    QTest::addColumn<Tone>("perDayColour");
    QTest::addColumn<QList<QStringList>>("panel");

    // Takes the six values in reading order and adds the labels, so each row compares the whole
    // panel, labels and layout included.
    auto panel = [](QString n, QString win, QString plus, QString gain, QString minus, QString roi) {
        return QList<QStringList>{{"No of Trades", n, "Win Rate", win},
                                  {"+ Trades", plus, "% Points Gain", gain},
                                  {"- Trades", minus, "ROI", roi}};
    };
    // An absent P&L counts as 0 and under "+ Trades"; no points at all: every trade wins on points.
    QTest::newRow("500, -200, absent") << profits({500, -200, std::nullopt}) << 1 << "300.00 ₹" << kGreen << "0.00"
                                       << "0.00" << kGreen << panel("3", "66.67 %", "2", "100.00 %", "1", "0.30 %");
    // ROI is the total over the starting balance: 2500 / 100000 = 2.50 %.
    QTest::newRow("ROI of 2500") << profits({2500}) << 1 << "2500.00 ₹" << kGreen << "0.00" << "0.00" << kGreen
                                 << panel("1", "100.00 %", "1", "100.00 %", "0", "2.50 %");
    // The win rate goes by P&L and is 0 %. The points ratio still reads 100 %: without points the
    // trade falls on the winning side, and -1000 / -1000 is 1. The average per day is one of
    // points, so it is 0.00 and green beside a red total.
    QTest::newRow("ROI of -1000") << profits({-1000}) << 1 << "-1000.00 ₹" << kRed << "0.00" << "0.00" << kGreen
                                  << panel("1", "0.00 %", "0", "100.00 %", "1", "-1.00 %");
    // (750 - 250) / (750 + 250): the split goes by POINTS GAIN, the sums by P&L.
    QTest::newRow("points-gain ratio") << Trades{trade(750, 10), trade(-250, -4)} << 2 << "500.00 ₹" << kGreen
                                       << "6.00" << "3.00" << kGreen
                                       << panel("2", "50.00 %", "1", "50.00 %", "1", "0.50 %");
    // The absent P&L counts as won, hence a win rate of 100 %. Both P&L sums behind the points
    // ratio are 0, so that ratio reads 0.00 %. The average is -30 / 3 = -10.00, red beside a green
    // total.
    QTest::newRow("-30 points over 3 days") << Trades{trade(std::nullopt, -30)} << 3 << "0.00 ₹" << kGreen
                                            << "-30.00" << "-10.00" << kRed
                                            << panel("1", "100.00 %", "1", "0.00 %", "0", "0.00 %");
    // 0 / 0 is no percentage: the empty report reads 0.00 %, never "nan".
    QTest::newRow("empty report") << Trades{} << 1 << "0.00 ₹" << kGreen << "0.00" << "0.00" << kGreen
                                  << panel("0", "0.00 %", "0", "0.00 %", "0", "0.00 %");
    // A To one day before From gives 0 days: there is no average to give.
    QTest::newRow("0 days") << Trades{trade(100, 12)} << 0 << "100.00 ₹" << kGreen << "12.00" << "—"
                            << Tone::Plain << panel("1", "100.00 %", "1", "100.00 %", "0", "0.10 %");
    // -0.0 compares equal to 0, so a plain "below zero" test would not put it among the losing
    // trades; its sign has to count. The total of both is shown without a minus sign.
    QTest::newRow("minus zero is a losing trade") << profits({-0.0, 0}) << 1 << "0.00 ₹" << kGreen << "0.00" << "0.00"
                                                  << kGreen << panel("2", "50.00 %", "1", "0.00 %", "1", "0.00 %");
}

void TestTradeStatistics::summaryFigures()
{
    QFETCH(Trades, trades);
    QFETCH(int, days);
    // No prompts are passed, since the test just stores a list and reads sums from it.
    TradeBookProvider book(nullptr);
    book.updateTradeHistoryList(trades);

    // The day count comes from the table and not from a date range, which lets a row ask for 0
    // days directly.
    const TradeReportText::Totals totals = TradeReportText::totals(book.getTotalPL(), book.getTotalPointsGain(), days);
    // QTEST compares with the column of that name in the current row, so the expected values need
    // no QFETCH.
    QTEST(totals.totalPL.text, "totalPL");
    QTEST(totals.totalPL.tone, "plColour");
    QTEST(totals.totalPoints.text, "totalPoints");
    QTEST(totals.perDay.text, "perDay");
    QTEST(totals.perDay.tone, "perDayColour");
    QTEST(TradeReportText::summaryRows(trades, toDouble(book.getTotalPL())), "panel");
}

// A JsonNumber holds either an integer or a real, and two of them are equal just when the kind
// matches too. Comparing with JsonNumber(qint64(1000)) therefore also checks that the sum has
// stayed an integer.
void TestTradeStatistics::sumsStayIntegersUntilARealComes()
{
    TradeBookProvider book(nullptr);
    TradeHistoryModel whole = trade(std::nullopt);
    whole.PROFIT_LOSS = JsonNumber(qint64(500));
    whole.POINTS_GAIN = JsonNumber(qint64(7));
    // The third trade has neither figure. It adds nothing and must not turn the sums into reals.
    book.updateTradeHistoryList({whole, whole, trade(std::nullopt)});
    QCOMPARE(book.getTotalPL(), JsonNumber(qint64(1000)));
    QCOMPARE(book.getTotalPointsGain(), JsonNumber(qint64(14)));

    // One real is enough to change the kind of the sum: 500 + 0.5 = 500.5 and 7 + 0.25 = 7.25. All
    // these values are exact in binary, so no rounding enters.
    book.updateTradeHistoryList({whole, trade(0.5, 0.25)});
    QCOMPARE(book.getTotalPL(), JsonNumber(500.5));
    QCOMPARE(book.getTotalPointsGain(), JsonNumber(7.25));

    // Past the integer range the sum goes on as a real instead of wrapping round.
    TradeHistoryModel huge = trade(std::nullopt);
    huge.PROFIT_LOSS = JsonNumber(std::numeric_limits<qint64>::max());
    // The first trade already holds the largest 64-bit integer, so adding 500 cannot fit. Signed
    // overflow is undefined in C++, which means the sum has to notice this before it adds.
    book.updateTradeHistoryList({huge, whole});
    QVERIFY(std::holds_alternative<double>(book.getTotalPL()));
    // The largest integer is about 9.22e18; a sum that had wrapped round would be negative.
    QVERIFY(toDouble(book.getTotalPL()) > 9.2e18);
}

void TestTradeStatistics::balancesRunOnceAndMatchThePerTileSum()
{
    // 0.1 and 0.2 have no exact binary form, so the last two balances are subject to rounding. The
    // absent P&L must repeat the balance before it.
    const Trades trades = {trade(500), trade(-200), trade(std::nullopt), trade(0.1), trade(0.2)};
    // Works out all balances in one call, while getRemainingAmount() gives the balance at a single
    // index. The two must agree at each position.
    const QList<double> balances = TradeBookProvider::remainingAmounts(trades);
    QCOMPARE(balances.mid(0, 3), QList<double>({100500, 100300, 100300}));
    for (qsizetype i = 0; i < trades.size(); ++i)
        QCOMPARE(balances.at(i), TradeBookProvider::getRemainingAmount(trades, i)); // bit for bit
    TradeBookProvider book(nullptr);
    book.updateTradeHistoryList(trades);
    // The provider must give the same balances for its stored list as the static function does.
    QCOMPARE(book.runningBalances(), balances);
}

void TestTradeStatistics::moreStatistics_data()
{
    QTest::addColumn<Trades>("trades");
    QTest::addColumn<QList<QStringList>>("figures"); // label, value

    // Trade 5, with a P&L of 0, counts towards the ten in the expectancy but towards neither
    // average. The drawdown percentage is 800 of the 100000 it fell from.
    QTest::newRow("ten trades, a fall from the start that recovers")
        << tenTrades()
        << QList<QStringList>{{"Profit factor", "1.03"},          // 1550 / 1500
                              {"Expectancy per trade", "₹ 5.00"}, // 50 / 10 trades
                              {"Average win", "₹ 516.67"},        // 1550 / 3
                              {"Average loss", "₹ -300.00"},      // -1500 / 5
                              {"Largest win", "₹ 1000.00"},
                              {"Largest loss", "₹ -500.00"},
                              {"Longest winning streak", "2"},    // 3, 4 (5 is flat)
                              {"Longest losing streak", "3"},     // 7, 8, 9
                              {"Max drawdown", "₹ 800.00 (0.80 %) from 03-03-2025 to 03-03-2025, recovered on 04-03-2025"}};
    // Three wins make 1300 and two losses 1800, so the expectancy is -500 / 5 = -100.00 and the
    // average loss -1800 / 2 = -900.00. Wins and losses alternate, which keeps both streaks at 1.
    QTest::newRow("a fall that never recovers")
        << neverRecovers()
        << QList<QStringList>{{"Profit factor", "0.72"},          // 1300 / 1800
                              {"Expectancy per trade", "₹ -100.00"},
                              {"Average win", "₹ 433.33"},
                              {"Average loss", "₹ -900.00"},
                              {"Largest win", "₹ 1000.00"},
                              {"Largest loss", "₹ -1500.00"},
                              {"Longest winning streak", "1"},
                              {"Longest losing streak", "1"},
                              // 101000 - 99300 = 1700, 1.68 % of the peak
                              {"Max drawdown", "₹ 1700.00 (1.68 %) from 10-03-2025 to 12-03-2025, not recovered"}};
    // Without losses the profit factor would divide by zero and is shown as a dash. The average
    // and largest loss have a plain reading and stay at 0.00.
    QTest::newRow("only wins: no loss to divide by, no fall")
        << profits({100, 300})
        << QList<QStringList>{{"Profit factor", "—"},
                              {"Expectancy per trade", "₹ 200.00"},
                              {"Average win", "₹ 200.00"},
                              {"Average loss", "₹ 0.00"},
                              {"Largest win", "₹ 300.00"},
                              {"Largest loss", "₹ 0.00"},
                              {"Longest winning streak", "2"},
                              {"Longest losing streak", "0"},
                              {"Max drawdown", "none: the balance never fell"}};
    // Every average here would be 0 / 0. The texts must read 0.00, and a dash for the profit
    // factor, instead of "nan".
    QTest::newRow("empty report")
        << Trades{}
        << QList<QStringList>{{"Profit factor", "—"}, {"Expectancy per trade", "₹ 0.00"}, {"Average win", "₹ 0.00"},
                              {"Average loss", "₹ 0.00"}, {"Largest win", "₹ 0.00"}, {"Largest loss", "₹ 0.00"},
                              {"Longest winning streak", "0"}, {"Longest losing streak", "0"},
                              {"Max drawdown", "none: the balance never fell"}};
}

void TestTradeStatistics::moreStatistics()
{
    QFETCH(Trades, trades);
    QFETCH(QList<QStringList>, figures);
    // The drawdown is kept as indexes into the trade list, so the list given here and the one
    // given to moreStatisticsRows() must be the same.
    const TradeStatistics stats = TradeStatistics::of(trades, TradeBookProvider::startingBalance);
    QList<QStringList> shown;
    // Turns each pair into a string list to match the table's column. The comparison then covers
    // the labels and their order as well as the values.
    for (const auto &[label, value] : TradeReportText::moreStatisticsRows(stats, trades))
        shown << QStringList{label, value};
    QCOMPARE(shown, figures);
}

// The columns are day, number of trades, P&L and points. For 03-03-2025 that is -500 - 300 + 200 =
// -600.00 and -10 - 6 + 4 = -12.00. The trade with a P&L of 0 still counts among the three of
// 04-03-2025.
void TestTradeStatistics::tradesByDay()
{
    const Trades trades = tenTrades();
    const TradeStatistics stats = TradeStatistics::of(trades, TradeBookProvider::startingBalance);
    // By Indian day, oldest first; 19:00 UTC is already the next day; the trade without a time last.
    QCOMPARE(TradeReportText::dayRows(stats), (QList<QStringList>{{"03-03-2025", "3", "-600.00", "-12.00"},
                                                                  {"04-03-2025", "3", "1350.00", "27.00"},
                                                                  {"05-03-2025", "2", "-600.00", "-12.00"},
                                                                  {"06-03-2025", "1", "-100.00", "-2.00"},
                                                                  {"—", "1", "0.00", "0.00"}}));
    // Indexes count from 0 while the table at tenTrades() counts from 1: the trough at trade 2 is
    // index 1, the recovery at trade 4 is index 3.
    const TradeStatistics::Drawdown fall = stats.maxDrawdown;
    // No trade made this peak, so it has no index in the list and -1 stands for it.
    QCOMPARE(fall.peakIndex, -1); // the starting balance
    QCOMPARE(fall.troughIndex, 1);
    // Optional, because a fall may never recover. Here the balance is back at 100400, above the
    // 100000 it fell from.
    QCOMPARE(fall.recoveryIndex, std::optional<qsizetype>(3));
    QCOMPARE(fall.peakBalance, 100000.0);
    QCOMPARE(fall.troughBalance, 99200.0);
}

void TestTradeStatistics::equallyDeepFallsNameTheFirst()
{
    // 100000 → 99500 (500 down), up to 100100, → 99600 (500 down again).
    const TradeStatistics stats = TradeStatistics::of(profits({-500, 600, -500}), TradeBookProvider::startingBalance);
    // The second fall starts at index 1 and ends at index 2. It must not replace the first, so a
    // new fall has to be deeper, not just as deep, to be taken.
    const TradeStatistics::Drawdown fall = stats.maxDrawdown;
    QCOMPARE(fall.amount, 500.0);
    QCOMPARE(fall.peakIndex, -1);
    QCOMPARE(fall.troughIndex, 0);
    // The second trade lifts the balance to 100100, past the 100000 where the first fall began.
    QCOMPARE(fall.recoveryIndex, std::optional<qsizetype>(1));
}

void TestTradeStatistics::tileTexts_data()
{
    QTest::addColumn<TradeHistoryModel>("trade");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QStringList>("texts"); // instrument, qty, buy time, buy price, buy value, sell time, sell price, sell value
    QTest::addColumn<QStringList>("figures"); // points, gross P&L, balance
    QTest::addColumn<QList<Tone>>("colours");

    TradeHistoryModel full = trade(-1200, -12.5, "2024-01-05T03:50:00.000Z");
    // Integers and reals are mixed on purpose across these fields: a price of 320 and a value of
    // 4800.0 must both show two decimals, while the quantity stays "15". The figures fit together:
    // 15 x 320 = 4800, 15 x 240 = 3600, a loss of 1200.
    full.QTY = JsonNumber(qint64(15));
    full.BUY_PRICE = JsonNumber(qint64(320));
    full.BUY_VALUE = JsonNumber(4800.0);
    // The 30 seconds are dropped in the text: 04:10:30Z reads 09:40.
    full.SELL_TIME = QDateTime::fromString(QStringLiteral("2024-01-05T04:10:30Z"), Qt::ISODate);
    full.SELL_PRICE = JsonNumber(240.0);
    full.SELL_VALUE = JsonNumber(3600.0);
    // 03:50Z reads 09:20; the loss brings the balance 700 below the start: both red.
    QTest::newRow("a losing trade") << full << 99300.0
                                    << QStringList{"BANKNIFTY 48200 CE", "15", "05 Jan,2024 09:20", "₹ 320.00",
                                                   "4800.00", "05 Jan,2024 09:40", "₹ 240.00", "3600.00"}
                                    << QStringList{"-12.50", "₹ -1200.00", "₹ 99300.00"}
                                    << QList<Tone>{kRed, kRed, kRed};
    // No sell leg and no QTY: an empty time, zeros, and a dash for the quantity.
    TradeHistoryModel open = trade(0, 0, "2024-01-05T18:45:00Z");
    // With no instrument the title is an empty text, not a dash as for the quantity.
    open.Instrument.reset();
    // 18:45Z plus 5 h 30 min is 00:15, so the date moves on to 6 January as well. A balance equal
    // to the starting one is still green.
    QTest::newRow("no sell, no QTY, balance exactly at the start")
        << open << 100000.0
        << QStringList{"", "—", "06 Jan,2024 00:15", "₹ 0.00", "0.00", "", "₹ 0.00", "0.00"}
        << QStringList{"0.00", "₹ 0.00", "₹ 100000.00"} << QList<Tone>{kGreen, kGreen, kGreen};
}

void TestTradeStatistics::tileTexts()
{
    // QFETCH names the variable after the column, so inside this function "trade" is the fetched
    // value and hides the helper of that name.
    QFETCH(TradeHistoryModel, trade);
    QFETCH(double, balance);
    // The shift is fixed at 5 h 30 min, whatever the machine's zone.
    const ScopedTimeZone zone("America/New_York");
    // Must be built while the New York zone is in force. Local time there would turn 03:50Z into
    // 22:50 of the day before, so any use of the machine's zone shows up in the texts.
    const TradeReportText::Tile tile = TradeReportText::Tile::of(trade, balance);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    QTEST((QStringList{tile.instrument, tile.qty, tile.buyTime, tile.buyPrice, tile.buyValue, tile.sellTime,
                       tile.sellPrice, tile.sellValue}),
          "texts");
    QTEST((QStringList{tile.points.text, tile.grossPL.text, tile.balance.text}), "figures");
    QTEST((QList<Tone>{tile.points.tone, tile.grossPL.tone, tile.balance.tone}), "colours");
}

void TestTradeStatistics::tooltipLines()
{
    // -250.456 is rounded to -250.46, not cut off. The amounts in the tooltip carry no currency
    // sign, unlike those on the tile.
    const TradeReportText::Tooltip loss = TradeReportText::tooltip(trade(-250.456, -4, "2024-01-05T03:50:00Z"));
    QCOMPARE(loss.lines, QStringList({"Date : 05-01-2024", "Points Gain : -4.00", "P&L : -250.46"}));
    // A loss colours the card in a tone of its own, not in the one used for red text.
    QCOMPARE(loss.card, Tone::DeepLoss);
    // With everything absent the lines keep their labels: the date stays empty, both figures read
    // 0.00 and the card is green, as for a trade that did not lose.
    const TradeReportText::Tooltip blank = TradeReportText::tooltip(trade(std::nullopt));
    QCOMPARE(blank.lines, QStringList({"Date : ", "Points Gain : 0.00", "P&L : 0.00"}));
    QCOMPARE(blank.card, kGreen);
}

// No widgets are used, so this macro makes just a QCoreApplication and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestTradeStatistics)
#include "tst_tradestatistics.moc"
