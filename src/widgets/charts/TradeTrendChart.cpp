/*
 * Draws trades as bars at x positions 1 to n, split over two plottables so that each sign has its
 * own colour. setTrades stores the list, fills both plottables and works out the full ranges that
 * later zooming is measured against. Range changes on either axis arrive at keepWithinLimits
 * through rangeChanged, whether they come from the wheel or from zoomAbout, and m_clamping stops
 * that handler from reacting to its own changes. A left release goes through tradeAt to
 * showTooltip, which ignores the -1 of a miss.
 */
#include "TradeTrendChart.h"

#include "ChartStyle.h"
#include "providers/TradeReportText.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QLabel>

#include <cmath>

namespace {

// In axis units: columns stand 1 apart, so 0.2 stays free between neighbours. tradeAt uses half of
// it as its hit distance, so drawing and clicking agree.
constexpr double kColumnWidth = 0.8;

QCPBars *columns(QCustomPlot *plot, const QColor &colour)
{
    auto *bars = new QCPBars(plot->xAxis, plot->yAxis);
    bars->setWidth(kColumnWidth);
    bars->setPen(Qt::NoPen);
    bars->setBrush(colour);
    bars->setAntialiased(false);
    return bars;
}

// Keeps `range` at least `minimum` and at most `full` wide, inside `full`.
QCPRange limited(QCPRange range, const QCPRange &full, double minimum)
{
    // The width is settled first because the allowed centres depend on it. With full 0.5 to 10.5,
    // a range of 8 to 14 keeps its width 6, its centre moves from 11 to 7.5, and the result is 4.5
    // to 10.5. `minimum` must not exceed the full width, or std::clamp is undefined.
    double size = std::clamp(range.size(), minimum, full.size());
    double centre = range.center();
    centre = std::clamp(centre, full.lower + size / 2, full.upper - size / 2);
    return {centre - size / 2, centre + size / 2};
}

} // namespace

TradeTrendChart::TradeTrendChart(QWidget *parent) : QCustomPlot(parent)
{
    setObjectName(QStringLiteral("trendChart"));
    setAccessibleName(QStringLiteral("Trend"));
    ChartStyle::darken(this);
    // Categories are whole numbers: ticks only on them.
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setTickStep(1.0);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    xAxis->setTicker(ticker);
    xAxis->setSubTicks(false);
    m_gains = columns(this, ColorManager::green());
    m_losses = columns(this, ColorManager::red());
    setInteraction(QCP::iRangeZoom, true);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    // Until setTrades has run, m_fullX has size zero and the handler returns at once.
    connect(xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &TradeTrendChart::keepWithinLimits);
    connect(yAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &TradeTrendChart::keepWithinLimits);

    m_tooltip = new QLabel(this);
    m_tooltip->setObjectName(QStringLiteral("trendTooltip"));
    m_tooltip->hide();
    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setInterval(kTooltipMs);
    connect(&m_tooltipTimer, &QTimer::timeout, m_tooltip, &QWidget::hide);
}

