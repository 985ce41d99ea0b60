#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

// Reads the back end's date-times: "yyyy-MM-dd", optionally followed by "T" or
// a space and "HH:mm", "HH:mm:ss" or "HH:mm:ss.fff…", optionally followed by
// "Z" or an offset "±hh:mm" / "±hhmm" / "±hh" (a zone needs a time).
// With a zone the result is the instant in Qt::UTC; without one it is a
// Qt::LocalTime date-time with the fields as written. Any other shape, or a
// field out of range, gives nullopt.
std::optional<QDateTime> parseIsoDateTime(QStringView text);
