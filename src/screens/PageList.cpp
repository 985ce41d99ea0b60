#include "PageList.h"

#include "MyApp.h"
#include "Configuration/ConfigurationScreen.h"
#include "DailyLogin/DailyLoginReportScreen.h"
#include "Mail/MailSection.h"
#include "TradeReport/TradeReportScreen.h"
#include "PriceTracker/PriceTrackerScreen.h"
#include "EquityAchiver/EquityAchiverScreen.h"
#include "UserLogFile/UserLogFile.h"
#include "UserReport/UserReportScren.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"

namespace {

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

QWidget *mailSection(MyApp &app, QWidget *parent)
{
    return new MailSection(app.myMailProvider(), app.prompts(), parent);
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
        {QStringLiteral("Mail Section"), mailSection},
        {QStringLiteral("Zerozo Dararud"), equityAchiver},
        {QStringLiteral("Configuration"), configuration},
    };
}