void TradeTrendChart::setTrades(const QList<TradeHistoryModel> &trades)
{
    m_trades = trades;
    QVector<QCPBarsData> gains;
    QVector<QCPBarsData> losses;
    gains.reserve(trades.size());
    double low = 0.0;
    double high = 0.0;
    for (qsizetype i = 0; i < trades.size(); ++i) {
        const auto &pl = trades.at(i).PROFIT_LOSS;
        // A trade without a value still gets a bar of height zero, so category i + 1 keeps
        // matching index i of m_trades.
        const double value = pl ? toDouble(*pl) : 0.0;
        // Red when the value's text has a minus sign: minus zero too.
        (std::signbit(value) ? losses : gains).append(QCPBarsData(double(i + 1), value));
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // True promises sorted keys, which holds because both lists were filled with i rising.
    m_gains->data()->set(gains, true);
    m_losses->data()->set(losses, true);
    // Values from -40 to 160 give a margin of 10 and a y range of -50 to 170. Without a loss the
    // lower edge stays at 0. The minimum of 1 keeps the range from being empty when all values are
    // zero.
    const double margin = std::max(1.0, (high - low) * 0.05);
    // Half a category on each side gives the outer columns room: 3 trades span 0.5 to 3.5. No
    // trades give size zero, which keepWithinLimits treats as nothing to limit.
    m_fullX = QCPRange(0.5, double(trades.size()) + 0.5);
    m_fullY = QCPRange(low - (low < 0 ? margin : 0), high + margin);
    m_clamping = true;
    xAxis->setRange(m_fullX);
    yAxis->setRange(m_fullY);
    m_clamping = false;
    m_tooltip->hide();
    replot();
}

void TradeTrendChart::keepWithinLimits()
{
    if (m_clamping || m_fullX.size() <= 0)
        return;
    // setRange emits rangeChanged while it runs, so without the flag this method would enter
    // itself again.
    m_clamping = true;
    xAxis->setRange(limited(xAxis->range(), m_fullX, m_fullX.size() * kMinimumZoom));
    yAxis->setRange(limited(yAxis->range(), m_fullY, m_fullY.size() * kMinimumZoom));
    m_clamping = false;
}

void TradeTrendChart::zoomAbout(QPointF at, double factor)
{
    // The coordinate under the pointer stays in place unless the limits shift the range: 0.5 to
    // 10.5 scaled by 0.5 about 3 becomes 1.75 to 6.75.
    xAxis->scaleRange(factor, xAxis->pixelToCoord(at.x()));
    yAxis->scaleRange(factor, yAxis->pixelToCoord(at.y()));
    replot(QCustomPlot::rpQueuedReplot);
}

int TradeTrendChart::tradeAt(QPointF at) const
{
    const double x = xAxis->pixelToCoord(at.x());
    // The nearest category is tested first, then the distance to it: x = 2.45 rounds to 2 but lies
    // 0.45 away, more than 0.4, so it falls in the gap.
    const long category = std::lround(x);
    if (category < 1 || category > m_trades.size() || std::abs(x - double(category)) > kColumnWidth / 2)
        return -1;
    const auto &pl = m_trades.at(category - 1).PROFIT_LOSS;
    const double value = pl ? toDouble(*pl) : 0.0;
    // The tolerance is 2 % of the full height, not of the zoomed one. With a full height of 200 it
    // is 4, so a value of 50 is hit from -4 to 54.
    const double y = yAxis->pixelToCoord(at.y());
    // On the column, or in the empty band above/below a short one.
    const bool onColumn = value >= 0 ? y >= std::min(0.0, value) - m_fullY.size() * 0.02 && y <= value + m_fullY.size() * 0.02
                                     : y <= std::max(0.0, value) + m_fullY.size() * 0.02 && y >= value - m_fullY.size() * 0.02;
    return onColumn ? int(category - 1) : -1;
}

void TradeTrendChart::showTooltip(int trade, QPoint at)
{
    if (trade < 0 || trade >= m_trades.size())
        return;
    const TradeReportText::Tooltip tip = TradeReportText::tooltip(m_trades.at(trade));
    m_tooltip->setText(tip.lines.join(QLatin1Char('\n')));
    ThemeManager::setStyleRole(m_tooltip, StyleRole::Tooltip, ColorManager::roleOf(tip.card));
    // The card needs its new size before it is placed, since the position below uses its width and
    // height.
    m_tooltip->adjustSize();
    QPoint place = at + QPoint(12, -m_tooltip->height() - 8);
    // The inner max keeps the upper bound from going below 0 when the card is wider than the
    // chart; the card then starts at the left edge.
    place.setX(std::clamp(place.x(), 0, std::max(0, width() - m_tooltip->width())));
    place.setY(std::clamp(place.y(), 0, std::max(0, height() - m_tooltip->height())));
    m_tooltip->move(place);
    m_tooltip->show();
    m_tooltip->raise();
    // Starting a running timer restarts it, so a second click gives the new card its full time.
    m_tooltipTimer.start();
}

void TradeTrendChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    zoomAbout(event->position(), 0.5);
    event->accept();
}

void TradeTrendChart::mouseReleaseEvent(QMouseEvent *event)
{
    QCustomPlot::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        showTooltip(tradeAt(event->position()), event->position().toPoint());
}
