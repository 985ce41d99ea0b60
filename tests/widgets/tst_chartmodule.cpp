/*
 * Checks when the chart module enters the process and what is reported when it cannot be used. The
 * first test reads the process's memory map before and after asking for the chart makers, so it
 * has to run before anything else loads the module; Qt Test runs the slots in the order they are
 * declared. The other test points ChartLoader at a missing module or a missing symbol.
 */
#include "widgets/charts/ChartLoader.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

// Linux only: looks for the file name in the list of mapped files. The slash ties the match to the
// start of a name, while the end stays open, so a library with a version suffix still matches. An
// unreadable map counts as not mapped.
bool isMapped(const QByteArray &fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/" + fileName);
}

} // namespace

// The charts come from a module loaded with the first one a page makes: the
// console starts without QCustomPlot, and says why when the module is missing.
class TestChartModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qcustomplotLoadsWithTheFirstChart(); // first: nothing has loaded the module yet
    void missingModuleOrEntryPoint_data();
    void missingModuleOrEntryPoint();
    // The source is shared by the whole process, so it is put back after each data row.
    void cleanup() { ChartLoader::setSource({}); }
};

void TestChartModule::qcustomplotLoadsWithTheFirstChart()
{
    QVERIFY2(!isMapped("libQCustomPlotQt6.so"), "QCustomPlot is loaded before any chart");
    QVERIFY(!isMapped("kavro_charts.so"));
    QWidget page;
    QString error;
    const ChartMakers *charts = ChartLoader::makers(&error);
    QVERIFY2(charts, qPrintable(error));
    TradesChart *trend = charts->trend(&page);
    PricesChart *prices = charts->prices(&page);
    QCOMPARE(trend->widget()->parent(), &page);
    QCOMPARE(prices->widget()->parent(), &page);
    QVERIFY(isMapped("libQCustomPlotQt6.so"));
    // A second request hands out the same table of makers.
    QCOMPARE(ChartLoader::makers(&error), charts);
}

void TestChartModule::missingModuleOrEntryPoint_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QByteArray>("entryPoint");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no module") << "kavro_nothing" << QByteArray(kChartMakersSymbol) << "kavro_nothing.so does not exist";
    // Names the real module, so that loading gets as far as the lookup of the symbol.
    QTest::newRow("no entry point") << "kavro_charts" << QByteArray("kavroNoCharts")
                                    << "kavro_charts.so has no entry point kavroNoCharts";
}

void TestChartModule::missingModuleOrEntryPoint()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, entryPoint);
    QFETCH(QString, reason);
    ChartLoader::setSource({module, entryPoint});
    QString error;
    QVERIFY(!ChartLoader::makers(&error));
    QVERIFY2(error.startsWith(QStringLiteral("The module %1 could not be loaded: ").arg(module)), qPrintable(error));
    // The reason is searched for, not compared whole, which leaves room for other text between the
    // fixed start and it.
    QVERIFY2(error.contains(reason), qPrintable(error));
    QWidget page;
    const QLabel *said = ChartLoader::unavailable(error, &page);
    QCOMPARE(said->text(), QStringLiteral("The chart cannot be shown. ") + error);
}

QTEST_MAIN(TestChartModule)
#include "tst_chartmodule.moc"
