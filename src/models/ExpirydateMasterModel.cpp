/*
 * Fills a record from a JSON object by handing readObject a compile-time table that pairs each key
 * with its reader and target member.
 */
#include "ExpirydateMasterModel.h"

#include "models/decode/JsonRead.h"

using namespace json_read;
using M = ExpirydateMasterModel;

ExpirydateMasterModel ExpirydateMasterModel::fromJson(JsonValueRef json)
{
    static constexpr std::array<FieldRule<M>, 3> rules{{
        {"Id", whole<M, &M::Id>},
        {"Date", text<M, &M::Date>},
        {"Instrument", text<M, &M::Instrument>},
    }};
    return readObject(json.value, rules);
}
