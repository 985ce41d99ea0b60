#pragma once

#include "services/text/Tone.h"

#include <QColor>
#include <QString>

// The application's named colours. Every page takes its own colours from here.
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

    // The colour that says what a tone says: white, green, red, or the deep
    // red of the trend chart's card over a loss.
    static QColor of(Tone tone);
};
