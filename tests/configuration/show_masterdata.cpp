// Renders CONFIGURATION (each section, its dialogs) and ZEROZO DARARUD in the
// console's main window over the development back end's demo data, to PNG
// files, for looking at the pages as an operator sees them:
//   show_masterdata <folder>      (under xvfb-run -a, or QT_QPA_PLATFORM=offscreen)
// The demo data is made afresh in a throw-away folder, with a few slips for
// the cross-checks to mark: a holiday on a Saturday, two holidays on one day
// and a maximum quantity that is no multiple of the lot size.
#include "DevServerProcess.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "providers/CompanyDirectory.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"
#include "screens/Configuration/ConfigurationScreen.h"
#include "screens/DashboardManager.h"
#include "screens/EquityAchiver/EquityAchiverScreen.h"
#include "screens/MyApp.h"
#include "services/net/ApiConfig.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/TrustStore.h"
#include "services/net/api_services.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/ChipRow.h"
#include "widgets/forms/FormDialog.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString g_folder;

void save(QWidget *widget, const QString &name)
{
    // Lets the event loop run, so that pending layouts and repaints are done before the grab.
    QTest::qWait(150);
    const QString path = QDir(g_folder).filePath(name);
    widget->grab().save(path);
    qInfo("%s", qPrintable(path));
}

// Polls the condition while events are handled, and returns false when the time is up. Only the
// wait for the server looks at the result; after the others a timeout still leads to a picture, of
// whatever is on screen by then.
template<class Condition>
bool waitFor(Condition condition, int ms = 30000)
{
    return QTest::qWaitFor(condition, ms);
}

void tap(ChipRow *row, const QString &value)
{
    QTest::mouseClick(row->chip(value), Qt::LeftButton);
}

// Slips an operator might make, for the cross-checks to mark.
void addSlips()
{
    using namespace api_services;
    // Republic Day of the coming year, and the Saturday after it.
    const QDate republicDay(QDate::currentDate().year() + 1, 1, 26);
    // Qt numbers the days from Monday as 1, so 6 is Saturday. From Tuesday 2027-01-26 the loop
    // stops at 2027-01-30; it does not step at all when the 26th is itself a Saturday.
    QDate saturday = republicDay;
    while (saturday.dayOfWeek() != 6)
        saturday = saturday.addDays(1);
    // One holiday is added on this date here, so the doubled day relies on the demo data holding
    // another.
    runTask(insertHolidayDetails(republicDay.toString(Qt::ISODate), QStringLiteral("Bank closing")));
    runTask(insertHolidayDetails(saturday.toString(Qt::ISODate), QStringLiteral("Foundation Day")));
    const LotSizeMasterModel nifty = runTask(getLotSize(QStringLiteral("NIFTY")));
    // 1810 / 25 is 72.4, so the maximum is no whole number of lots. The update goes by id, which
    // the record fetched above must carry.
    runTask(updateLotDetails(*nifty.id, 25, 1810));
}

} // namespace

