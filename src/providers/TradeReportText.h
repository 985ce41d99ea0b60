#pragma once

#include "TradeStatistics.h"
#include "models/decode/JsonNumber.h"
#include "models/TradeHistoryModel.h"

#include "services/text/Tone.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the TRADE REPORT shows, as texts and their tones: the trade tile, the
// chart's tooltip, the totals card, the summary panel and the panel of
// further statistics. Painting only lays these out, so the rules (two
// decimals, absent values, the 5 h 30 min shift, tones by sign) live and
// are tested here.
namespace TradeReportText {

// A text and what its colour says.
struct Toned
{
    QString text;
    Tone tone = Tone::Plain;
};

// One trade tile, row by row.
struct Tile
{
    QString instrument; // empty when absent
    QString qty;        // "—" when absent
    QString buyTime;    // "dd MMM,yyy HH:mm" of BUY TIME + 5 h 30 min; empty when absent
    QString buyPrice;   // "₹ " and two decimals
    QString buyValue;
    QString sellTime;
    QString sellPrice;
    QString sellValue;
    Toned points;    // two decimals, bad when negative
    Toned grossPL;   // "₹ " and two decimals, bad when negative
    Toned balance;   // "₹ " and two decimals, good from the starting balance up

    static Tile of(const TradeHistoryModel &trade, double balance);
};

// The number with exactly two decimals (an integer 5 gives "5.00").
QString twoDecimals(double value);
QString twoDecimals(const JsonNumber &value);
// Bad for a negative number (minus zero included), good otherwise.
Tone signTone(double value);

// The chart's tooltip: its three lines and the card's colour.
struct Tooltip
{
    QStringList lines; // "Date : dd-MM-yyyy", "Points Gain : x.xx", "P&L : x.xx"
    Tone card;         // a deep loss for a loss, good otherwise
};
Tooltip tooltip(const TradeHistoryModel &trade);

// The totals card.
struct Totals
{
    Toned totalPL;     // "300.00 ₹"
    Toned totalPoints; // "-30.00"
    Toned perDay;      // "-10.00"; a plain "—" over a range of 0 days
};
Totals totals(const JsonNumber &totalPL, const JsonNumber &totalPoints, int selectedDays);

// The summary panel's three rows of four cells.
QList<QStringList> summaryRows(const QList<TradeHistoryModel> &trades, double totalPL);

// The further statistics as label / value pairs, and the per-day table's rows
// (date, trades, P&L, points).
QList<std::pair<QString, QString>> moreStatisticsRows(const TradeStatistics &stats,
                                                      const QList<TradeHistoryModel> &trades);
QList<QStringList> dayRows(const TradeStatistics &stats);
// The Indian day of the trade at an index as "dd-MM-yyyy" ("—" without BUY
// TIME); index -1 (the starting balance) is the first trade's day.
QString dayOf(const QList<TradeHistoryModel> &trades, qsizetype index);
// The drawdown in one line: amount, percent, from and to, recovery.
QString drawdownText(const TradeStatistics::Drawdown &drawdown, const QList<TradeHistoryModel> &trades);

} // namespace TradeReportText
