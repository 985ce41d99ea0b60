/*
 * Turns a list of trades into a balance line, a dashed line at the starting balance and a marked
 * drawdown. The constructor creates the plot items once, and each setTrades() replaces their data,
 * sets the axes again and replots, which also drops the user's zoom.
 */
#include "BalanceCurve.h"

#include "ChartStyle.h"
#include "providers/TradeBookProvider.h"
#include "providers/TradeReportText.h"
#include "providers/TradeStatistics.h"
#include "resources/ColorManager.h"

BalanceCurve::BalanceCurve(QWidget *parent) : QCustomPlot(parent)
{
    setObjectName(QStringLiteral("balanceCurve"));
    setAccessibleName(QStringLiteral("Balance curve"));
    ChartStyle::darken(this);
    xAxis->setLabel(QStringLiteral("Trade"));
    // Trades are counted: whole numbers on the axis, however far it is zoomed.
    QSharedPointer<QCPAxisTickerFixed> wholeTrades(new QCPAxisTickerFixed);
    wholeTrades->setTickStep(1.0);
    // The tick step may grow only to whole multiples of 1, so no tick falls between two trades.
    wholeTrades->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    xAxis->setTicker(wholeTrades);
    xAxis->setSubTicks(false);
    yAxis->setLabel(QStringLiteral("Balance ₹"));

    m_start = new QCPItemStraightLine(this);
    m_start->setPen(QPen(ColorManager::of(ColourRole::ChartStartLine), 1, Qt::DashLine));

    // Graphs on one layer are drawn in the order they are added: the red fall covers the balance
    // line, and the end dots cover both.
    m_balance = addGraph();
    m_balance->setPen(QPen(ColorManager::green(), 2));
    m_balance->setBrush(ColorManager::of(ColourRole::GainFill));
    m_fall = addGraph();
    m_fall->setPen(QPen(ColorManager::red(), 3));
    m_ends = addGraph();
    m_ends->setLineStyle(QCPGraph::lsNone);
    m_ends->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, ColorManager::red(), ColorManager::red(), 10));

    m_caption = new QCPItemText(this);
    m_caption->setObjectName(QStringLiteral("drawdownCaption"));
    m_caption->setPositionAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Placed as a share of the axis rectangle, so the caption stays in the top left corner while
    // the axes zoom.
    m_caption->position->setType(QCPItemPosition::ptAxisRectRatio);
    m_caption->position->setCoords(0.01, 0.02);
    m_caption->setColor(ColorManager::of(ColourRole::OnDark));
    m_caption->setBrush(ColorManager::balck255());
    m_caption->setPadding(QMargins(8, 4, 8, 4));

    setInteraction(QCP::iRangeZoom, true);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
}

void BalanceCurve::setTrades(const QList<TradeHistoryModel> &trades)
{
    const QList<double> balances = TradeBookProvider::remainingAmounts(trades);
    // One point more than there are trades: balances of 3 trades fill points 1 to 3, and point 0
    // is the start.
    QVector<double> x(balances.size() + 1);
    QVector<double> y(balances.size() + 1);
    x[0] = 0.0;
    y[0] = TradeBookProvider::startingBalance;
    for (qsizetype i = 0; i < balances.size(); ++i) {
        x[i + 1] = double(i + 1);
        y[i + 1] = balances.at(i);
    }
    m_balance->setData(x, y, true);
    // The line runs endlessly through its two points; they need different x values to give it a
    // direction.
    m_start->point1->setCoords(0, TradeBookProvider::startingBalance);
    m_start->point2->setCoords(1, TradeBookProvider::startingBalance);

    const TradeStatistics::Drawdown fall =
        TradeStatistics::of(trades, TradeBookProvider::startingBalance).maxDrawdown;
    QVector<double> fallX;
    QVector<double> fallY;
    if (fall.exists()) {
        // Point k of the curve is the balance after trade k - 1.
        for (qsizetype point = fall.peakIndex + 1; point <= fall.troughIndex + 1; ++point) {
            fallX.append(x.at(point));
            fallY.append(y.at(point));
        }
    }
    m_fall->setData(fallX, fallY, true);
    // first() and last() need a filled list, so without a drawdown the old dots are cleared
    // instead.
    if (fall.exists())
        m_ends->setData({fallX.first(), fallX.last()}, {fallY.first(), fallY.last()}, true);
    else
        m_ends->data()->clear();
    m_caption->setText(QStringLiteral("Max drawdown: ") + TradeReportText::drawdownText(fall, trades));

    m_balance->rescaleAxes();
    // Widens the fitted range by a tenth around its centre, so it must follow rescaleAxes(). The x
    // range is then set by hand; its minimum of 1 keeps the axis from having no width when there
    // are no trades.
    yAxis->scaleRange(1.1, yAxis->range().center());
    xAxis->setRange(0, std::max<double>(1.0, double(balances.size())));
    replot();
}

QString BalanceCurve::caption() const
{
    return m_caption->text();
}
