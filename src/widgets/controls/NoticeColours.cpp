/*
 * Maps a severity to a colour, and reaches a window's settings through an action found by its
 * object name.
 */
#include "NoticeColours.h"

#include "resources/ColorManager.h"

#include <QAction>
#include <QWidget>

std::optional<QColor> noticeColour(Severity severity)
{
    switch (severity) {
    case Severity::Success:
        return ColorManager::green();
    case Severity::Warning:
        return ColorManager::orange();
    case Severity::Error:
        return ColorManager::red();
    case Severity::Information:
        break;
    }
    return std::nullopt;
}

void openConnectionSettings(QWidget *context)
{
    if (!context)
        return;
    // A window without such an action is left alone, and nothing is reported.
    if (auto *open = context->window()->findChild<QAction *>(QStringLiteral("openConnectionSettings")))
        open->trigger();
}