// Starts the back end, spoils its data, then walks the pages and saves a picture at each stop.
// Returns 1 when the back end does not start.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Declared before the server and the settings, so the folder is removed only after both
    // objects are gone.
    QTemporaryDir data;
    DevServerProcess server(data.filePath(QStringLiteral("demo")));
    server.start();
    // An early exit of the process also ends the wait, so a failed start is reported without
    // sitting out the four minutes.
    if (!waitFor([&] { return server.isListening() || server.hasExited(); }, 240000) || !server.isListening()) {
        qWarning("the development back end did not start: %s", server.output().constData());
        return 1;
    }
    // The certificate and the configuration must be in place before addSlips(), which makes the
    // first calls to the back end. The slips in turn go in before the window exists, so the pages
    // load them with their first fetch.
    TrustStore::addFile(server.caFile());
    ApiConfig::setCurrent({server.backEndUrl(), server.token(), server.cookie(), server.logServerUrl()});
    addSlips();

    DeploymentSettings settings(data.filePath(QStringLiteral("deployment.ini")));
    ScriptedPrompts prompts;
    MyApp app(settings, CredentialStore(QStringLiteral("kavro-tool-show")), &prompts);
    DashboardManager &window = app.showMainWindow();
    window.resize(1280, 800);
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the window was not exposed");

    ConfigurationProvider &config = app.configurationProvider();
    // Index 7 has to be the configuration page: the cast below gives null for another page, and
    // the steps after it use the pointer.
    app.dashboardProvider().updatePageIndex(7);
    auto *page = qobject_cast<ConfigurationScreen *>(window.currentPage());
    waitFor([&] { return config.holidayList() && config.expiryDatesList() && config.lotSizeDetails(); });
    save(&window, QStringLiteral("config-holiday.png"));

    tap(page->sectionChips(), QStringLiteral("EXPIRY"));
    save(&window, QStringLiteral("config-expiry.png"));
    tap(page->instrumentChips(), QStringLiteral("STOCK"));
    waitFor([&] { return config.expiryDatesInstrument() == u"STOCK"; });
    save(&window, QStringLiteral("config-expiry-stock.png"));
    tap(page->instrumentChips(), QStringLiteral("BANKNIFTY"));
    waitFor([&] { return config.expiryDatesInstrument() == u"BANKNIFTY"; });
    // The card is returned while still open, so it can be grabbed by itself; reject() then closes
    // it without saving, before the next picture.
    FormDialog *insert = page->_insertcard();
    save(insert, QStringLiteral("config-expiry-insert.png"));
    insert->reject();
    FormDialog *edit = page->_editcard(0);
    save(edit, QStringLiteral("config-expiry-edit.png"));
    edit->reject();

    tap(page->sectionChips(), QStringLiteral("LOT-SIZE"));
    tap(page->instrumentChips(), QStringLiteral("NIFTY"));
    waitFor([&] { return config.hasLotSizeOf(QStringLiteral("NIFTY")); });
    save(&window, QStringLiteral("config-lotsize.png"));
    FormDialog *lot = page->_loteditcard();
    save(lot, QStringLiteral("config-lotsize-edit.png"));
    lot->reject();

    tap(page->sectionChips(), QStringLiteral("HOLIDAY"));
    // The list may be fetched again, so the search for the row waits until no holiday fetch is
    // running.
    waitFor([&] { return !config.holidayFetches().busy(); });
    QAbstractItemModel *holidays = page->holidayView()->model();
    for (int row = 0; row < holidays->rowCount(); ++row) {
        if (holidays->index(row, 0).data().toString().contains(QStringLiteral("Bank closing"))) {
            // Puts the row before the match at the top, so that the added holiday is seen together
            // with its neighbour.
            page->holidayView()->scrollTo(holidays->index(row - 1, 0), QAbstractItemView::PositionAtTop);
            break;
        }
    }
    save(&window, QStringLiteral("config-holiday-marks.png"));
    FormDialog *holiday = page->_insertholidaycard();
    save(holiday, QStringLiteral("config-holiday-insert.png"));
    holiday->reject();

    CompanyDirectory &companies = app.dashboardProvider().companies();
    app.dashboardProvider().updatePageIndex(6);
    auto *equity = qobject_cast<EquityAchiverScreen *>(window.currentPage());
    waitFor([&] { return !companies.companyList().isEmpty(); });
    save(&window, QStringLiteral("company.png"));
    // Typing alone is not relied on: the search button is clicked before the picture is taken.
    QTest::keyClicks(equity->searchField(), QStringLiteral("tc"));
    QTest::mouseClick(equity->findChild<QWidget *>(QStringLiteral("searchButton")), Qt::LeftButton);
    save(&window, QStringLiteral("company-search.png"));
    FormDialog *company = equity->_editcard(0);
    save(company, QStringLiteral("company-edit.png"));
    company->reject();
    return 0;
}
