#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

struct JsonValueRef;

// One user of the trading service, as the back end sends it. Member names are
// the JSON keys. Absent and null values are nullopt.
struct UserDetailsModel
{
    std::optional<qint64> userId;
    std::optional<QString> Broker;
    std::optional<QString> Name;
    std::optional<QString> InvestLimit;
    std::optional<QString> MobileNo;
    std::optional<QString> Email;
    std::optional<QString> LoginId;
    std::optional<QString> LastLogin;
    std::optional<QString> DeviceId;
    std::optional<QString> SubscriptionDate;
    std::optional<qint64> isAuto;
    std::optional<qint64> islocal;
    std::optional<qint64> isNiftyOn;
    std::optional<qint64> isFinNiftyOn;
    std::optional<qint64> isMidCapOn;
    std::optional<qint64> isEquityOn;
    double margin = 0.0;
    std::optional<QString> BANKNIFTY;
    std::optional<QString> NIFTY;
    std::optional<QString> NIFTYFIN;
    std::optional<QString> MIDCAP;
    std::optional<QString> EQUITY;
    std::optional<QString> FirstName;
    std::optional<QString> Message;

    // Throws RecordError on the first field that does not convert; "margin" is required.
    static UserDetailsModel fromJson(JsonValueRef json);
    // As fromJson, into a record that holds its defaults: a long list builds
    // its records where they are kept instead of moving each one there.
    static void readInto(JsonValueRef json, UserDetailsModel &record);
    // Every key, in wire order, with the value as held (null as null).
    nlohmann::ordered_json toJson() const;
};

// The user lists share records: an edit made through one list is seen through the other.
using UserDetailsPtr = std::shared_ptr<UserDetailsModel>;
