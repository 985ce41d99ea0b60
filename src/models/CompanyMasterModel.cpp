/*
 * Fills a company record from a JSON object through a table that pairs each key with its member
 * and the reader for its type.
 */
#include "CompanyMasterModel.h"

#include "models/decode/JsonRead.h"

using namespace json_read;
using M = CompanyMasterModel;

CompanyMasterModel CompanyMasterModel::fromJson(JsonValueRef json)
{
    static constexpr std::array<FieldRule<M>, 5> rules{{
        {"id", whole<M, &M::id>},
        {"symbol", text<M, &M::symbol>},
        {"exchange", sharedText<M, &M::exchange>},
        {"CompanyName", text<M, &M::CompanyName>},
        {"LastUpdateTime", text<M, &M::LastUpdateTime>},
    }};
    return readObject(json.value, rules);
}
