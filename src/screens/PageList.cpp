#include "PageList.h"

#include "MyApp.h"
#include "PlaceholderPage.h"
#include "Configuration/ConfigurationScreen.h"
#include "DailyLogin/DailyLoginReportScreen.h"
#include "TradeReport/TradeReportScreen.h"
#include "PriceTracker/PriceTrackerScreen.h"
#include "EquityAchiver/EquityAchiverScreen.h"
#include "UserLogFile/UserLogFile.h"
#include "UserReport/UserReportScren.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"

namespace {

// A slot whose page is not built yet shows its title only.
PageEntry placeholder(const QString &label)
{
    return {label, [title = label.toUpper()](MyApp &, QWidget *parent) -> QWidget * {
                return new PlaceholderPage(title, parent);
            }};
}

QWidget *dailyLoginReport(MyApp &app, QWidget *parent)
{
    DashboardProvider &provider = app.dashboardProvider();
    return new DailyLoginReportScreen(provider.dailyLogins(), provider.userDirectory(), app.prompts(), parent);
}

QWidget *tradeReport(MyApp &app, QWidget *parent)
{
    return new TradeReportScreen(app.tradeBookProvider(), app.prompts(), parent);
}

QWidget *userReport(MyApp &app, QWidget *parent)
{
    DashboardProvider &provider = app.dashboardProvider();
    return new UserReportScren(provider.userDirectory(), provider.autoTrade(), app.prompts(), app.printService(),
                               parent);
}

QWidget *priceTracker(MyApp &app, QWidget *parent)
{
    return new PriceTrackerScreen(app.tradeProvider(), app.prompts(), app.printService(), parent);
}

QWidget *userLogFile(MyApp &app, QWidget *parent)
{
    DashboardProvider &provider = app.dashboardProvider();
    return new UserLogFile(provider.userLogs(), provider.userDirectory(), parent);
}

QWidget *equityAchiver(MyApp &app, QWidget *parent)
{
    return new EquityAchiverScreen(app.dashboardProvider().companies(), app.prompts(), parent);
}

QWidget *configuration(MyApp &app, QWidget *parent)
{
    return new ConfigurationScreen(app.configurationProvider(), app.prompts(), parent);
}

} // namespace

QList<PageEntry> pageList()
{
    return {
        {QStringLiteral("USER REPORT"), userReport},
        {QStringLiteral("Daily Login report"), dailyLoginReport},
        {QStringLiteral("Trade report"), tradeReport},
        {QStringLiteral("LTP Tracker"), priceTracker},
        {QStringLiteral("User Log File"), userLogFile},
        placeholder(QStringLiteral("Mail Section")),
        {QStringLiteral("Zerozo Dararud"), equityAchiver},
        {QStringLiteral("Configuration"), configuration},
    };
}
