// The trade book's figures over a list of trades: pure functions, kept apart
// from the provider so that code needing only them (the chart module) does not
// pull in the provider and the back-end client behind it.
#include "TradeBookProvider.h"

#include <cmath>

namespace {

double valueOr0(const std::optional<JsonNumber> &number)
{
    return number ? toDouble(*number) : 0.0;
}

// A negative value, minus zero included; an absent one is 0.0.
bool isNegative(const std::optional<JsonNumber> &number)
{
    return std::signbit(valueOr0(number));
}

} // namespace

double TradeBookProvider::getRemainingAmount(const QList<TradeHistoryModel> &trades, qsizetype index)
{
    double total = 0.0;
    for (qsizetype i = 0; i <= index && i < trades.size(); ++i)
        total += valueOr0(trades.at(i).PROFIT_LOSS);
    return startingBalance + total;
}

QList<double> TradeBookProvider::remainingAmounts(const QList<TradeHistoryModel> &trades)
{
    // Added in the same order as getRemainingAmount, so each figure is the same to the last bit.
    QList<double> balances;
    balances.reserve(trades.size());
    double total = 0.0;
    for (const TradeHistoryModel &trade : trades) {
        total += valueOr0(trade.PROFIT_LOSS);
        balances.append(startingBalance + total);
    }
    return balances;
}

int TradeBookProvider::getnegetiveTreadcount(const QList<TradeHistoryModel> &trades)
{
    int count = 0;
    for (const TradeHistoryModel &trade : trades)
        count += isNegative(trade.PROFIT_LOSS) ? 1 : 0;
    return count;
}

int TradeBookProvider::getpositiveTradeCount(const QList<TradeHistoryModel> &trades)
{
    return int(trades.size()) - getnegetiveTreadcount(trades);
}

double TradeBookProvider::getWinRate(int total, int positive)
{
    // An empty report has no rate: it reads 0 rather than "nan".
    return total == 0 ? 0.0 : double(positive) / double(total) * 100.0;
}

double TradeBookProvider::getpercentpointgain(const QList<TradeHistoryModel> &trades)
{
    double losers = 0.0;
    double winners = 0.0;
    for (const TradeHistoryModel &trade : trades) {
        const double pl = valueOr0(trade.PROFIT_LOSS);
        (isNegative(trade.POINTS_GAIN) ? losers : winners) += pl;
    }
    const double ratio = (winners - std::abs(losers)) / (winners + std::abs(losers)) * 100.0;
    // 0 / 0 (no trades, or nothing won or lost) and x / 0 are no percentage.
    return std::isfinite(ratio) ? ratio : 0.0;
}

double TradeBookProvider::roi(double totalPL)
{
    return (startingBalance + totalPL - startingBalance) / startingBalance * 100.0;
}
