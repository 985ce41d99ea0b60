#pragma once

#include <QString>

#include <optional>

struct JsonValueRef;

// One expiry date of an instrument; the date stays as the back end wrote it.
struct ExpirydateMasterModel
{
    std::optional<qint64> Id;
    std::optional<QString> Date;
    std::optional<QString> Instrument;

    // Throws RecordError on the first field that does not convert.
    static ExpirydateMasterModel fromJson(JsonValueRef json);
};
