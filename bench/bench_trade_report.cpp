// TRADE REPORT with large reports:
//   bench_trade_report [trades] [chart-trades] [--decode-only]
//   (defaults 100000 and 10000; run with QT_QPA_PLATFORM=offscreen)
// Measures: a report answer decoded into records (MB/s); records to the first
// painted frame of the report view (tiles, totals, summary, more statistics);
// the statistics alone; and the trend chart of chart-trades trades, first
// frame and one wheel-zoom step, drawn by QCustomPlot (the page's chart) and
// by Qt Charts (a stacked column series with a category axis) in the same run.
#include "ScriptedPrompts.h"
#include "models/decode/DataEnvelope.h"
#include "models/TradeHistoryModel.h"
#include "providers/TradeBookProvider.h"
#include "providers/TradeReportText.h"
#include "providers/TradeStatistics.h"
#include "screens/TradeReport/TradeReportScreen.h"
#include "services/async/Clock.h"
#include "widgets/charts/TradeTrendChart.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QTextStream>
#include <QValueAxis>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// A report answer as the back end sends it: every key of a trade, numbers
// as integers and reals, UTC times.
QByteArray answerBody(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> price(100.0, 450.0);
    QByteArray out = "{\"data\":[";
    out.reserve(qsizetype(count) * 620);
    const QDateTime start(QDate(2025, 1, 1), QTime(3, 50), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const double buy = std::round(price(random) * 20) / 20;
        const double sell = std::round(buy * (0.8 + 0.4 * (random() % 1000) / 1000.0) * 20) / 20;
        const int qty = 15 * (1 + i % 10);
        const QDateTime at = start.addSecs(qint64(i) * 1800);
        const QByteArray buyTime = at.toString(Qt::ISODateWithMs).toLatin1();
        const QByteArray sellTime = at.addSecs(900).toString(Qt::ISODateWithMs).toLatin1();
        const double pl = std::round((sell - buy) * qty * 100) / 100;
        if (i)
            out += ',';
        out += "{\"Instrument\":\"BANKNIFTY " + QByteArray::number(48000 + (i % 20) * 100) + (i % 2 ? " CE" : " PE")
               + "\",\"probability\":" + QByteArray::number(55 + i % 30) + ".5,\"BUY TIME\":\"" + buyTime
               + "\",\"SELL TIME\":\"" + sellTime + "\",\"QTY\":" + QByteArray::number(qty)
               + ",\"REASON\":\"TARGET HIT\",\"STOPLOSS\":" + QByteArray::number(buy * 0.85, 'f', 2)
               + ",\"TARGET\":" + QByteArray::number(buy * 1.25, 'f', 2) + ",\"BUY PRICE\":"
               + QByteArray::number(buy, 'f', 2) + ",\"SELL PRICE\":" + QByteArray::number(sell, 'f', 2)
               + ",\"BUY VALUE\":" + QByteArray::number(buy * qty, 'f', 2) + ",\"SELL VALUE\":"
               + QByteArray::number(sell * qty, 'f', 2) + ",\"PROFIT/LOSS\":" + QByteArray::number(pl, 'f', 2)
               + ",\"POINTS GAIN\":" + QByteArray::number(sell - buy, 'f', 2) + ",\"TURNOVER\":"
               + QByteArray::number((buy + sell) * qty, 'f', 2)
               + ",\"BROKERAGE\":40,\"STT\":1.25,\"EXCHANGE\":12.5,\"GST\":9.45,\"SEBI CHARGES\":0.05,"
                 "\"STAMP CHARGES\":0.75,\"TOTAL CHARGES\":64.0,\"NET P&L\":"
               + QByteArray::number(pl - 64.0, 'f', 2) + "}";
    }
    out += "]}";
    return out;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The trend in Qt Charts: the stacked column series the chart component
// offers, gains and losses as two sets so each column has its colour.
QChartView *qtChartsTrend(const QList<TradeHistoryModel> &trades)
{
    auto *gains = new QBarSet(QStringLiteral("gain"));
    auto *losses = new QBarSet(QStringLiteral("loss"));
    gains->setColor(Qt::green);
    losses->setColor(Qt::red);
    QStringList categories;
    categories.reserve(trades.size());
    QList<qreal> up;
    QList<qreal> down;
    for (qsizetype i = 0; i < trades.size(); ++i) {
        const double value = trades.at(i).PROFIT_LOSS ? toDouble(*trades.at(i).PROFIT_LOSS) : 0.0;
        up << (value < 0 ? 0.0 : value);
        down << (value < 0 ? value : 0.0);
        categories << QString::number(i + 1);
    }
    gains->append(up);
    losses->append(down);
    auto *series = new QStackedBarSeries;
    series->append(gains);
    series->append(losses);
    auto *chart = new QChart;
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    auto *y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
    auto *view = new QChartView(chart);
    view->resize(1100, 650);
    return view;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool decodeOnly = args.contains(QStringLiteral("--decode-only"));
    const QStringList counts = args.filter(QRegularExpression(QStringLiteral("^[0-9]+$")));
    const int count = counts.size() > 0 ? std::max(1, counts.at(0).toInt()) : 100000;
    const int chartCount = counts.size() > 1 ? std::max(1, counts.at(1).toInt()) : 10000;
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
    QTextStream out(stdout);

    // 1. JSON text to records, the reader the client uses.
    const QByteArray body = answerBody(count);
    QList<TradeHistoryModel> trades;
    const double decodeMs = millisecondsOf([&] { trades = DataEnvelope::readList<TradeHistoryModel>(body); });
    out << "decode: " << count << " trades, " << body.size() / 1e6 << " MB in " << decodeMs << " ms = "
        << body.size() / 1e6 / (decodeMs / 1000.0) << " MB/s\n";
    if (decodeOnly)
        return 0;

    // 2. Records to the first painted frame of the report view.
    ScriptedPrompts prompts;
    TradeBookProvider book(&prompts);
    book.updateIsLoading(false);
    auto *page = new TradeReportScreen(book, prompts);
    page->resize(1100, 800);
    page->show();
    page->grab(); // the empty page once, so the frame below measures the report
    QList<double> frames;
    for (int run = 0; run < 5; ++run) {
        QList<TradeHistoryModel> copy = trades;
        copy.detach();
        frames << millisecondsOf([&] {
            book.updateTradeHistoryList(std::move(copy));
            page->grab();
        });
    }
    out << "records to first frame (report view, " << count << " trades): median " << median(frames) << " ms, worst "
        << *std::max_element(frames.begin(), frames.end()) << " ms\n";

    // 3. The statistics alone: totals, the panel, the further statistics.
    QList<double> stats;
    for (int run = 0; run < 5; ++run) {
        stats << millisecondsOf([&] {
            const JsonNumber total = book.getTotalPL();
            TradeReportText::totals(total, book.getTotalPointsGain(), 30);
            TradeReportText::summaryRows(book.tradeHistoryList(), toDouble(total));
            const TradeStatistics more = TradeStatistics::of(book.tradeHistoryList(), TradeBookProvider::startingBalance);
            TradeReportText::moreStatisticsRows(more, book.tradeHistoryList());
            TradeReportText::dayRows(more);
        });
    }
    out << "statistics (" << count << " trades): median " << median(stats) << " ms\n";
    delete page;

    // 4. The trend chart, both libraries, same trades.
    const QList<TradeHistoryModel> chartTrades = trades.mid(0, chartCount);
    auto *plot = new TradeTrendChart;
    plot->resize(1100, 650);
    plot->show();
    const double plotFirst = millisecondsOf([&] {
        plot->setTrades(chartTrades);
        plot->grab();
    });
    QList<double> plotZoom;
    for (int step = 0; step < 5; ++step) {
        plotZoom << millisecondsOf([&] {
            plot->zoomAbout(plot->axisRect()->rect().center(), 0.85);
            plot->replot();
            plot->grab();
        });
    }
    out << "QCustomPlot trend (" << chartCount << " trades): first frame " << plotFirst << " ms, wheel-zoom step median "
        << median(plotZoom) << " ms\n";
    delete plot;

    QChartView *view = nullptr;
    const double chartsFirst = millisecondsOf([&] {
        view = qtChartsTrend(chartTrades);
        view->show();
        view->grab();
    });
    QList<double> chartsZoom;
    for (int step = 0; step < 3; ++step) {
        chartsZoom << millisecondsOf([&] {
            view->chart()->zoom(1.0 / 0.85);
            view->grab();
        });
    }
    out << "Qt Charts trend (" << chartCount << " trades): first frame " << chartsFirst << " ms, wheel-zoom step median "
        << median(chartsZoom) << " ms\n";
    out.flush();
    delete view;
    return 0;
}
