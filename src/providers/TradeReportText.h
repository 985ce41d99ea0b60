#pragma once

#include "TradeStatistics.h"
#include "models/JsonNumber.h"
#include "models/TradeHistoryModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the TRADE REPORT shows, as texts and colours: the trade tile, the
// chart's tooltip, the totals card, the summary panel and the panel of
// further statistics. Painting only lays these out, so the rules (two
// decimals, absent values, the 5 h 30 min shift, colours by sign) live and
// are tested here.
namespace TradeReportText {

// A text and its colour.
struct Coloured
{
    QString text;
    QColor colour;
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
    Coloured points;    // two decimals, red when negative
    Coloured grossPL;   // "₹ " and two decimals, red when negative
    Coloured balance;   // "₹ " and two decimals, green from the starting balance up

    static Tile of(const TradeHistoryModel &trade, double balance);
};

// The number with exactly two decimals (an integer 5 gives "5.00").
QString twoDecimals(double value);
QString twoDecimals(const JsonNumber &value);
// Red for a negative number (minus zero included), green otherwise.
QColor signColour(double value);

// The chart's tooltip: its three lines and the card's colour.
struct Tooltip
{
    QStringList lines; // "Date : dd-MM-yyyy", "Points Gain : x.xx", "P&L : x.xx"
    QColor card;       // dark red for a loss, green otherwise
};
Tooltip tooltip(const TradeHistoryModel &trade);

// The totals card.
struct Totals
{
    Coloured totalPL;     // "300.00 ₹"
    Coloured totalPoints; // "-30.00"
    Coloured perDay;      // "-10.00"; "—" in white over a range of 0 days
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
