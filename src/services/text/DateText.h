#pragma once

#include <QDateTime>
#include <QString>

// Date patterns as operators read them ("dd-MMM-yyyy hh:mm:ss a", "EEE dd-MMM-yyyy"),
// with English (United States) names of months and days. The date-time's own
// fields are written as held: no conversion between UTC and local time.
namespace DateText {

QString format(const QDateTime &moment, const QString &pattern);

} // namespace DateText
