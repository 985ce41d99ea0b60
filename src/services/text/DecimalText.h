#pragma once

#include <QString>

// The shortest decimal text that reads back as the same number, always with
// a digit after the point: 1500 gives 1500.0, 1234.5 gives 1234.5. Not a
// number and the infinities give "NaN", "Infinity" and "-Infinity".
QString decimalText(double value);

// The same words for a value that is not finite.
QString nonFiniteText(double value);
