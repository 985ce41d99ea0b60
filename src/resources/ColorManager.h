#pragma once

#include "ThemeRoles.h"
#include "services/text/Tone.h"

#include <QColor>
#include <QString>

#include <optional>

// The application's named colours. Every page takes its own colours from
// here, by name or by role.
class ColorManager
{
public:
    // "#rrggbb" (opaque) or "#aarrggbb" to a colour. Throws std::invalid_argument
    // when the text is not a hexadecimal number.
    static QColor fromHex(const QString &text);

    static QColor whiteA700();   // light primary colour
    static QColor balck255();    // primary colour: drawer, dark panels and cards
    static QColor blueCrayola(); // label colour of raised buttons
    static QColor green();       // profit, gain, success
    static QColor red();         // loss, failure

    // Material palette colours that screens use by name.
    static QColor orange();      // the selected drawer entry
    static QColor deepOrange();  // action buttons, title bars, table headers
    static QColor pageBackground();

    static QColor of(ColourRole role);
    // The role a tone speaks in: white, green, red, or the deep red of the
    // trend chart's card over a loss.
    static ColourRole roleOf(Tone tone);
    static QColor of(Tone tone) { return of(roleOf(tone)); }

    // The role's name in the application style sheet ("@name" there), and back.
    static QLatin1StringView nameOf(ColourRole role);
    static std::optional<ColourRole> roleNamed(QStringView name);
};
