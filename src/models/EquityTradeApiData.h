#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// The request of an equity profit-and-loss report; it has no report type.
struct EquityTradeApiData
{
    QString userId;
    QDateTime fromDate;
    QDateTime toDate;

    // "userId", "fromDate", "toDate"; dates as "yyyy-MM-dd" from their own fields.
    nlohmann::ordered_json toJson() const;
};
