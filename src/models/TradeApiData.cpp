/*
 * Writes the report request as a JSON object; ordered_json keeps the keys in the order listed.
 */
#include "TradeApiData.h"

#include "models/decode/JsonWrite.h"

nlohmann::ordered_json TradeApiData::toJson() const
{
    using namespace json_write;
    return {
        {"userId", text(userId)},
        {"fromDate", day(fromDate)},
        {"toDate", day(toDate)},
        {"reportType", text(reportType)},
    };
}
