/*
 * Applies the dark colours to a plot's background, its bottom and left axes and their grids; it
 * does not replot.
 */
#include "ChartStyle.h"

#include "resources/ColorManager.h"

#include <qcustomplot.h>

namespace ChartStyle {

void darken(QCustomPlot *plot)
{
    plot->setBackground(ColorManager::pageBackground());
    // The axis rectangle has its own background, apart from the plot's.
    plot->axisRect()->setBackground(ColorManager::pageBackground());
    const QColor text = ColorManager::of(ColourRole::OnDark);
    const QPen white(text);
    const QPen grid(ColorManager::of(ColourRole::ChartGrid), 1, Qt::DotLine);
    for (QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        axis->setBasePen(white);
        axis->setTickPen(white);
        axis->setSubTickPen(white);
        axis->setTickLabelColor(text);
        axis->setLabelColor(text);
        axis->grid()->setPen(grid);
        axis->grid()->setZeroLinePen(QPen(ColorManager::of(ColourRole::ChartZeroLine)));
    }
    // Drawing without antialiasing during a drag makes the repeated redraws cheaper.
    plot->setNoAntialiasingOnDrag(true);
}

} // namespace ChartStyle
