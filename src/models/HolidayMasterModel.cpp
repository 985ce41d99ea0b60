#include "HolidayMasterModel.h"

#include "JsonRead.h"

using namespace json_read;
using M = HolidayMasterModel;

namespace {
// Indian Standard Time is UTC+05:30.
constexpr qint64 kIndiaOffsetSeconds = 19800;

void readShiftedDate(M &record, Value &value, std::string_view key)
{
    // addSecs keeps the kind: a UTC instant stays UTC, a local date-time stays local.
    record.Date = isoDateTime(value, key).addSecs(kIndiaOffsetSeconds);
}
} // namespace

HolidayMasterModel HolidayMasterModel::fromJson(JsonValueRef json)
{
    static constexpr std::array<FieldRule<M>, 3> rules{{
        {"id", whole<M, &M::id>},
        {"Date", readShiftedDate, true},
        {"Description", text<M, &M::Description>},
    }};
    return readObject(json.value, rules);
}
