/*
 * Paints a chip from the button's state in layers: the filled or outlined face, a veil while
 * pressed, a ring for keyboard focus, and the label last so that nothing covers it. The width
 * follows the label and the height is fixed.
 */
#include "ChipButton.h"

#include "resources/ColorManager.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
constexpr qreal cornerRadius = 5;
constexpr int labelPadding = 14;
} // namespace

ChipButton::ChipButton(const QString &label, QWidget *parent) : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    // setChecked has no effect on a button that is not checkable, so the owner's selection depends
    // on this.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChipButton::sizeHint() const
{
    // Rounded up so the label is not short of a fraction of a pixel: an advance of 40.2 gives 41 +
    // 28 = 69.
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(text())) + 2 * labelPadding, faceHeight};
}

void ChipButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor white = ColorManager::whiteA700();

    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColorManager::deepOrange());
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    } else {
        // Half a pixel in, so the 1-pixel line covers whole pixels.
        painter.setPen(QPen(white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColorManager::of(ColourRole::Veil));
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
    if (hasFocus()) {
        // The keyboard focus: a dotted ring inside the face, on either fill.
        painter.setPen(QPen(white, 1, Qt::DotLine));
        // The pressed state may have left the veil as the brush, which would fill the ring.
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks from 5 to 3 so the ring's corners follow those of the face.
        painter.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), cornerRadius - 2, cornerRadius - 2);
    }

    painter.setPen(white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
