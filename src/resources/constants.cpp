/*
 * Turns a border's width, colour and corner radius into style-sheet text, keeping the colour's
 * alpha.
 */
#include "constants.h"

QString OutlineInputBorder::styleSheet() const
{
    return QStringLiteral("border: %1px solid %2; border-radius: %3px;")
        .arg(width)
        .arg(color.name(QColor::HexArgb))
        .arg(radius);
}

OutlineInputBorder getOutlineInputBorder()
{
    return OutlineInputBorder{};
}
