#pragma once

#include <QString>

class QApplication;

// The application's look: Poppins, the palette and the shared style sheet,
// all built from the named colours of ColorManager.
class ThemeManager
{
public:
    // Loads the bundled typeface and applies palette, font and style sheet.
    // Returns false when the typeface could not be loaded (the theme still applies).
    static bool apply(QApplication &app);

    static QString fontFamily();
    // The application-wide style sheet.
    static QString styleSheet();
};
