#pragma once

#include "models/OptionPriceModel.h"
#include "models/TradeHistoryModel.h"

#include <QList>

class QWidget;

// What the chart module (kavro_charts, built on QCustomPlot) offers the pages.
// The module is loaded when a page first makes a chart (ChartLoader), so the
// console's start does not map QCustomPlot. A chart is a widget owned by the
// parent it is made for; the page talks to it only through these interfaces.
class TradesChart
{
public:
    virtual QWidget *widget() = 0;
    virtual void setTrades(const QList<TradeHistoryModel> &trades) = 0;

protected:
    ~TradesChart() = default; // deleted with its parent widget
};

class PricesChart
{
public:
    virtual QWidget *widget() = 0;
    virtual void setPrices(const QList<OptionPriceModel> &prices) = 0;

protected:
    ~PricesChart() = default; // deleted with its parent widget
};

// The module's makers, one per kind of chart, each for a parent widget.
struct ChartMakers
{
    TradesChart *(*trend)(QWidget *parent);   // TRADE REPORT's trend (TradeTrendChart)
    TradesChart *(*balance)(QWidget *parent); // TRADE REPORT's curve (BalanceCurve)
    PricesChart *(*prices)(QWidget *parent);  // LTP TRACKER's chart (PriceChart)
};

// The module's entry point: its makers.
using ChartMakersEntry = const ChartMakers *(*)();
inline constexpr char kChartMakersSymbol[] = "kavroChartMakers";
