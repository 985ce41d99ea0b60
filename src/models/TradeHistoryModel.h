#pragma once

#include "models/decode/JsonNumber.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct JsonValueRef;

// One closed trade of a profit-and-loss report. Every field may be null; numbers keep
// the form they came in (integer or real). Keys with spaces or punctuation become
// underscores ("BUY TIME" -> BUY_TIME, "PROFIT/LOSS" -> PROFIT_LOSS, "NET P&L" -> NET_PnL).
struct TradeHistoryModel
{
    std::optional<QString> Instrument;
    std::optional<JsonNumber> probability;
    std::optional<QDateTime> BUY_TIME;
    std::optional<QDateTime> SELL_TIME;
    std::optional<JsonNumber> QTY;
    std::optional<QString> REASON;
    std::optional<JsonNumber> STOPLOSS;
    std::optional<JsonNumber> TARGET;
    std::optional<JsonNumber> BUY_PRICE;
    std::optional<JsonNumber> SELL_PRICE;
    std::optional<JsonNumber> BUY_VALUE;
    std::optional<JsonNumber> SELL_VALUE;
    std::optional<JsonNumber> PROFIT_LOSS;
    std::optional<JsonNumber> POINTS_GAIN;
    std::optional<JsonNumber> TURNOVER;
    std::optional<JsonNumber> BROKERAGE;
    std::optional<JsonNumber> STT;
    std::optional<JsonNumber> EXCHANGE;
    std::optional<JsonNumber> GST;
    std::optional<JsonNumber> SEBI_CHARGES;
    std::optional<JsonNumber> STAMP_CHARGES;
    std::optional<JsonNumber> TOTAL_CHARGES;
    std::optional<JsonNumber> NET_PnL;

    // Throws RecordError on the first field that does not convert.
    static TradeHistoryModel fromJson(JsonValueRef json);
};
