#pragma once

#include "models/TradeDataModel.h"

#include <QDateTime>
#include <QString>

// The texts of a day trade as the LTP TRACKER tile and the option price
// report show them. Times are read as ISO date-times and shown in Indian
// time ("HH:mm:ss", 5 h 30 min added); the date is the entry time's own day,
// unshifted. A time the reader cannot take is shown as the back end sent it,
// so nothing is hidden and nothing made up; an absent entry time is empty.
struct TradeTileText
{
    QString number;     // "Tread No: 3"
    QString date;       // "2024-01-05"
    QString instrument; // empty when absent
    QString buyTime;
    QString buyPrice;   // "₹ 120.50"
    QString sellTime;   // "Ongoing" for an open trade
    QString sellPrice;
    QString pointsGain; // "-12.50"
    bool loss = false;  // pointsGain is below zero: red

    // The trade at `position` (from 0) of the day's list.
    static TradeTileText of(const TradeDataModel &trade, qsizetype position);

    // Rules the report shares with the tile.
    static QString entryDate(const TradeDataModel &trade);
    // The time shifted to Indian time as "HH:mm:ss".
    static QString indianTime(const std::optional<QString> &time);
    static QString indianTime(const QDateTime &moment);
    // Exactly two digits after the point.
    static QString amount(double value);
};
