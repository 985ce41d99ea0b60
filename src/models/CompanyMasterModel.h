#pragma once

#include <QString>

#include <optional>

struct JsonValueRef;

// One equity company the engine trades.
struct CompanyMasterModel
{
    std::optional<qint64> id;
    std::optional<QString> symbol;
    std::optional<QString> exchange;
    std::optional<QString> CompanyName;
    std::optional<QString> LastUpdateTime;

    // Throws RecordError on the first field that does not convert.
    static CompanyMasterModel fromJson(JsonValueRef json);
};
