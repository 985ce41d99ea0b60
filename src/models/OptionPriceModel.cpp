/*
 * Reads one price record through a rule table in which only TradePrice has the true flag that
 * makes a field required.
 */
#include "OptionPriceModel.h"

#include "models/decode/JsonRead.h"

using namespace json_read;
using M = OptionPriceModel;

OptionPriceModel OptionPriceModel::fromJson(JsonValueRef json)
{
    static constexpr std::array<FieldRule<M>, 4> rules{{
        {"Date", sharedText<M, &M::Date>},
        {"time", text<M, &M::time>},
        {"TradePrice", real<M, &M::TradePrice>, true},
        {"Instrument", sharedText<M, &M::Instrument>},
    }};
    return readObject(json.value, rules);
}
