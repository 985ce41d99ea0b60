// LTP TRACKER with a busy day and a dense window:
//   bench_ltp_tracker [trades] [prices] [picture-folder]   (default 20000 and 3600; QT_QPA_PLATFORM=offscreen)
// Measures: a day of trades from records to the first painted frame of the
// page; the day's XLSX export; a window of prices to the first frame of the
// chart; one zoom step of the chart with its frame. The chart is measured
// twice in the same run: the page's QCustomPlot chart and the same chart
// drawn with Qt Charts (QtChartsPriceChart, kept here only for this).
#include "NoPrinter.h"
#include "QtChartsPriceChart.h"
#include "ProcessUsage.h"
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"
#include "providers/TradeProvider.h"
#include "screens/PriceTracker/PriceTrackerScreen.h"
#include "services/net/ApiConfig.h"
#include "services/async/Clock.h"
#include "services/reports/OptionPriceReport.h"
#include "widgets/charts/PriceChart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cmath>

namespace {

double millis(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// A day as the engine trades it, one trade a second from 09:15 IST, every
// fiftieth still open.
QList<TradeDataModel> dayOfTrades(int count)
{
    static const char *const names[] = {"BANKNIFTY 48000 CE", "BANKNIFTY 47900 PE", "NIFTY 22000 CE",
                                        "NIFTY 21950 PE", "FINNIFTY 21000 CE"};
    const QDateTime open(QDate(2024, 1, 5), QTime(3, 45), Qt::UTC);
    QList<TradeDataModel> trades;
    trades.reserve(count);
    for (int i = 0; i < count; ++i) {
        TradeDataModel trade;
        trade.Id = i + 1;
        trade.entry_time = open.addSecs(i).toString(Qt::ISODateWithMs);
        if (i % 50 != 49)
            trade.exit_time = open.addSecs(i + 600).toString(Qt::ISODateWithMs);
        trade.instrument = QString::fromLatin1(names[i % 5]);
        trade.EntryPrice = 100 + (i % 300) * 0.05;
        trade.ExitPrice = trade.EntryPrice + ((i % 7) - 3) * 1.5;
        trade.PointsGain = trade.ExitPrice - trade.EntryPrice;
        trades.append(trade);
    }
    return trades;
}

QList<OptionPriceModel> windowOfPrices(int count)
{
    QList<OptionPriceModel> prices;
    prices.reserve(count);
    for (int i = 0; i < count; ++i) {
        OptionPriceModel price;
        price.Date = QStringLiteral("2024-01-05");
        price.time = QTime(9, 20).addSecs(i).toString(QStringLiteral("HH:mm:ss"));
        price.TradePrice = std::round((120 + 15 * std::sin(i / 200.0) + (i % 13) * 0.1) * 20) / 20;
        prices.append(price);
    }
    return prices;
}

struct ChartFigures
{
    QList<double> firstFrameMs;
    QList<double> zoomMs;
};

// A chart made, given the prices, shown and painted once (the first frame),
// then forty zoom steps about its centre, each with its frame: twenty in,
// twenty out. Posted work (a queued replot, a layout request) is run before
// the frame is painted, so the frame shows the step.
template <typename Chart>
void measureChart(const QList<OptionPriceModel> &prices, ChartFigures &figures)
{
    QElapsedTimer timer;
    timer.start();
    Chart chart;
    chart.resize(1250, 405); // the card's share of a 900-pixel window
    chart.setPrices(prices);
    chart.show();
    QCoreApplication::sendPostedEvents();
    chart.grab();
    figures.firstFrameMs.append(millis(timer));

    const QPointF centre = chart.rect().center();
    for (int step = 0; step < 40; ++step) {
        timer.restart();
        chart.zoomAt(step < 20 ? 1.25 : 0.8, centre);
        QCoreApplication::sendPostedEvents();
        chart.grab();
        figures.zoomMs.append(millis(timer));
    }
}

// Both charts of the same prices as PNG files, to compare how they look.
template <typename Chart>
void savePicture(const QList<OptionPriceModel> &prices, const QString &file)
{
    Chart chart;
    chart.resize(1250, 405);
    chart.setPrices(prices);
    chart.show();
    QCoreApplication::sendPostedEvents();
    chart.grab().save(file);
}

void printChart(QTextStream &out, const char *name, const ChartFigures &figures)
{
    out << name << ": first frame median " << median(figures.firstFrameMs) << " ms, worst "
        << *std::max_element(figures.firstFrameMs.cbegin(), figures.firstFrameMs.cend())
        << " ms (target 100); zoom step median " << median(figures.zoomMs) << " ms, worst "
        << *std::max_element(figures.zoomMs.cbegin(), figures.zoomMs.cend()) << " ms (target 30)\n";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int tradeCount = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int priceCount = argc > 2 ? std::max(1, atoi(argv[2])) : 3600;
    QTextStream out(stdout);
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(15, 0)));

