#pragma once

#include "services/changes/ReadinessChecks.h"

#include <QString>

// The operator's readiness limits, kept in the preference file beside the
// mail settings; an absent or unreadable value gives its default.
namespace ReadinessSettings {

ReadinessLimits load(const QString &preferenceFile);
// True when written.
bool store(const QString &preferenceFile, const ReadinessLimits &limits);

} // namespace ReadinessSettings
