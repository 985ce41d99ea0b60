#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Reads the back end's date-times: "yyyy-MM-dd", optionally followed by "T" or
// a space and "HH:mm", "HH:mm:ss" or "HH:mm:ss.fff…", optionally followed by
// "Z" or an offset "±hh:mm" / "±hhmm" / "±hh" (a zone needs a time).
// With a zone the result is the instant in Qt::UTC; without one it is a
// Qt::LocalTime date-time with the fields as written. Any other shape, or a
// field out of range, gives nullopt.
std::optional<QDateTime> parseIsoDateTime(QStringView text);

// The same for an optional text: nullopt when absent or unreadable.
std::optional<QDateTime> parseOptionalDateTime(const std::optional<QString> &text);

// Indian Standard Time is UTC+05:30.
inline constexpr qint64 kIndiaOffsetSeconds = 19800;

// The back end's time read as Indian time: 5 h 30 min added to the clock
// fields as written, returned as a UTC value so that a local date-time is not
// moved by a summer-time change on the way. For display.
QDateTime indianWallClock(const QDateTime &moment);