    // The page's own start-up load of the day is answered with no trades.
    TestHttpsServer server;
    server.trustInThisProcess();
    server.setReply({.status = 200, .body = R"({"data":[]})"});
    ApiConfig::setCurrent({server.baseUrl(), QStringLiteral("token"), QStringLiteral("cookie"), server.baseUrl()});

    ScriptedPrompts prompts;
    NoPrinter printer;
    TradeProvider holder(&prompts);
    PriceTrackerScreen page(holder, prompts, printer);
    page.resize(1280, 900);
    page.show();
    QCoro::waitFor(holder.getTradeData(Clock::now()));
    page.grab();

    // Records to the first painted frame of the page.
    const QList<TradeDataModel> trades = dayOfTrades(tradeCount);
    QList<double> frameMs;
    for (int round = 0; round < 5; ++round) {
        QList<TradeDataModel> copy(trades.begin(), trades.end());
        QElapsedTimer timer;
        timer.start();
        holder.updateTradeData(std::move(copy));
        page.grab();
        frameMs.append(millis(timer));
    }

    // The day's spreadsheet.
    QList<double> xlsxMs;
    QList<double> xlsxCpu;
    qint64 xlsxBytes = 0;
    for (int round = 0; round < 5; ++round) {
        const double cpu = ProcessUsage::cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        const ExportResult result = QCoro::waitFor(OptionPriceReport::exportToExcel(trades, QDate(2024, 1, 5)));
        xlsxMs.append(millis(timer));
        xlsxCpu.append((ProcessUsage::cpuSeconds() - cpu) * 1000);
        xlsxBytes = result.bytes.size();
        if (!result.ok())
            out << "export failed: " << result.error << '\n';
    }

    // Prices to the first frame of the chart, and zoom steps: both
    // libraries, alternating, five charts each.
    const QList<OptionPriceModel> prices = windowOfPrices(priceCount);
    ChartFigures customPlot;
    ChartFigures qtCharts;
    for (int round = 0; round < 5; ++round) {
        measureChart<PriceChart>(prices, customPlot);
        measureChart<QtChartsPriceChart>(prices, qtCharts);
    }

    if (argc > 3) {
        const QDir folder(QString::fromLocal8Bit(argv[3]));
        savePicture<PriceChart>(prices, folder.filePath(QStringLiteral("price-chart-qcustomplot.png")));
        savePicture<QtChartsPriceChart>(prices, folder.filePath(QStringLiteral("price-chart-qtcharts.png")));
    }

    out << "trades " << tradeCount << ", prices " << priceCount << '\n';
    out << "records to first frame: median " << median(frameMs) << " ms, worst "
        << *std::max_element(frameMs.cbegin(), frameMs.cend()) << " ms (target 100)\n";
    out << "XLSX export: best " << *std::min_element(xlsxMs.cbegin(), xlsxMs.cend()) << " ms, median "
        << median(xlsxMs) << " ms, processor median " << median(xlsxCpu) << " ms, " << xlsxBytes
        << " bytes (target 1000)\n";
    printChart(out, "QCustomPlot chart (the page's)", customPlot);
    printChart(out, "Qt Charts chart", qtCharts);
    out << "Qt Charts / QCustomPlot: first frame " << median(qtCharts.firstFrameMs) / median(customPlot.firstFrameMs)
        << "x, zoom step " << median(qtCharts.zoomMs) / median(customPlot.zoomMs) << "x\n";
    out << "peak resident memory " << ProcessUsage::peakRssKiB() / 1024 << " MiB\n";
    return 0;
}
