/*
 * Reads and writes two limits as text in an INI file, each checked on its own at load, so a bad
 * margin does not discard a good time.
 */
#include "ReadinessSettings.h"

#include <QSettings>

namespace ReadinessSettings {
namespace {

const QString kMinimumMargin = QStringLiteral("readinessMinimumMargin");
const QString kOpenTradesBy = QStringLiteral("readinessOpenTradesBy");

} // namespace

ReadinessLimits load(const QString &preferenceFile)
{
    const QSettings file(preferenceFile, QSettings::IniFormat);
    ReadinessLimits limits;
    bool ok = false;
    const double margin = file.value(kMinimumMargin).toString().toDouble(&ok);
    if (ok && margin >= 0.0)
        limits.minimumMargin = margin;
    const QTime by = QTime::fromString(file.value(kOpenTradesBy).toString(), QStringLiteral("HH:mm"));
    if (by.isValid())
        limits.openTradesBy = by;
    return limits;
}

bool store(const QString &preferenceFile, const ReadinessLimits &limits)
{
    QSettings file(preferenceFile, QSettings::IniFormat);
    // Two decimals are kept: 0.126 comes back as 0.13.
    file.setValue(kMinimumMargin, QString::number(limits.minimumMargin, 'f', 2));
    file.setValue(kOpenTradesBy, limits.openTradesBy.toString(QStringLiteral("HH:mm")));
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace ReadinessSettings
