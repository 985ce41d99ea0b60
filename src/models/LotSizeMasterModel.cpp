/*
 * Fills a lot size record through a rule table; both quantities stay text, and no rule carries the
 * required flag.
 */
#include "LotSizeMasterModel.h"

#include "models/decode/JsonRead.h"

using namespace json_read;
using M = LotSizeMasterModel;

LotSizeMasterModel LotSizeMasterModel::fromJson(JsonValueRef json)
{
    static constexpr std::array<FieldRule<M>, 4> rules{{
        {"id", whole<M, &M::id>},
        {"Instrument", text<M, &M::Instrument>},
        {"Qty", text<M, &M::Qty>},
        {"MaxQty", text<M, &M::MaxQty>},
    }};
    return readObject(json.value, rules);
}
