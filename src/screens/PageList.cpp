/*
 * Defines the drawer's pages as a table of labels and factory functions, and the jumps from a
 * readiness row to the page that deals with it. Each factory takes the holders its screen needs
 * from the PageContext and returns a new widget under the given parent. A jump first writes the
 * focus or selection into the shared holders and then changes the page index, so that whatever
 * reacts to the index finds the state ready. The table's order is the page numbering that both the
 * drawer and these jumps rely on.
 */
#include "PageList.h"

#include "PageContext.h"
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
#include "services/settings/MailPreferences.h"

namespace {

// Like the other factories here, it has the signature of PageFactory, so pageList() can store it
// directly. The screen receives references, so the context's holders must outlive it.
QWidget *dailyLoginReport(PageContext &context, QWidget *parent)
{
    DashboardProvider &provider = context.dashboardProvider();
    return new DailyLoginReportScreen(provider.dailyLogins(), provider.userDirectory(), context.prompts(), parent);
}

QWidget *tradeReport(PageContext &context, QWidget *parent)
{
    return new TradeReportScreen(context.tradeBookProvider(), context.prompts(), parent);
}

QWidget *userReport(PageContext &context, QWidget *parent)
{
    DashboardProvider &provider = context.dashboardProvider();
    return new UserReportScren(provider.userDirectory(), provider.autoTrade(), context.prompts(), context.printService(),
                               parent);
}

QWidget *mailSection(PageContext &context, QWidget *parent)
{
    return new MailSection(context.myMailProvider(), context.prompts(), parent);
}

QWidget *priceTracker(PageContext &context, QWidget *parent)
{
    return new PriceTrackerScreen(context.tradeProvider(), context.prompts(), context.printService(), parent);
}

QWidget *userLogFile(PageContext &context, QWidget *parent)
{
    DashboardProvider &provider = context.dashboardProvider();
    return new UserLogFile(provider.userLogs(), provider.userDirectory(), parent);
}

QWidget *equityAchiver(PageContext &context, QWidget *parent)
{
    return new EquityAchiverScreen(context.dashboardProvider().companies(), context.prompts(), parent);
}

QWidget *configuration(PageContext &context, QWidget *parent)
{
    return new ConfigurationScreen(context.configurationProvider(), context.prompts(), parent);
}

// Positions in the drawer, for READINESS's "Open".
enum PageIndex { UserReportPage = 0, LtpTrackerPage = 3, CompaniesPage = 6, ConfigurationPage = 7 };

// Shows the page that fixes a readiness row, with the row's records in view.
void openReadinessTarget(PageContext &context, const ReadinessTarget &target, const QString &why)
{
    DashboardProvider &provider = context.dashboardProvider();
    ConfigurationProvider &configuration = context.configurationProvider();
    // Selects the section, then the instrument, then the page. An empty instrument skips the
    // middle step and sets no type. The captures are references, which is enough because the
    // lambda is used only during this call.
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
        // Without keys the focus is cleared, so that one left by an earlier jump does not narrow
        // the list.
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
    // A row without a target page changes neither the holders nor the index.
    case ReadinessTarget::Page::None:
        break;
    }
}

QWidget *readiness(PageContext &context, QWidget *parent)
{
    DashboardProvider &provider = context.dashboardProvider();
    auto *page = new ReadinessScreen(provider.userDirectory(), context.configurationProvider(), provider.companies(),
                                     context.prompts(), MailPreferences().preferenceFile(), parent);
    // The page is also the connection's context object, so the connection ends with it. The lambda
    // holds the PageContext by reference, which therefore has to live longer than the page.
    QObject::connect(page, &ReadinessScreen::openRequested, page,
                     [&context](const ReadinessTarget &target, const QString &why) { openReadinessTarget(context, target, why); });
    return page;
}

} // namespace

QList<PageEntry> pageList()
{
    // An entry's place is its page index: "LTP Tracker" is 3, "Zerozo Dararud" 6 and
    // "Configuration" 7, as in PageIndex. Inserting or moving an entry means changing those
    // constants too, or "Open" leads to the wrong page.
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
