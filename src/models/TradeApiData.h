#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// The request of a profit-and-loss report (index options).
struct TradeApiData
{
    QString userId;
    QDateTime fromDate;
    QDateTime toDate;
    QString reportType;

    // "userId", "fromDate", "toDate", "reportType"; dates as "yyyy-MM-dd" from their own fields.
    nlohmann::ordered_json toJson() const;
};
