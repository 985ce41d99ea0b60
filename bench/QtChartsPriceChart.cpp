/*
 * Draws option prices as red and green line runs over a time-labelled axis and lets the pointer
 * zoom, pan and query them. setPrices() takes the full ranges from the data and resets the shown
 * ranges to them; zoomAt() and panBy() then change only the shown ranges, clamped inside the full
 * ones. applyRanges() copies the shown ranges to the axes and rewrites the time texts, so it must
 * follow each change, because valueAt() converts pixels with the shown ranges and not with the
 * axes. The press, move and release handlers share m_dragged to tell a click from a drag.
 */
#include "QtChartsPriceChart.h"

#include "resources/ColorManager.h"
#include "services/text/PriceChartData.h"

#include <QCategoryAxis>
#include <QGestureEvent>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QTimer>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWheelStep = 1.25; // zoom of one wheel notch
constexpr double kDoubleClickZoom = 2.0;
constexpr int kLabelSpacingPx = 90;  // room for one time text under the axis
// Pixels of horizontal plus vertical movement: 2 across and 1 down is still a click, 3 and 1 is a
// drag.
constexpr qreal kDragThreshold = 4;

void styleAxis(QAbstractAxis *axis)
{
    axis->setLabelsColor(Qt::white);
    axis->setLinePenColor(QColor(255, 255, 255, 90));
    axis->setGridLineColor(QColor(255, 255, 255, 30));
    QFont font = axis->labelsFont();
    font.setPixelSize(11);
    axis->setLabelsFont(font);
}

} // namespace

