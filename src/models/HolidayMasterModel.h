#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct JsonValueRef;

// One market holiday. "Date" is required and is held shifted by 5 h 30 min, so that
// an Indian midnight sent as a UTC instant (18:30 the day before) reads as 00:00 of
// the Indian calendar day; the parsed value keeps its kind (UTC or local).
struct HolidayMasterModel
{
    std::optional<qint64> id;
    QDateTime Date;
    std::optional<QString> Description;

    // Throws RecordError on the first field that does not convert.
    static HolidayMasterModel fromJson(JsonValueRef json);
};
