/*
 * Draws option prices by position, with their times as axis labels, and handles zooming, panning
 * and the price tooltip itself. setPrices() rebuilds the graphs and stores the full ranges;
 * zoomAt() and panBy() compute new ranges and keep them inside those. Wheel, double click and
 * pinch all lead to zoomAt(), while a left press either becomes a drag for panBy() or, on release,
 * a click for showTooltipAt().
 */
#include "PriceChart.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/text/PriceChartData.h"

#include <QGestureEvent>
#include <QLabel>
#include <QLocale>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWheelStep = 1.25; // zoom of one wheel notch
constexpr double kDoubleClickZoom = 2.0;
constexpr int kLabelSpacingPx = 90; // room for one time text under the axis
constexpr qreal kDragThreshold = 4;

// Ticks on whole positions only, as many as the axis has room for, each
// labelled with the time text of its price.
class TimeTicker : public QCPAxisTicker
{
public:
    explicit TimeTicker(const QCPAxis *axis) : m_axis(axis) {}

    QStringList categories;

protected:
    double getTickStep(const QCPRange &range) override
    {
        // An axis 900 pixels wide has room for 10 labels; a range of 0 to 99 then gives (99 + 1) /
        // 10, a step of 10. Both minimums matter: a narrow axis must not divide by zero, and a
        // deep zoom must not put ticks between prices.
        const int room = std::max(1, m_axis->axisRect()->width() / kLabelSpacingPx);
        return std::max(1.0, std::ceil((range.size() + 1) / room));
    }

    int getSubTickCount(double) override { return 0; }

    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        const qsizetype index = std::llround(tick);
        // Ticks before the first or after the last price get an empty label, which timeLabels()
        // leaves out.
        return index >= 0 && index < categories.size() ? categories.at(index) : QString();
    }

private:
    const QCPAxis *m_axis;
};

void styleAxis(QCPAxis *axis)
{
    const QPen line(ColorManager::of(ColourRole::PriceAxis));
    axis->setBasePen(line);
    axis->setTickPen(line);
    axis->setSubTickPen(line);
    axis->setTickLabelColor(ColorManager::of(ColourRole::OnDark));
    axis->setTickLabelFont(ThemeManager::font(FontRole::ChartTick));
    axis->grid()->setPen(QPen(ColorManager::of(ColourRole::PriceGrid)));
    axis->grid()->setZeroLinePen(Qt::NoPen);
}

// `range` moved inside `full`, its width kept (at most all of `full`).
QCPRange inside(QCPRange range, const QCPRange &full)
{
    // 80 to 130 inside 0 to 100 becomes 50 to 100. Limiting the width first keeps the upper bound
    // of the clamp from falling below its lower one.
    const double width = std::min(range.size(), full.size());
    const double lower = std::clamp(range.lower, full.lower, full.upper - width);
    return {lower, lower + width};
}

} // namespace

PriceChart::PriceChart(QWidget *parent)
    : QCustomPlot(parent), m_tooltip(new QLabel(this)), m_tooltipTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("priceChart"));
    setAccessibleName(QStringLiteral("Option prices"));
    setBackground(ColorManager::balck255()); // the colour of the card it sits on
    setAntialiasedElements(QCP::aePlottables);
    // A 2-pixel line of thousands of points: segments drawn one by one, without
    // computing a join at every point (which made the first frame 3x slower).
    setPlottingHint(QCP::phFastPolylines, true);
    setNoAntialiasingOnDrag(true);
    grabGesture(Qt::PinchGesture);

    axisRect()->setBackground(Qt::NoBrush);
    xAxis->setTicker(QSharedPointer<TimeTicker>::create(xAxis));
    xAxis->grid()->setVisible(false);
    yAxis->setNumberFormat(QStringLiteral("f"));
    yAxis->setNumberPrecision(2);
    yAxis->setSubTicks(false);
    styleAxis(xAxis);
    styleAxis(yAxis);

    m_tooltip->setObjectName(QStringLiteral("priceTooltip"));
    ThemeManager::setStyleRole(m_tooltip, StyleRole::LightTooltip);
    m_tooltip->hide();
    m_tooltipTimer->setSingleShot(true);
    m_tooltipTimer->setInterval(kTooltipMs);
    connect(m_tooltipTimer, &QTimer::timeout, m_tooltip, &QWidget::hide);

    // Gives the empty chart valid ranges; it needs the ticker and the tooltip set up above.
    setPrices({});
}

void PriceChart::setPrices(const QList<OptionPriceModel> &prices)
{
    const PriceChartData data = PriceChartData::of(prices);
    m_categories = data.categories;
    // The cast holds because the constructor installs a TimeTicker; another ticker on this axis
    // would break it. Its labels must be replaced before the replot below.
    static_cast<TimeTicker *>(xAxis->ticker().data())->categories = m_categories;
    m_prices.clear();
    m_prices.reserve(prices.size());
    for (const OptionPriceModel &price : prices)
        m_prices.append(price.TradePrice);

    // One graph per run of one colour: usually a single one.
    clearGraphs();
    for (const PriceChartData::Run &run : data.runs) {
        QVector<QCPGraphData> points;
        points.reserve(run.points.size());
        for (const QPointF &point : run.points)
            points.append({point.x(), point.y()});
        QCPGraph *graph = addGraph();
        graph->setPen(QPen(run.red ? ColorManager::red() : ColorManager::green(), 2));
        // `true` says that the points are already sorted by x, so they are not sorted again.
        graph->data()->set(points, true);
    }
    // With one price or none the last position would be 0 or less, so the range is kept at least 1
    // wide.
    m_fullX = {0, std::max(1.0, double(prices.size() - 1))};
    m_fullY = {data.yMin, data.yMax};
    m_tooltip->hide();
    showRanges(m_fullX, m_fullY);
    replot();
}

