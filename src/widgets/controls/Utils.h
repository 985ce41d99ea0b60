#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

// The two ways of showing a notice at the bottom of the calling screen's window.
class Utils
{
public:
    // Cuts the notice on screen short, then shows this one floating, with a
    // close button, in the given colour (the default notice colour when none).
    static void showSnackBar(const QString &message, QWidget *context, std::optional<QColor> color = std::nullopt);
    // A plain notice attached to the bottom edge, without a close button; it
    // waits until the notice on screen has gone.
    static void showCustomSnackBar(QWidget *context, const QString &message);
};
