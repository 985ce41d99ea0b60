#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The back end keeps Indian calendar days and clock times and sends instants
// as UTC ISO texts, the way a JavaScript Date prints them.
namespace DemoTime {

inline constexpr int kIndiaOffsetSeconds = 19800; // +05:30

inline QString isoUtc(const QDateTime &instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// An Indian wall-clock time as the UTC instant it is.
inline QDateTime fromIndia(QDate day, QTime time)
{
    return QDateTime(day, time, QTimeZone(kIndiaOffsetSeconds)).toUTC();
}

// The instant an Indian calendar day begins (18:30 UTC of the day before).
inline QString indianMidnight(QDate day)
{
    return isoUtc(fromIndia(day, QTime(0, 0)));
}

inline std::optional<QDate> parseDay(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || text.size() != 10)
        return std::nullopt;
    return day;
}

inline QString dayText(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace DemoTime
