/*
 * Paints the band and its titles directly in paintEvent, without child labels, from the list set
 * at construction. The joined titles therefore serve as the accessible name.
 */
#include "HeaderBand.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHeight = 45;
constexpr qreal kRadius = 10;

} // namespace

HeaderBand::HeaderBand(QStringList titles, QWidget *parent) : QWidget(parent), m_titles(std::move(titles))
{
    setObjectName(QStringLiteral("headerBand"));
    setAccessibleName(m_titles.join(QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

QSize HeaderBand::sizeHint() const
{
    return {300, kHeight};
}

void HeaderBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band = rect();
    // Round the upper corners only: a rounded rectangle with its lower half squared off.
    QPainterPath shape;
    shape.addRoundedRect(band, kRadius, kRadius);
    QPainterPath lower;
    // At height 45 this rectangle starts at 22.5, well below the upper corners' radius of 10, so
    // it fills in the lower corners alone.
    lower.addRect(band.adjusted(0, band.height() / 2, 0, 0));
    painter.fillPath(shape.united(lower), ColorManager::deepOrange());

    painter.setFont(ThemeManager::font(FontRole::CardTitle));
    painter.setPen(ColorManager::of(ColourRole::OnDark));
    const int columns = int(m_titles.size());
    for (int i = 0; i < columns; ++i) {
        // Both edges are computed from the full width, so neighbours share an edge and rounding
        // does not add up: width 100 with three columns gives 0 to 33, 33 to 66 and 66 to 100.
        // Without titles the division is not reached.
        const int left = width() * i / columns;
        const int right = width() * (i + 1) / columns;
        painter.drawText(QRect(left, 0, right - left, height()), Qt::AlignCenter, m_titles.at(i));
    }
}
