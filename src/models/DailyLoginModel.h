#pragma once

#include <QString>

#include <optional>

struct JsonValueRef;

// One login of a user. Member names are the JSON keys; absent and null are nullopt.
struct DailyLoginModel
{
    std::optional<qint64> Id;
    std::optional<QString> UserId;
    std::optional<QString> LoginId;
    std::optional<QString> LoginDate;
    std::optional<QString> Margin;
    std::optional<QString> Name;
    std::optional<QString> Broker;
    std::optional<QString> MobileNo;
    std::optional<QString> Email;

    // Throws RecordError on the first field that does not convert.
    static DailyLoginModel fromJson(JsonValueRef json);
};
