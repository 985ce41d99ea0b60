/*
 * Reads one closed trade of a report through a table that ties each wire key to a member, which
 * readObject then applies to the JSON object. No rule has the required flag, as each member is an
 * optional.
 */
#include "TradeHistoryModel.h"

#include "models/decode/JsonRead.h"

using namespace json_read;
using M = TradeHistoryModel;

TradeHistoryModel TradeHistoryModel::fromJson(JsonValueRef json)
{
    // The keys are the wire spelling, spaces and punctuation included, and differ from the member
    // names, so a renamed member leaves its key alone. The array size must grow with each added
    // rule, or the table does not compile.
    static constexpr std::array<FieldRule<M>, 23> rules{{
        {"Instrument", sharedText<M, &M::Instrument>},
        {"probability", number<M, &M::probability>},
        {"BUY TIME", dateTimeOrNull<M, &M::BUY_TIME>},
        {"SELL TIME", dateTimeOrNull<M, &M::SELL_TIME>},
        {"QTY", number<M, &M::QTY>},
        {"REASON", sharedText<M, &M::REASON>},
        {"STOPLOSS", number<M, &M::STOPLOSS>},
        {"TARGET", number<M, &M::TARGET>},
        {"BUY PRICE", number<M, &M::BUY_PRICE>},
        {"SELL PRICE", number<M, &M::SELL_PRICE>},
        {"BUY VALUE", number<M, &M::BUY_VALUE>},
        {"SELL VALUE", number<M, &M::SELL_VALUE>},
        {"PROFIT/LOSS", number<M, &M::PROFIT_LOSS>},
        {"POINTS GAIN", number<M, &M::POINTS_GAIN>},
        {"TURNOVER", number<M, &M::TURNOVER>},
        {"BROKERAGE", number<M, &M::BROKERAGE>},
        {"STT", number<M, &M::STT>},
        {"EXCHANGE", number<M, &M::EXCHANGE>},
        {"GST", number<M, &M::GST>},
        {"SEBI CHARGES", number<M, &M::SEBI_CHARGES>},
        {"STAMP CHARGES", number<M, &M::STAMP_CHARGES>},
        {"TOTAL CHARGES", number<M, &M::TOTAL_CHARGES>},
        {"NET P&L", number<M, &M::NET_PnL>},
    }};
    return readObject(json.value, rules);
}
