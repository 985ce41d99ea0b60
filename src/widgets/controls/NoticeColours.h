#pragma once

#include "services/changes/UiPrompts.h"

#include <QColor>

#include <optional>

class QWidget;

// The colour of a notice of each severity; nullopt is the notices' default.
std::optional<QColor> noticeColour(Severity severity);

// Opens the connection settings of the window `context` belongs to (the
// window offers them as the action named "openConnectionSettings").
void openConnectionSettings(QWidget *context);
