#pragma once

#include "models/OptionPriceModel.h"

#include <QChartView>
#include <QList>
#include <QStringList>

class QCategoryAxis;
class QLabel;
class QTimer;
class QValueAxis;

// The LTP TRACKER price chart as it was drawn with Qt Charts, kept only for
// bench_ltp_tracker to measure against the QCustomPlot chart the page uses
// (widgets/PriceChart): a line over a window's prices, x a category axis of
// their time texts, y from the lowest price minus 10 to the highest plus 10
// (0 to 100 without prices), segments red or green by the sign of their
// price (PriceChartData). No markers or labels on the line.
//
// The mouse wheel, a double click and a pinch zoom both axes around the
// pointer, down to 1 % of each axis; dragging pans inside the data; there is
// no rubber-band zoom. A click shows the nearest price's time and price on a
// white card for 3 seconds.
class QtChartsPriceChart : public QChartView
{
    Q_OBJECT

public:
    explicit QtChartsPriceChart(QWidget *parent = nullptr);

    void setPrices(const QList<OptionPriceModel> &prices);

    // Zooms both axes by `factor` (above 1 zooms in) around a point of the
    // view, keeping every axis between 1 % and all of its range.
    void zoomAt(double factor, QPointF viewPoint);
    // Moves the shown ranges by a distance in view pixels, inside the data.
    void panBy(QPointF pixels);
    // Shows the tooltip of the price nearest to a point of the view; false
    // when there is none.
    bool showTooltipAt(QPointF viewPoint);

    // The x axis: positions of the prices, labelled with their time texts.
    QCategoryAxis *xAxis() const { return m_x; }
    QValueAxis *yAxis() const { return m_y; }
    QLabel *tooltip() const { return m_tooltip; }
    static constexpr int kTooltipMs = 3000;
    static constexpr double kDeepestZoom = 0.01;

protected:
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Span
    {
        double low;
        double high;
    };

    void applyRanges();
    void relabel();
    QPointF valueAt(QPointF viewPoint) const;

    QCategoryAxis *m_x; // labels a few shown positions with their time texts
    QValueAxis *m_y;
    QStringList m_categories;
    QList<double> m_prices;
    Span m_fullX{0, 1};
    Span m_fullY{0, 100};
    Span m_shownX{0, 1};
    Span m_shownY{0, 100};
    QLabel *m_tooltip;
    QTimer *m_tooltipTimer;
    QPointF m_pressedAt;
    QPointF m_lastDrag;
    bool m_dragged = false;
};
