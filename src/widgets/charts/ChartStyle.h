#pragma once

class QCustomPlot;

// The look of the report charts on the dark pages: page background, white
// axes, labels and ticks, faint grid lines.
namespace ChartStyle {

void darken(QCustomPlot *plot);

} // namespace ChartStyle
