/*
 * Paints a raised button whose label shrinks to the space it gets. The size hint asks for the
 * label at its normal size, while the minimum leaves the label out, so a layout can make the
 * button narrower. Each paint then takes its font from fittedFont, which measures against the
 * current faceRect, so a resize or a new text needs no stored font to be updated.
 */
#include "CustomButton.h"

#include "resources/ColorManager.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace {
// Free space around the face, which also gives the shadow, moved down by 1.5 pixels, room inside
// the widget.
constexpr int outerMargin = 5;
constexpr int cornerRadius = 5;
constexpr int labelPadding = 8;
constexpr int faceHeight = 36;
constexpr qreal minimumPointSize = 1.0;
} // namespace

CustomButton::CustomButton(const QString &label, const QColor &background, std::function<void()> onPressed,
                           QWidget *parent)
    : QAbstractButton(parent), m_background(background)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints the button when the pointer enters or leaves, which the hover shade in paintEvent
    // relies on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Calling an empty std::function throws, so without an action nothing is connected.
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(onPressed)] { action(); });
}

void CustomButton::setBackground(const QColor &background)
{
    if (m_background == background)
        return;
    m_background = background;
    update();
}

QRect CustomButton::faceRect() const
{
    return rect().adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
}

QFont CustomButton::labelFont() const
{
    QFont f = font();
    f.setWeight(QFont::Medium);
    return f;
}

QFont CustomButton::fittedFont() const
{
    QFont f = labelFont();
    // A button 100 wide has a face of 90 and 74 for the label. A label needing 148 at 10 points is
    // therefore first set to 5 points.
    const int available = faceRect().width() - 2 * labelPadding;
    if (available <= 0 || text().isEmpty())
        return f;
    // Scale in proportion first, then step down until the hinted text fits.
    const qreal needed = QFontMetricsF(f).horizontalAdvance(text());
    if (needed > available)
        f.setPointSizeF(std::max(minimumPointSize, f.pointSizeF() * available / needed));
    // Text widths need not shrink exactly in proportion to the point size, so quarter-point steps
    // remove the rest. The loop ends at the minimum size even if the label is still too wide.
    while (QFontMetrics(f).horizontalAdvance(text()) > available && f.pointSizeF() > minimumPointSize)
        f.setPointSizeF(std::max(minimumPointSize, f.pointSizeF() - 0.25));
    return f;
}

QSize CustomButton::sizeHint() const
{
    const int labelWidth = qCeil(QFontMetricsF(labelFont()).horizontalAdvance(text()));
    return {labelWidth + 2 * (labelPadding + outerMargin), faceHeight + 2 * outerMargin};
}

QSize CustomButton::minimumSizeHint() const
{
    // Holds just the padding and margins in width; the height is 36 + 10 = 46, as in sizeHint.
    return {2 * (labelPadding + outerMargin), faceHeight + 2 * outerMargin};
}

void CustomButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QColor face = m_background;
    // Pressed is tested first because the pointer is usually over the button then as well.
    if (isDown())
        face = face.lighter(130);
    else if (underMouse())
        face = face.lighter(115);
    QPainterPath path;
    path.addRoundedRect(QRectF(faceRect()), cornerRadius, cornerRadius);
    // A soft shadow under the face, as a raised button has.
    painter.fillPath(path.translated(0, 1.5), ColorManager::of(ColourRole::Shadow));
    painter.fillPath(path, face);
    if (hasFocus()) {
        painter.setPen(QPen(ColorManager::of(ColourRole::OnDark), 2));
        painter.drawPath(path);
    }

    painter.setFont(fittedFont());
    painter.setPen(ColorManager::of(ColourRole::OnDark));
    painter.drawText(faceRect().adjusted(labelPadding, 0, -labelPadding, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     text());
}
