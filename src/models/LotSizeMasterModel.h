#pragma once

#include <QString>

#include <optional>

struct JsonValueRef;

// Lot size of one instrument.
struct LotSizeMasterModel
{
    std::optional<qint64> id;
    std::optional<QString> Instrument;
    std::optional<QString> Qty;
    std::optional<QString> MaxQty;

    // Throws RecordError on the first field that does not convert.
    static LotSizeMasterModel fromJson(JsonValueRef json);
};
