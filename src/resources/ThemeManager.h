#pragma once

#include "ThemeRoles.h"

#include <QFont>
#include <QString>

#include <optional>

class QApplication;
class QWidget;

// The application's look: Poppins, the palette and the one style sheet, all
// built from the colours of ColorManager. Widgets take their look by role.
class ThemeManager
{
public:
    // Loads the bundled typeface and applies palette, font and style sheet.
    // Returns false when the typeface could not be loaded (the theme still applies).
    static bool apply(QApplication &app);

    static QString fontFamily();
    // The application-wide style sheet.
    static QString styleSheet();

    // Gives the widget the look of `role`; the coloured roles (ThemeRoles.h)
    // take their colour as well. A widget already shown takes the new look at once.
    static void setStyleRole(QWidget *widget, StyleRole role, std::optional<ColourRole> colour = {});

    // The colour a coloured role gives the widget; invalid when it has none.
    static QColor colourOf(const QWidget *widget);

    // The face of `role`, built on the application font.
    static QFont font(FontRole role);

    // Rich text that shows `text` in the role's colour.
    static QString inColour(const QString &text, ColourRole colour);
};
