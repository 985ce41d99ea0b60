// Renders LTP TRACKER to PNG files, for looking at the page without the demo:
// a day of trades with a tapped tile, the chart of a generated window, an
// empty day and the "Error" dialog.
//   show_pricetracker <folder>      (under xvfb-run -a, or QT_QPA_PLATFORM=offscreen)
#include "NoPrinter.h"
#include "ScriptedPrompts.h"
#include "TradeFixtures.h"
#include "providers/TradeProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "screens/PriceTracker/PriceTrackerScreen.h"
#include "services/async/Clock.h"
#include "widgets/dialogs/ConfirmDialog.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/charts/PriceChart.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace TradeFixtures;

namespace {

// A minute's prices over 35 minutes that wander up from 120.5 to 130.
QList<Json> windowPrices()
{
    QList<Json> prices;
    for (int m = 0; m <= 35; ++m) {
        const double value = std::round((120.5 + 9.5 * m / 35 + 6 * std::sin(m / 3.0)) * 20) / 20;
        prices.append(price(qPrintable(QTime(9, 20).addSecs(m * 60).toString("HH:mm:ss")), value));
    }
    return prices;
}

// Lets events run until the condition holds (at most five seconds).
template<typename Condition>
void waitFor(Condition condition)
{
    for (int i = 0; i < 100 && !condition(); ++i)
        QTest::qWait(50);
}

void save(QWidget &page, const QString &file)
{
    QTest::qWait(150);
    page.grab().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ThemeManager::apply(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(15, 0)));

    TestHttpsServer server;
    server.trustInThisProcess();
    serveTrades(server, "2024-01-05", dayOfTrades());
    serveTrades(server, "2024-01-04", {});
    servePrices(server, windowPrices());

    ScriptedPrompts prompts;
    NoPrinter printer;
    TradeProvider holder(&prompts);
    PriceTrackerScreen page(holder, prompts, printer);
    page.setAutoFillBackground(true);
    QPalette dark = page.palette();
    dark.setColor(QPalette::Window, ColorManager::pageBackground());
    page.setPalette(dark);
    page.resize(1280, 860);
    page.show();
    waitFor([&] { return !holder.instrumentList().isEmpty(); });

    page.takeTrade(0);
    save(page, folder + "/ltp-day.png");

    page.generate();
    waitFor([&] { return page.chartCard()->isVisible(); });
    QTest::qWait(100);
    page.chart()->showTooltipAt(page.chart()->rect().center());
    save(page, folder + "/ltp-chart.png");

    prompts.dateAnswers.enqueue(QDate(2024, 1, 4));
    page.dateField()->setFocus();
    QTest::keyClick(page.dateField()->editor(), Qt::Key_Space);
    waitFor([&] { return holder.tradeList().isEmpty(); });
    holder.updateIsVisible(false);
    save(page, folder + "/ltp-empty-day.png");

    Question error{QStringLiteral("Error"), QStringLiteral("Please select a time duration of 1 hour."), QString(),
                   QStringLiteral("cancle")};
    ConfirmDialog dialog(error, &page);
    dialog.show();
    QTest::qWait(100);
    dialog.grab().save(folder + "/ltp-error-dialog.png");
    return 0;
}
