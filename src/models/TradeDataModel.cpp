/*
 * Reads one trade through a table of key, reader and member.
 */
#include "TradeDataModel.h"

#include "models/decode/JsonRead.h"

using namespace json_read;
using M = TradeDataModel;

TradeDataModel TradeDataModel::fromJson(JsonValueRef json)
{
    // The true flag marks the three prices as required, because their plain doubles have no null
    // state to show a missing value.
    static constexpr std::array<FieldRule<M>, 7> rules{{
        {"Id", whole<M, &M::Id>},
        {"entry_time", text<M, &M::entry_time>},
        {"exit_time", text<M, &M::exit_time>},
        {"instrument", text<M, &M::instrument>},
        {"EntryPrice", real<M, &M::EntryPrice>, true},
        {"ExitPrice", real<M, &M::ExitPrice>, true},
        {"PointsGain", real<M, &M::PointsGain>, true},
    }};
    return readObject(json.value, rules);
}