void PriceChart::showRanges(QCPRange x, QCPRange y)
{
    xAxis->setRange(x);
    yAxis->setRange(y);
}

QStringList PriceChart::timeLabels() const
{
    QVector<double> ticks;
    QVector<QString> labels;
    xAxis->ticker()->generate(xAxis->range(), locale(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
    QStringList shown;
    for (const QString &label : std::as_const(labels)) {
        if (!label.isEmpty())
            shown.append(label);
    }
    return shown;
}

void PriceChart::zoomAt(double factor, QPointF viewPoint)
{
    if (factor <= 0)
        return;
    // Keeps the value under the pointer in place: for 0 to 100 shown, factor 2 and the pointer at
    // 25, the width becomes 50 and the share 0.25, which gives 12.5 to 62.5. At the edges inside()
    // shifts the result, and the width stays between kDeepestZoom of the full range and all of it.
    const auto zoomed = [factor](const QCPRange &shown, const QCPRange &full, double at) {
        const double width = std::clamp(shown.size() / factor, full.size() * kDeepestZoom, full.size());
        const double share = shown.size() > 0 ? (at - shown.lower) / shown.size() : 0.5;
        const double lower = at - share * width;
        return inside({lower, lower + width}, full);
    };
    showRanges(zoomed(xAxis->range(), m_fullX, xAxis->pixelToCoord(viewPoint.x())),
               zoomed(yAxis->range(), m_fullY, yAxis->pixelToCoord(viewPoint.y())));
    // A queued replot lets several quick input events share one redraw.
    replot(rpQueuedReplot);
}

void PriceChart::panBy(QPointF pixels)
{
    const QRect plot = axisRect()->rect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto moved = [](const QCPRange &shown, const QCPRange &full, double by) {
        return inside({shown.lower + by, shown.upper + by}, full);
    };
    // The range moves against the drag, so the curve follows the pointer: 40 pixels to the right
    // on a plot 400 wide showing 100 positions shifts it by -10. Pixel y grows downwards, so the y
    // shift keeps its sign.
    showRanges(moved(xAxis->range(), m_fullX, -pixels.x() / plot.width() * xAxis->range().size()),
               moved(yAxis->range(), m_fullY, pixels.y() / plot.height() * yAxis->range().size()));
    replot(rpQueuedReplot);
}

bool PriceChart::showTooltipAt(QPointF viewPoint)
{
    if (m_prices.isEmpty())
        return false;
    // The nearest position wins, and a point beyond either end picks the first or last price. The
    // list must not be empty here, or the upper bound would be -1.
    const qsizetype index =
        std::clamp<qsizetype>(std::llround(xAxis->pixelToCoord(viewPoint.x())), 0, m_prices.size() - 1);
    const double price = m_prices.at(index);
    m_tooltip->setText(m_categories.at(index) + u'\n' + QLocale::c().toString(price, 'f', 2));
    // The label must take its new size before its width and height are used below.
    m_tooltip->adjustSize();
    const QPoint at(int(xAxis->coordToPixel(double(index))), int(yAxis->coordToPixel(price)));
    QPoint corner = at + QPoint(10, -m_tooltip->height() - 10);
    // The tooltip goes above and to the right of the point, then is pushed back into the chart.
    // The inner max() keeps the bounds in order when it is larger than the chart.
    corner.setX(std::clamp(corner.x(), 0, std::max(0, width() - m_tooltip->width())));
    corner.setY(std::clamp(corner.y(), 0, std::max(0, height() - m_tooltip->height())));
    m_tooltip->move(corner);
    m_tooltip->show();
    m_tooltip->raise();
    // Restarts the countdown, so a second click gives the tooltip its full time again.
    m_tooltipTimer->start();
    return true;
}

bool PriceChart::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAt(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint().toPoint()));
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The value is the change in scale: 0.1 zooms by 1.1. At -1 or below the factor is not
            // positive and zoomAt() ignores it.
            zoomAt(1.0 + native->value(), native->position());
            return true;
        }
    }
    return QCustomPlot::event(event);
}

void PriceChart::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120 units; finer devices send parts of it. Two notches zoom by 1.25 *
    // 1.25 = 1.5625, and two back undo that, away from the limits.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    zoomAt(std::pow(kWheelStep, notches), event->position());
    event->accept();
}

void PriceChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    zoomAt(kDoubleClickZoom, event->position());
    event->accept();
}

void PriceChart::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = m_lastDrag = event->position();
    m_dragged = false;
    event->accept();
}

void PriceChart::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QCustomPlot::mouseMoveEvent(event);
    // Small tremors still count as a click. Moving 3 pixels across and 1 down reaches 4 and starts
    // the drag; as m_lastDrag is still the press point, the first pan covers the whole way.
    if (!m_dragged && (event->position() - m_pressedAt).manhattanLength() < kDragThreshold)
        return;
    m_dragged = true;
    panBy(event->position() - m_lastDrag);
    m_lastDrag = event->position();
    event->accept();
}

void PriceChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_dragged)
        showTooltipAt(event->position());
    event->accept();
}
