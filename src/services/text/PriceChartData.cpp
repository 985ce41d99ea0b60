/*
 * Turns a price list into chart points and cuts the line into coloured runs in one pass. Each
 * point first extends the current run, then opens a new one if its own colour differs.
 */
#include "PriceChartData.h"

#include <algorithm>
#include <cmath>

PriceChartData PriceChartData::of(const QList<OptionPriceModel> &prices)
{
    PriceChartData data;
    std::tie(data.yMin, data.yMax) = yAxisRange(prices);
    data.categories.reserve(prices.size());
    for (qsizetype i = 0; i < prices.size(); ++i) {
        const OptionPriceModel &price = prices.at(i);
        data.categories.append(price.time.value_or(QString()));
        const QPointF point(double(i), price.TradePrice);
        const bool red = isRed(price.TradePrice);
        if (!data.runs.isEmpty()) {
            // The segment into this point has the colour of the point it starts from.
            data.runs.last().points.append(point);
            if (data.runs.last().red == red)
                continue;
        }
        // Prices 5, -2, -3, 4 give green (0, 1), red (1, 2, 3) and green (3), the last holding one
        // point.
        data.runs.append({{point}, red});
    }
    return data;
}

std::pair<double, double> PriceChartData::yAxisRange(const QList<OptionPriceModel> &prices)
{
    if (prices.isEmpty())
        return {0, 100};
    const auto [low, high] = std::minmax_element(prices.cbegin(), prices.cend(),
                                                 [](const OptionPriceModel &a, const OptionPriceModel &b) {
                                                     return a.TradePrice < b.TradePrice;
                                                 });
    return {low->TradePrice - 10, high->TradePrice + 10};
}

bool PriceChartData::isRed(double price)
{
    // The sign bit catches -0.0, which a comparison with zero would miss; NaN can carry one too,
    // so it is excluded.
    return std::signbit(price) && !std::isnan(price);
}
