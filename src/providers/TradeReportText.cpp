/*
 * Turns trades and finished statistics into display strings, with a tone beside those that are
 * coloured. The figures come from TradeBookProvider and TradeStatistics; the arithmetic done here
 * is the average per day and the time shift. Optional numbers pass through valueOr0 and are then
 * fixed to two decimals, while a dash stands where zero would mislead. The functions keep no
 * state, so those that take statistics together with a trade list rely on the caller to pass the
 * list the statistics were made from.
 */
#include "TradeReportText.h"

#include "services/text/DateText.h"
#include "TradeBookProvider.h"

#include <cmath>

namespace TradeReportText {

namespace {

// 5 * 3600 + 30 * 60 seconds.
constexpr qint64 kIndiaOffsetSeconds = 19800;
const QString kRupee = QStringLiteral("₹ ");
const QString kNone = QStringLiteral("—");

double valueOr0(const std::optional<JsonNumber> &number)
{
    return number ? toDouble(*number) : 0.0;
}

QString amount(const std::optional<JsonNumber> &number)
{
    return twoDecimals(valueOr0(number));
}

QString tileTime(const std::optional<QDateTime> &moment)
{
    if (!moment)
        return {};
    // The shift moves the moment itself, so a UTC time of 03:45 is shown as 09:15.
    return DateText::format(moment->addSecs(kIndiaOffsetSeconds), QStringLiteral("dd MMM,yyy HH:mm"));
}

// A number "as text": an integer plainly, a real in its shortest form.
QString plain(const JsonNumber &number)
{
    if (const auto *whole = std::get_if<qint64>(&number))
        return QString::number(*whole);
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", and 50.0 gives
    // "50". From 1e15 up the text switches to exponent form.
    return QString::number(std::get<double>(number), 'g', 15);
}

Toned bySign(double value, QString text)
{
    // The tone comes from the unrounded value, so -0.001 is marked bad although its two decimals
    // are all zeros.
    return {std::move(text), signTone(value)};
}

QString percent(double value)
{
    return twoDecimals(value) + QStringLiteral(" %");
}

} // namespace

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QString twoDecimals(const JsonNumber &value)
{
    return twoDecimals(toDouble(value));
}

Tone signTone(double value)
{
    // signbit also tells minus zero from zero, which a comparison with 0.0 would not.
    return toneOf(!std::signbit(value));
}

Tile Tile::of(const TradeHistoryModel &trade, double balance)
{
    Tile tile;
    tile.instrument = trade.Instrument.value_or(QString());
    // An absent quantity gets the dash, to keep it apart from a real 0. Absent prices and values
    // are shown as 0.00 instead.
    tile.qty = trade.QTY ? plain(*trade.QTY) : kNone;
    tile.buyTime = tileTime(trade.BUY_TIME);
    tile.buyPrice = kRupee + amount(trade.BUY_PRICE);
    tile.buyValue = amount(trade.BUY_VALUE);
    tile.sellTime = tileTime(trade.SELL_TIME);
    tile.sellPrice = kRupee + amount(trade.SELL_PRICE);
    tile.sellValue = amount(trade.SELL_VALUE);
    const double points = valueOr0(trade.POINTS_GAIN);
    tile.points = bySign(points, twoDecimals(points));
    const double pl = valueOr0(trade.PROFIT_LOSS);
    tile.grossPL = bySign(pl, kRupee + twoDecimals(pl));
    // This tone compares with the starting balance, not with zero: a balance of exactly the
    // starting amount is good, and a positive one below it is bad.
    tile.balance = {kRupee + twoDecimals(balance), toneOf(balance >= TradeBookProvider::startingBalance)};
    return tile;
}

Tooltip tooltip(const TradeHistoryModel &trade)
{
    const double pl = valueOr0(trade.PROFIT_LOSS);
    const QString day = trade.BUY_TIME ? DateText::format(*trade.BUY_TIME, QStringLiteral("dd-MM-yyyy")) : QString();
    // Compares with 0.0 instead of using signTone, so a minus zero keeps the good card here.
    return {{QStringLiteral("Date : ") + day, QStringLiteral("Points Gain : ") + amount(trade.POINTS_GAIN),
             QStringLiteral("P&L : ") + twoDecimals(pl)},
            pl < 0.0 ? Tone::DeepLoss : Tone::Good};
}

Totals totals(const JsonNumber &totalPL, const JsonNumber &totalPoints, int selectedDays)
{
    const double pl = toDouble(totalPL);
    const double points = toDouble(totalPoints);
    // The average per day stays blank here and is filled by one of the two branches below. Points
    // of -30 over 3 days give "-10.00" with a bad tone.
    Totals shown{bySign(pl, twoDecimals(pl) + QStringLiteral(" ₹")), bySign(points, twoDecimals(points)), {}};
    // Over 0 days (a To one day before From) there is no average to give.
    if (selectedDays == 0) {
        shown.perDay = {kNone, Tone::Plain};
    } else {
        const double perDay = points / double(selectedDays);
        shown.perDay = bySign(perDay, twoDecimals(perDay));
    }
    return shown;
}

QList<QStringList> summaryRows(const QList<TradeHistoryModel> &trades, double totalPL)
{
    const int total = int(trades.size());
    const int positive = TradeBookProvider::getpositiveTradeCount(trades);
    const int negative = TradeBookProvider::getnegetiveTreadcount(trades);
    return {
        {QStringLiteral("No of Trades"), QString::number(total), QStringLiteral("Win Rate"),
         percent(TradeBookProvider::getWinRate(total, positive))},
        {QStringLiteral("+ Trades"), QString::number(positive), QStringLiteral("% Points Gain"),
         percent(TradeBookProvider::getpercentpointgain(trades))},
        {QStringLiteral("- Trades"), QString::number(negative), QStringLiteral("ROI"),
         percent(TradeBookProvider::roi(totalPL))},
    };
}

QString dayOf(const QList<TradeHistoryModel> &trades, qsizetype index)
{
    if (trades.isEmpty())
        return kNone;
    // Raising the index to 0 maps -1, the balance before any trade, to the first trade. The empty
    // list has to be ruled out first, because at(0) needs an element.
    const QDate day = TradeStatistics::tradeDay(trades.at(std::max<qsizetype>(index, 0)));
    return day.isValid() ? DateRange::fieldText(day) : kNone;
}

QString drawdownText(const TradeStatistics::Drawdown &drawdown, const QList<TradeHistoryModel> &trades)
{
    if (!drawdown.exists())
        return QStringLiteral("none: the balance never fell");
    // A fall of 30 from a peak of 120 starts the line with "₹ 30.00 (25.00 %)". All four parts go
    // in through one arg() call, so the percent sign in the second is not read as a placeholder.
    QString text = QStringLiteral("₹ %1 (%2) from %3 to %4")
                       .arg(twoDecimals(drawdown.amount), percent(drawdown.percentOfPeak),
                            dayOf(trades, drawdown.peakIndex), dayOf(trades, drawdown.troughIndex));
    // Tests whether a recovery index is present, not its value.
    if (drawdown.recoveryIndex)
        return text + QStringLiteral(", recovered on ") + dayOf(trades, *drawdown.recoveryIndex);
    return text + QStringLiteral(", not recovered");
}

QList<std::pair<QString, QString>> moreStatisticsRows(const TradeStatistics &stats,
                                                      const QList<TradeHistoryModel> &trades)
{
    // Without a losing trade the profit factor is unset and shows the dash. Losses carry their
    // minus sign after the currency sign, as in "₹ -50.00".
    return {
        {QStringLiteral("Profit factor"), stats.profitFactor ? twoDecimals(*stats.profitFactor) : kNone},
        {QStringLiteral("Expectancy per trade"), kRupee + twoDecimals(stats.expectancy)},
        {QStringLiteral("Average win"), kRupee + twoDecimals(stats.averageWin)},
        {QStringLiteral("Average loss"), kRupee + twoDecimals(stats.averageLoss)},
        {QStringLiteral("Largest win"), kRupee + twoDecimals(stats.largestWin)},
        {QStringLiteral("Largest loss"), kRupee + twoDecimals(stats.largestLoss)},
        {QStringLiteral("Longest winning streak"), QString::number(stats.longestWinningStreak)},
        {QStringLiteral("Longest losing streak"), QString::number(stats.longestLosingStreak)},
        {QStringLiteral("Max drawdown"), drawdownText(stats.maxDrawdown, trades)},
    };
}

QList<QStringList> dayRows(const TradeStatistics &stats)
{
    QList<QStringList> rows;
    rows.reserve(stats.days.size());
    for (const TradeStatistics::Day &day : stats.days) {
        // Rows keep the order of stats.days, where trades without a day come last and show the
        // dash as their date.
        rows.append({day.day.isValid() ? DateRange::fieldText(day.day) : kNone, QString::number(day.trades),
                     twoDecimals(day.profitLoss), twoDecimals(day.points)});
    }
    return rows;
}

} // namespace TradeReportText
