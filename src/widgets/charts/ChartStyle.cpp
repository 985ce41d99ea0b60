#include "ChartStyle.h"

#include "resources/ColorManager.h"

#include <qcustomplot.h>

namespace ChartStyle {

void darken(QCustomPlot *plot)
{
    plot->setBackground(ColorManager::pageBackground());
    plot->axisRect()->setBackground(ColorManager::pageBackground());
    const QPen white(Qt::white);
    const QPen grid(QColor(255, 255, 255, 40), 1, Qt::DotLine);
    for (QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        axis->setBasePen(white);
        axis->setTickPen(white);
        axis->setSubTickPen(white);
        axis->setTickLabelColor(Qt::white);
        axis->setLabelColor(Qt::white);
        axis->grid()->setPen(grid);
        axis->grid()->setZeroLinePen(QPen(QColor(255, 255, 255, 110)));
    }
    plot->setNoAntialiasingOnDrag(true);
}

} // namespace ChartStyle
