/*
 * Strips explicit direction controls from a text and, for display, wraps what is left in one
 * balanced isolate pair.
 */
#include "OutsideText.h"

namespace OutsideText {

namespace {

constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

} // namespace

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString withoutBidiControls(QString text)
{
    text.removeIf(isBidiControl);
    return text;
}

QString isolated(QString text)
{
    // Stripping comes first, since a pop inside the text would close the wrapper early.
    text = withoutBidiControls(std::move(text));
    if (text.isEmpty())
        return text;
    return kFirstStrongIsolate + text + kPopDirectionalIsolate;
}

} // namespace OutsideText
