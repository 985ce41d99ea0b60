#pragma once

#include <QtGlobal>

#include <variant>

// A JSON number as it came on the wire: an integer stays an integer, a real a real.
using JsonNumber = std::variant<qint64, double>;

// The value as a real, whichever form it came in.
inline double toDouble(const JsonNumber &number)
{
    return std::visit([](auto value) { return static_cast<double>(value); }, number);
}
