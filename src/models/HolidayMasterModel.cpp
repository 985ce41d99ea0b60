#include "HolidayMasterModel.h"

#include "models/decode/IsoDateTime.h"
#include "models/decode/JsonRead.h"

using namespace json_read;
using M = HolidayMasterModel;

namespace {
void readShiftedDate(M &record, Value &value, std::string_view key)
{
    // Shifted to Indian time, keeping the kind: a UTC instant stays UTC, a
    // local date-time stays local with its clock fields 5 h 30 min later.
    const QDateTime read = isoDateTime(value, key);
    const QDateTime shifted = indianWallClock(read);
    record.Date = QDateTime(shifted.date(), shifted.time(), read.timeSpec());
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
