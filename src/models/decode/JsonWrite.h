#pragma once

// Value conversions shared by the records' JSON writers.

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace json_write {

inline nlohmann::ordered_json text(const QString &value)
{
    return value.toStdString();
}

inline nlohmann::ordered_json textOrNull(const std::optional<QString> &value)
{
    return value ? text(*value) : nlohmann::ordered_json(nullptr);
}

inline nlohmann::ordered_json wholeOrNull(const std::optional<qint64> &value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// "yyyy-MM-dd" from the date-time's own calendar fields (no UTC/local conversion).
inline nlohmann::ordered_json day(const QDateTime &value)
{
    const QDate date = value.date();
    if (!date.isValid())
        return std::string();
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day()).toStdString();
}

} // namespace json_write
