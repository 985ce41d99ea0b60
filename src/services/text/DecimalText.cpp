/*
 * Writes a double in fixed notation with std::to_chars, after turning NaN and the infinities into
 * words.
 */
#include "DecimalText.h"

#include <charconv>
#include <cmath>

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // Room for the longest case, a tiny negative value: a minus, "0." and about 325 decimals.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString out = QString::fromLatin1(buffer, error == std::errc() ? end - buffer : 0);
    if (!out.contains(QLatin1Char('.')))
        out += QStringLiteral(".0");
    return out;
}
