#include "PageList.h"

#include "MyApp.h"
#include "Configuration/ConfigurationScreen.h"
#include "DailyLogin/DailyLoginReportScreen.h"
#include "Mail/MailSection.h"
#include "TradeReport/TradeReportScreen.h"
#include "PriceTracker/PriceTrackerScreen.h"
#include "Readiness/ReadinessScreen.h"
#include "EquityAchiver/EquityAchiverScreen.h"
#include "UserLogFile/UserLogFile.h"
#include "UserReport/UserReportScren.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"
#include "services/MailPreferences.h"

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

// Positions in the drawer, for READINESS's "Open".
enum PageIndex { UserReportPage = 0, LtpTrackerPage = 3, CompaniesPage = 6, ConfigurationPage = 7 };

// Shows the page that fixes a readiness row, with the row's records in view.
void openReadinessTarget(MyApp &app, const ReadinessTarget &target, const QString &why)
{
    DashboardProvider &provider = app.dashboardProvider();
    ConfigurationProvider &configuration = app.configurationProvider();
    const auto configure = [&](const char *section) {
        configuration.updateSelectedConfig(QString::fromLatin1(section));
        if (!target.instrument.isEmpty())
            configuration.updateSelectedSecrionType(target.instrument);
        provider.updatePageIndex(ConfigurationPage);
    };
    switch (target.page) {
    case ReadinessTarget::Page::UserReport:
        provider.userDirectory().focusUsers(why, target.keys);
        provider.updatePageIndex(UserReportPage);
        break;
    case ReadinessTarget::Page::Companies:
        if (target.keys.isEmpty())
            provider.companies().clearFocus();
        else
            provider.companies().focusCompanies(why, target.keys);
        provider.updatePageIndex(CompaniesPage);
        break;
    case ReadinessTarget::Page::LtpTracker:
        provider.updatePageIndex(LtpTrackerPage); // it opens on today's trades
        break;
    case ReadinessTarget::Page::Holidays:
        configure("HOLIDAY");
        break;
    case ReadinessTarget::Page::Expiries:
        configure("EXPIRY");
        break;
    case ReadinessTarget::Page::LotSize:
        configure("LOT-SIZE");
        break;
    case ReadinessTarget::Page::None:
        break;
    }
}

QWidget *readiness(MyApp &app, QWidget *parent)
{
    DashboardProvider &provider = app.dashboardProvider();
    auto *page = new ReadinessScreen(provider.userDirectory(), app.configurationProvider(), provider.companies(),
                                     app.prompts(), MailPreferences().preferenceFile(), parent);
    QObject::connect(page, &ReadinessScreen::openRequested, page,
                     [&app](const ReadinessTarget &target, const QString &why) { openReadinessTarget(app, target, why); });
    return page;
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
        {QStringLiteral("Readiness"), readiness},
    };
}
