/*
 * Computes the performance figures of a list of trades: wins, losses and streaks, averages, the
 * deepest fall of the balance, and totals per day. TradeStatistics::of runs the passes over the
 * list, and the counting pass must come first because the profit factor and the averages divide by
 * its results. Streaks and the drawdown depend on the order of the list, which is taken as given
 * and not sorted. A missing number counts as 0.
 */
#include "TradeStatistics.h"

#include <algorithm>
#include <map>

namespace {

constexpr qint64 kIndiaOffsetSeconds = 19800;

double valueOr0(const std::optional<JsonNumber> &number)
{
    return number ? toDouble(*number) : 0.0;
}

void countWinsAndLosses(TradeStatistics &s, const QList<TradeHistoryModel> &trades)
{
    int winning = 0;
    int losing = 0;
    for (const TradeHistoryModel &trade : trades) {
        const double pl = valueOr0(trade.PROFIT_LOSS);
        // Each streak grows on its own kind of trade and resets on any other, so a trade with
        // exactly 0 ends both.
        winning = pl > 0.0 ? winning + 1 : 0;
        losing = pl < 0.0 ? losing + 1 : 0;
        s.longestWinningStreak = std::max(s.longestWinningStreak, winning);
        s.longestLosingStreak = std::max(s.longestLosingStreak, losing);
        if (pl > 0.0) {
            // The first win sets the value outright, and later ones compete with it. The largest
            // loss works the same way with min, as losses stay negative.
            s.largestWin = s.wins == 0 ? pl : std::max(s.largestWin, pl);
            ++s.wins;
            s.grossProfit += pl;
        } else if (pl < 0.0) {
            s.largestLoss = s.losses == 0 ? pl : std::min(s.largestLoss, pl);
            ++s.losses;
            // Subtracting a negative result makes grossLoss a positive sum, which the profit
            // factor and the average loss rely on.
            s.grossLoss -= pl;
        }
    }
}

// Walks the running balance keeping the highest balance so far (starting
// with the balance before the first trade); the drawdown at a trade is that
// peak minus the trade's balance, and the deepest one is kept (the first,
// among equal ones). Then looks for the first balance back at its peak.
TradeStatistics::Drawdown deepestFall(const QList<TradeHistoryModel> &trades, double startingBalance)
{
    // Worked example: from 100, results of +20, -30, +5 and +30 give balances 120, 90, 95 and 125.
    // The deepest fall is 30, from index 0 to index 1, which is 25 percent of the peak, and the
    // recovery is at index 3.
    TradeStatistics::Drawdown deepest;
    double balance = startingBalance;
    double peak = startingBalance;
    // -1 stands for the starting balance, which precedes every trade.
    qsizetype peakIndex = -1;
    QList<double> balances;
    balances.reserve(trades.size());
    for (qsizetype i = 0; i < trades.size(); ++i) {
        balance += valueOr0(trades.at(i).PROFIT_LOSS);
        balances.append(balance);
        if (balance > peak) {
            peak = balance;
            peakIndex = i;
        } else if (peak - balance > deepest.amount) {
            deepest.amount = peak - balance;
            deepest.peakBalance = peak;
            deepest.troughBalance = balance;
            deepest.peakIndex = peakIndex;
            deepest.troughIndex = i;
        }
    }
    if (!deepest.exists())
        return deepest;
    // A peak of zero or below has no meaningful percentage, so 0 is given instead of dividing by
    // it.
    deepest.percentOfPeak = deepest.peakBalance > 0.0 ? deepest.amount / deepest.peakBalance * 100.0 : 0.0;
    for (qsizetype i = deepest.troughIndex + 1; i < balances.size(); ++i) {
        // Measured against the peak of the deepest fall; merely reaching that balance again counts
        // as recovered.
        if (balances.at(i) >= deepest.peakBalance) {
            deepest.recoveryIndex = i;
            break;
        }
    }
    return deepest;
}

QList<TradeStatistics::Day> byDay(const QList<TradeHistoryModel> &trades)
{
    std::map<QDate, TradeStatistics::Day> days; // an invalid QDate sorts first
    for (const TradeHistoryModel &trade : trades) {
        const QDate day = TradeStatistics::tradeDay(trade);
        TradeStatistics::Day &row = days[day];
        row.day = day;
        ++row.trades;
        row.profitLoss += valueOr0(trade.PROFIT_LOSS);
        row.points += valueOr0(trade.POINTS_GAIN);
    }
    QList<TradeStatistics::Day> rows;
    rows.reserve(qsizetype(days.size()));
    for (const auto &[day, row] : days) {
        if (day.isValid())
            rows.append(row);
    }
    // Invalid dates sort first in the map, so the loop skips them and their row is added here, at
    // the end.
    if (const auto undated = days.find(QDate()); undated != days.end())
        rows.append(undated->second);
    return rows;
}

} // namespace

QDate TradeStatistics::tradeDay(const TradeHistoryModel &trade)
{
    if (!trade.BUY_TIME)
        return {};
    const QDateTime &buy = *trade.BUY_TIME;
    // Any other time spec takes the general route, where the date is read after the shift in that
    // date-time's own spec.
    if (buy.timeSpec() != Qt::UTC)
        return buy.addSecs(kIndiaOffsetSeconds).date();
    // The back end's UTC instants, the usual case: day arithmetic on the
    // milliseconds, without building a shifted date-time per trade.
    constexpr qint64 msPerDay = 86400000;
    constexpr qint64 unixEpochJulianDay = 2440588;
    const qint64 ms = buy.toMSecsSinceEpoch() + kIndiaOffsetSeconds * 1000;
    // Rounds down, also before 1970, where plain division would round toward zero: -1 ms gives day
    // -1, not day 0. A UTC time of 19:00 on 1 January 1970 shifts to 00:30 the next day and gives
    // day 1.
    const qint64 days = ms >= 0 ? ms / msPerDay : (ms - msPerDay + 1) / msPerDay;
    return QDate::fromJulianDay(unixEpochJulianDay + days);
}

TradeStatistics TradeStatistics::of(const QList<TradeHistoryModel> &trades, double startingBalance)
{
    TradeStatistics s;
    countWinsAndLosses(s, trades);
    // Stays unset without losses, where the division would be by zero.
    if (s.losses > 0)
        s.profitFactor = s.grossProfit / s.grossLoss;
    double total = 0.0;
    for (const TradeHistoryModel &trade : trades)
        total += valueOr0(trade.PROFIT_LOSS);
    // Trades that ended at exactly 0 count in this divisor, though they are neither wins nor
    // losses.
    s.expectancy = trades.isEmpty() ? 0.0 : total / double(trades.size());
    s.averageWin = s.wins > 0 ? s.grossProfit / s.wins : 0.0;
    s.averageLoss = s.losses > 0 ? -s.grossLoss / s.losses : 0.0;
    s.maxDrawdown = deepestFall(trades, startingBalance);
    s.days = byDay(trades);
    return s;
}
