// The chart module's entry point: the three charts of the pages, made for a
// parent widget that owns them.
#include "widgets/charts/BalanceCurve.h"
#include "widgets/charts/Charts.h"
#include "widgets/charts/PriceChart.h"
#include "widgets/charts/TradeTrendChart.h"

namespace {

const ChartMakers kMakers{
    [](QWidget *parent) -> TradesChart * { return new TradeTrendChart(parent); },
    [](QWidget *parent) -> TradesChart * { return new BalanceCurve(parent); },
    [](QWidget *parent) -> PricesChart * { return new PriceChart(parent); },
};

} // namespace

extern "C" Q_DECL_EXPORT const ChartMakers *kavroChartMakers()
{
    return &kMakers;
}
