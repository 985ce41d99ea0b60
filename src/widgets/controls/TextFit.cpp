#include "TextFit.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

void keepPlaceholderWhole(QLineEdit *field, int characters)
{
    const QFontMetrics metrics(field->font());
    const int text = std::max(metrics.horizontalAdvance(field->placeholderText()),
                              metrics.horizontalAdvance(QLatin1Char('M')) * characters);
    // The frame's padding on both sides and the clear button's square.
    field->setMinimumWidth(text + metrics.height() + 28);
}
