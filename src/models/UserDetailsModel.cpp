/*
 * Converts a user record from and to JSON. Both reading functions apply the one rule table, so
 * they accept the same keys: fromJson returns a new record, and readInto fills one the caller
 * already owns. toJson lists the keys a second time by hand, so a new field needs a member, a rule
 * and a line in toJson to survive a round trip.
 */
#include "UserDetailsModel.h"

#include "models/decode/JsonRead.h"
#include "models/decode/JsonWrite.h"

using namespace json_read;
using M = UserDetailsModel;

namespace {

// Kept at namespace scope because fromJson and readInto share it. Only margin has the required
// flag: it is a plain double, so a missing value could not be told from 0.
constexpr std::array<FieldRule<M>, 24> rules{{
        {"userId", whole<M, &M::userId>},
        {"Broker", sharedText<M, &M::Broker>},
        {"Name", text<M, &M::Name>},
        {"InvestLimit", sharedText<M, &M::InvestLimit>},
        {"MobileNo", text<M, &M::MobileNo>},
        {"Email", text<M, &M::Email>},
        {"LoginId", text<M, &M::LoginId>},
        {"LastLogin", text<M, &M::LastLogin>},
        {"DeviceId", text<M, &M::DeviceId>},
        {"SubscriptionDate", sharedText<M, &M::SubscriptionDate>},
        {"isAuto", whole<M, &M::isAuto>},
        {"islocal", whole<M, &M::islocal>},
        {"isNiftyOn", whole<M, &M::isNiftyOn>},
        {"isFinNiftyOn", whole<M, &M::isFinNiftyOn>},
        {"isMidCapOn", whole<M, &M::isMidCapOn>},
        {"isEquityOn", whole<M, &M::isEquityOn>},
        {"margin", real<M, &M::margin>, true},
        {"BANKNIFTY", sharedText<M, &M::BANKNIFTY>},
        {"NIFTY", sharedText<M, &M::NIFTY>},
        {"NIFTYFIN", sharedText<M, &M::NIFTYFIN>},
        {"MIDCAP", sharedText<M, &M::MIDCAP>},
        {"EQUITY", sharedText<M, &M::EQUITY>},
        {"FirstName", sharedText<M, &M::FirstName>},
        {"Message", sharedText<M, &M::Message>},
    }};

} // namespace

UserDetailsModel UserDetailsModel::fromJson(JsonValueRef json)
{
    return readObject(json.value, rules);
}

// The caller keeps ownership of the record. A throw can leave it partly filled, so it should then
// be dropped, not used.
void UserDetailsModel::readInto(JsonValueRef json, UserDetailsModel &record)
{
    readObjectInto(json.value, rules, record);
}

nlohmann::ordered_json UserDetailsModel::toJson() const
{
    using namespace json_write;
    // Nulls are written out instead of left out, so the receiver gets the same set of keys for
    // each user. margin needs no such helper, as it always holds a number.
    return {
        {"userId", wholeOrNull(userId)},
        {"Broker", textOrNull(Broker)},
        {"Name", textOrNull(Name)},
        {"InvestLimit", textOrNull(InvestLimit)},
        {"MobileNo", textOrNull(MobileNo)},
        {"Email", textOrNull(Email)},
        {"LoginId", textOrNull(LoginId)},
        {"LastLogin", textOrNull(LastLogin)},
        {"DeviceId", textOrNull(DeviceId)},
        {"SubscriptionDate", textOrNull(SubscriptionDate)},
        {"isAuto", wholeOrNull(isAuto)},
        {"islocal", wholeOrNull(islocal)},
        {"isNiftyOn", wholeOrNull(isNiftyOn)},
        {"isFinNiftyOn", wholeOrNull(isFinNiftyOn)},
        {"isMidCapOn", wholeOrNull(isMidCapOn)},
        {"isEquityOn", wholeOrNull(isEquityOn)},
        {"margin", margin},
        {"BANKNIFTY", textOrNull(BANKNIFTY)},
        {"NIFTY", textOrNull(NIFTY)},
        {"NIFTYFIN", textOrNull(NIFTYFIN)},
        {"MIDCAP", textOrNull(MIDCAP)},
        {"EQUITY", textOrNull(EQUITY)},
        {"FirstName", textOrNull(FirstName)},
        {"Message", textOrNull(Message)},
    };
}
