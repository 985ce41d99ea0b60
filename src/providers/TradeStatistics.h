#pragma once

#include "models/TradeHistoryModel.h"

#include <QDate>
#include <QList>

#include <optional>

// Figures about a trade report beyond its summary, for traders who read a
// run of trades: what is won and lost per trade, streaks, the deepest fall
// of the balance, and the report day by day. Worked out from the report's
// trades alone, in their order; an absent PROFIT/LOSS or POINTS GAIN is 0.
//
// A trade is won when its PROFIT/LOSS is above 0 and lost when it is below
// 0; a trade at exactly 0 is neither, and it breaks a streak.
struct TradeStatistics
{
    // The deepest fall of the running balance from a peak to a later trough.
    struct Drawdown
    {
        double amount = 0.0;        // peak balance minus trough balance; 0 when the balance never fell
        double percentOfPeak = 0.0; // amount / peak balance * 100
        double peakBalance = 0.0;
        double troughBalance = 0.0;
        // The trade after which the peak stood; -1 when it is the starting
        // balance, i.e. the fall starts with the first trade.
        qsizetype peakIndex = -1;
        qsizetype troughIndex = -1;  // -1 when there is no drawdown
        // The first trade after the trough whose balance is back at the peak;
        // none when the balance never got back.
        std::optional<qsizetype> recoveryIndex;

        bool exists() const { return troughIndex >= 0; }
    };

    // The trades of one day (the Indian calendar day of BUY TIME).
    struct Day
    {
        QDate day; // invalid for the trades without BUY TIME
        int trades = 0;
        double profitLoss = 0.0;
        double points = 0.0;
    };

    int wins = 0;
    int losses = 0;
    double grossProfit = 0.0; // sum of the won trades' PROFIT/LOSS
    double grossLoss = 0.0;   // sum of the lost trades' PROFIT/LOSS, as a positive amount
    // grossProfit / grossLoss; none when nothing was lost (no ratio to give).
    std::optional<double> profitFactor;
    double expectancy = 0.0;  // total PROFIT/LOSS / number of trades: what one trade brought on average
    double averageWin = 0.0;  // grossProfit / wins; 0 without wins
    double averageLoss = 0.0; // -grossLoss / losses (negative); 0 without losses
    double largestWin = 0.0;  // the highest PROFIT/LOSS of a won trade; 0 without wins
    double largestLoss = 0.0; // the lowest PROFIT/LOSS of a lost trade (negative); 0 without losses
    int longestWinningStreak = 0; // most won trades in a row
    int longestLosingStreak = 0;  // most lost trades in a row
    Drawdown maxDrawdown;
    QList<Day> days; // by day, oldest first; the trades without BUY TIME last

    // startingBalance: the balance before the first trade.
    static TradeStatistics of(const QList<TradeHistoryModel> &trades, double startingBalance);

    // The Indian calendar day of a trade's BUY TIME (shifted by 5 h 30 min,
    // as the tiles show it); invalid without BUY TIME.
    static QDate tradeDay(const TradeHistoryModel &trade);
};
