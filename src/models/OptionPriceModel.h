#pragma once

#include <QString>

#include <optional>

struct JsonValueRef;

// One traded price of an option at a moment. The price is required.
struct OptionPriceModel
{
    std::optional<QString> Date;
    std::optional<QString> time;
    double TradePrice = 0.0;
    std::optional<QString> Instrument;

    // Throws RecordError on the first field that does not convert.
    static OptionPriceModel fromJson(JsonValueRef json);
};
