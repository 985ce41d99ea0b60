#pragma once

#include "models/OptionPriceModel.h"

#include <QList>
#include <QPointF>
#include <QStringList>

// What the LTP TRACKER chart draws from a window's prices: one point per
// price at its position (the category axis shows its time text), the y-axis
// bounds, and the line cut into runs of one colour. A segment takes the
// colour of the point it starts from: red when the price is written with a
// minus sign, green otherwise.
struct PriceChartData
{
    struct Run
    {
        QList<QPointF> points; // neighbouring runs share their joining point
        bool red = false;
    };

    QStringList categories; // the time texts, empty for a price without one
    QList<Run> runs;
    double yMin = 0;
    double yMax = 100;

    static PriceChartData of(const QList<OptionPriceModel> &prices);

    // From the lowest price minus 10 to the highest plus 10; 0 to 100 without prices.
    static std::pair<double, double> yAxisRange(const QList<OptionPriceModel> &prices);
    // The price's text has a minus sign (minus zero included).
    static bool isRed(double price);
};