QtChartsPriceChart::QtChartsPriceChart(QWidget *parent)
    : QChartView(new QChart, parent), m_x(new QCategoryAxis), m_y(new QValueAxis),
      m_tooltip(new QLabel(this)), m_tooltipTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("priceChart"));
    setAccessibleName(QStringLiteral("Option prices"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setStyleSheet(QStringLiteral("background: transparent;"));
    // Grabbed on the viewport, whose events reach viewportEvent().
    viewport()->grabGesture(Qt::PinchGesture);

    QChart *c = chart();
    c->setBackgroundVisible(false);
    c->setPlotAreaBackgroundVisible(false);
    c->legend()->hide();
    c->setMargins({4, 4, 4, 4});
    // Puts each text at its category's end value instead of the middle of its interval, so
    // relabel() can pass a price's position as that end value.
    m_x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_x->setGridLineVisible(false);
    m_y->setLabelFormat(QStringLiteral("%.2f"));
    styleAxis(m_x);
    styleAxis(m_y);
    // The chart owns the axes from here on; series can attach only to axes already added to it.
    c->addAxis(m_x, Qt::AlignBottom);
    c->addAxis(m_y, Qt::AlignLeft);

    m_tooltip->setObjectName(QStringLiteral("priceTooltip"));
    m_tooltip->setStyleSheet(QStringLiteral(
        "background: white; color: black; border-radius: 5px; padding: 6px 10px; font-size: 12px;"));
    m_tooltip->hide();
    m_tooltipTimer->setSingleShot(true);
    m_tooltipTimer->setInterval(kTooltipMs);
    connect(m_tooltipTimer, &QTimer::timeout, m_tooltip, &QWidget::hide);

    // Comes last because it uses the axes and the tooltip; an empty list gives the x range 0 to 1.
    setPrices({});
}

void QtChartsPriceChart::setPrices(const QList<OptionPriceModel> &prices)
{
    const PriceChartData data = PriceChartData::of(prices);
    m_categories = data.categories;
    m_prices.clear();
    m_prices.reserve(prices.size());
    for (const OptionPriceModel &price : prices)
        m_prices.append(price.TradePrice);

    QChart *c = chart();
    // Deletes the old series too; the axes stay and are used again.
    c->removeAllSeries();
    for (const PriceChartData::Run &run : data.runs) {
        auto *series = new QLineSeries;
        series->setPen(QPen(run.red ? ColorManager::red() : ColorManager::green(), 2));
        series->replace(run.points);
        c->addSeries(series);
        // Attaching works only once the series belongs to the chart.
        series->attachAxis(m_x);
        series->attachAxis(m_y);
    }
    // Positions run from 0 to count - 1; none or a single price would leave no width, so the range
    // is at least 1 wide.
    m_fullX = {0, std::max(1.0, double(prices.size() - 1))};
    m_fullY = {data.yMin, data.yMax};
    m_shownX = m_fullX;
    m_shownY = m_fullY;
    m_tooltip->hide();
    applyRanges();
}

void QtChartsPriceChart::applyRanges()
{
    m_x->setRange(m_shownX.low, m_shownX.high);
    m_y->setRange(m_shownY.low, m_shownY.high);
    relabel();
}

// A few evenly spread positions of the shown range get their time text.
void QtChartsPriceChart::relabel()
{
    // Removed before the early returns, so no text of an earlier range stays behind.
    for (const QString &label : m_x->categoriesLabels())
        m_x->remove(label);
    if (m_categories.isEmpty())
        return;
    const int first = std::max(0, int(std::ceil(m_shownX.low)));
    const int last = std::min(int(m_categories.size()) - 1, int(std::floor(m_shownX.high)));
    // A deep zoom can fall between two positions: 4.2 to 4.7 gives first 5 and last 4, and no
    // text.
    if (last < first)
        return;
    const int room = std::max(1, int(chart()->plotArea().width()) / kLabelSpacingPx);
    // Rounded up so the texts fit the room: 3600 positions on a plot 1170 pixels wide have room
    // for 13, so every 277th is tried.
    const int step = std::max(1, int(std::ceil(double(last - first + 1) / room)));
    m_x->setStartValue(m_shownX.low);
    for (int i = first; i <= last; i += step) {
        const QString &label = m_categories.at(i);
        if (!label.isEmpty() && !m_x->categoriesLabels().contains(label)) // labels must be distinct
            m_x->append(label, i);
    }
}

// Turns a view point into axis values by its share of the plot area; y is measured from the bottom
// because scene y grows downwards. A point outside the plot gives values outside the shown range,
// and a plot without size gives the middle.
QPointF QtChartsPriceChart::valueAt(QPointF viewPoint) const
{
    const QRectF plot = chart()->plotArea();
    const QPointF scene = mapToScene(viewPoint.toPoint());
    const double fx = plot.width() > 0 ? (scene.x() - plot.left()) / plot.width() : 0.5;
    const double fy = plot.height() > 0 ? (plot.bottom() - scene.y()) / plot.height() : 0.5;
    return {m_shownX.low + fx * (m_shownX.high - m_shownX.low), m_shownY.low + fy * (m_shownY.high - m_shownY.low)};
}

void QtChartsPriceChart::zoomAt(double factor, QPointF viewPoint)
{
    if (factor <= 0)
        return;
    const QPointF centre = valueAt(viewPoint);
    // Keeps the value under the pointer at the same share of the span. With 0 to 100 shown in
    // full, factor 1.25 at 25 gives width 80 and share 0.25, so 5 to 85 is shown. Near an edge the
    // clamp moves the span back inside the full range, and the point may shift.
    const auto zoomSpan = [factor](Span shown, Span full, double at) {
        const double fullWidth = full.high - full.low;
        const double width = std::clamp((shown.high - shown.low) / factor, fullWidth * kDeepestZoom, fullWidth);
        const double share = shown.high > shown.low ? (at - shown.low) / (shown.high - shown.low) : 0.5;
        double low = at - share * width;
        low = std::clamp(low, full.low, full.high - width);
        return Span{low, low + width};
    };
    m_shownX = zoomSpan(m_shownX, m_fullX, centre.x());
    m_shownY = zoomSpan(m_shownY, m_fullY, centre.y());
    applyRanges();
}

void QtChartsPriceChart::panBy(QPointF pixels)
{
    const QRectF plot = chart()->plotArea();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto move = [](Span shown, Span full, double by) {
        const double width = shown.high - shown.low;
        const double low = std::clamp(shown.low + by, full.low, full.high - width);
        return Span{low, low + width};
    };
    // Dragging right shows earlier positions: 100 pixels on a 1000-pixel plot showing 20 to 70
    // gives 15 to 65. The y sign is opposite because pixels grow downwards. A span at full width
    // cannot move.
    m_shownX = move(m_shownX, m_fullX, -pixels.x() / plot.width() * (m_shownX.high - m_shownX.low));
    m_shownY = move(m_shownY, m_fullY, pixels.y() / plot.height() * (m_shownY.high - m_shownY.low));
    applyRanges();
}

bool QtChartsPriceChart::showTooltipAt(QPointF viewPoint)
{
    if (m_prices.isEmpty())
        return false;
    // Only the x distance counts; points left or right of the data take the first or last price.
    // The text lookup below relies on one category per price.
    const qsizetype index = std::clamp<qsizetype>(qRound(valueAt(viewPoint).x()), 0, m_prices.size() - 1);
    m_tooltip->setText(m_categories.at(index) + u'\n' + QLocale::c().toString(m_prices.at(index), 'f', 2));
    m_tooltip->adjustSize();
    const QPointF at = mapFromScene(chart()->mapToPosition({double(index), m_prices.at(index)}));
    // Above and to the right of the price, then pushed back inside the view; the inner max keeps
    // the clamp's bounds in order when the card is larger than the view.
    QPoint corner = at.toPoint() + QPoint(10, -m_tooltip->height() - 10);
    corner.setX(std::clamp(corner.x(), 0, std::max(0, width() - m_tooltip->width())));
    corner.setY(std::clamp(corner.y(), 0, std::max(0, height() - m_tooltip->height())));
    m_tooltip->move(corner);
    m_tooltip->show();
    m_tooltip->raise();
    // Starting a running timer begins its interval again, so a new click gets the full time.
    m_tooltipTimer->start();
    return true;
}

bool QtChartsPriceChart::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            // scaleFactor() is the change since the last step, not the total, so successive steps
            // multiply up.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAt(pinch->scaleFactor(), viewport()->mapFromGlobal(pinch->centerPoint().toPoint()));
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The value is an increment: 0.05 becomes factor 1.05.
            zoomAt(1.0 + native->value(), native->position());
            return true;
        }
    }
    return QChartView::viewportEvent(event);
}

void QtChartsPriceChart::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    // A power lets part notches count and opposite turns cancel: two notches back give 0.64, two
    // forward 1.5625.
    zoomAt(std::pow(kWheelStep, notches), event->position());
    event->accept();
}

void QtChartsPriceChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    zoomAt(kDoubleClickZoom, event->position());
    event->accept();
}

void QtChartsPriceChart::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = m_lastDrag = event->position();
    m_dragged = false;
    event->accept();
}

void QtChartsPriceChart::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QChartView::mouseMoveEvent(event);
    if (!m_dragged && (event->position() - m_pressedAt).manhattanLength() < kDragThreshold)
        return;
    m_dragged = true;
    // m_lastDrag is still the press point on the first pan, so the pixels spent reaching the
    // threshold are not lost.
    panBy(event->position() - m_lastDrag);
    m_lastDrag = event->position();
    event->accept();
}

void QtChartsPriceChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_dragged)
        showTooltipAt(event->position());
    event->accept();
}

// The shown ranges survive a resize; the base class resizes the chart first because relabel()
// reads its plot area.
void QtChartsPriceChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    relabel(); // as many time texts as the new width holds
}
