#pragma once

#include "Charts.h"
#include "models/OptionPriceModel.h"

#include <qcustomplot.h>

#include <QList>
#include <QStringList>

class QLabel;
class QTimer;

// The LTP TRACKER price chart: a line over a window's prices, x the prices'
// positions labelled with their time texts, y from the lowest price minus 10
// to the highest plus 10 (0 to 100 without prices), segments red or green by
// the sign of their price (PriceChartData). No markers or labels on the line.
//
// The mouse wheel, a double click and a pinch zoom both axes around the
// pointer, down to 1 % of each axis; dragging pans inside the data; there is
// no rubber-band zoom. A click shows the nearest price's time and price on a
// white card for 3 seconds.
class PriceChart : public QCustomPlot, public PricesChart
{
    Q_OBJECT

public:
    explicit PriceChart(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void setPrices(const QList<OptionPriceModel> &prices) override;

    // Zooms both axes by `factor` (above 1 zooms in) around a point of the
    // widget, keeping every axis between 1 % and all of its range.
    void zoomAt(double factor, QPointF viewPoint);
    // Moves the shown ranges by a distance in pixels, inside the data.
    void panBy(QPointF pixels);
    // Shows the tooltip of the price nearest to a point of the widget; false
    // when there is none.
    bool showTooltipAt(QPointF viewPoint);

    // The time texts the x axis shows for its current range and width.
    QStringList timeLabels() const;
    QLabel *tooltip() const { return m_tooltip; }
    static constexpr int kTooltipMs = 3000;
    static constexpr double kDeepestZoom = 0.01;

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showRanges(QCPRange x, QCPRange y);

    QStringList m_categories;
    QList<double> m_prices;
    QCPRange m_fullX{0, 1};
    QCPRange m_fullY{0, 100};
    QLabel *m_tooltip;
    QTimer *m_tooltipTimer;
    QPointF m_pressedAt;
    QPointF m_lastDrag;
    bool m_dragged = false;
};
