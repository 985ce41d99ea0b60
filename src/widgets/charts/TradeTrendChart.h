#pragma once

#include "Charts.h"
#include "models/TradeHistoryModel.h"

#include <qcustomplot.h>

#include <QList>
#include <QTimer>

class QLabel;

// The TRADE REPORT's trend: one column per trade, at the categories 1..n in
// report order, as high as its PROFIT/LOSS, red for a loss (a value with a
// minus sign) and green otherwise. The wheel and a double click zoom both
// axes, down to 1 % of the whole range; there is no panning or selection
// zoom. A click on a column shows its date, points and P&L on a card for
// 3 seconds.
class TradeTrendChart : public QCustomPlot, public TradesChart
{
    Q_OBJECT

public:
    static constexpr double kMinimumZoom = 0.01;
    static constexpr int kTooltipMs = 3000;

    explicit TradeTrendChart(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void setTrades(const QList<TradeHistoryModel> &trades) override;

    // Zooms both axes about a point of the plot (pixels); factor < 1 zooms in.
    void zoomAbout(QPointF at, double factor);
    // The trade whose column is at a point of the plot; -1 for none.
    int tradeAt(QPointF at) const;
    // Shows the tooltip card of a trade near a point of the plot.
    void showTooltip(int trade, QPoint at);
    QLabel *tooltipCard() const { return m_tooltip; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void keepWithinLimits();

    QList<TradeHistoryModel> m_trades;
    QCPBars *m_gains;
    QCPBars *m_losses;
    QCPRange m_fullX;
    QCPRange m_fullY;
    QLabel *m_tooltip;
    QTimer m_tooltipTimer;
    bool m_clamping = false;
};
