/*
 * Fills a login record from a JSON object through a table of keys, members and readers.
 */
#include "DailyLoginModel.h"

#include "models/decode/JsonRead.h"

using namespace json_read;
using M = DailyLoginModel;

DailyLoginModel DailyLoginModel::fromJson(JsonValueRef json)
{
    // A new member needs a row here and a larger array size; Margin is kept as text, not a number.
    static constexpr std::array<FieldRule<M>, 9> rules{{
        {"Id", whole<M, &M::Id>},
        {"UserId", text<M, &M::UserId>},
        {"LoginId", text<M, &M::LoginId>},
        {"LoginDate", text<M, &M::LoginDate>},
        {"Margin", text<M, &M::Margin>},
        {"Name", text<M, &M::Name>},
        {"Broker", sharedText<M, &M::Broker>},
        {"MobileNo", text<M, &M::MobileNo>},
        {"Email", text<M, &M::Email>},
    }};
    return readObject(json.value, rules);
}
