/*
 * Paints a checkable button as a track with a thumb at one end; QAbstractButton keeps the checked
 * state and handles the toggling, and the paint only reads it.
 */
#include "ToggleSwitch.h"

#include "resources/ColorManager.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ToggleSwitch::sizeHint() const
{
    return {52, 30};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the hinted 52 by 30 the track runs from x 4 to 48 and is 16 high, while the thumb's
    // radius is 11, so the thumb stands out above and below it.
    const QRectF track = QRectF(rect()).adjusted(4, 7, -4, -7);
    const qreal thumbRadius = rect().height() / 2.0 - 4;
    const QColor onColour = ColorManager::green();
    const QColor offColour = ColorManager::red();

    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? onColour.lighter(150) : ColorManager::of(ColourRole::SwitchOff));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    // The thumb reaches 2 pixels past the track's end: at width 52 its centre is at 48 - 11 + 2 =
    // 39 when on and at 4 + 11 - 2 = 13 when off.
    const qreal thumbX = isChecked() ? track.right() - thumbRadius + 2 : track.left() + thumbRadius - 2;
    painter.setBrush(isChecked() ? onColour : offColour);
    painter.drawEllipse(QPointF(thumbX, rect().center().y() + 0.5), thumbRadius, thumbRadius);

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}
