#pragma once

#include <QString>

#include <optional>

struct JsonValueRef;

// One trade of the engine on a day. The three prices are required.
struct TradeDataModel
{
    std::optional<qint64> Id;
    std::optional<QString> entry_time;
    std::optional<QString> exit_time;
    std::optional<QString> instrument;
    double EntryPrice = 0.0;
    double ExitPrice = 0.0;
    double PointsGain = 0.0;

    // Throws RecordError on the first field that does not convert.
    static TradeDataModel fromJson(JsonValueRef json);
};
