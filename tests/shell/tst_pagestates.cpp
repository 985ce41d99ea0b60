#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"
#include "../userreport/UserFixtures.h"

#include "providers/DailyLogins.h"
#include "providers/DashboardProvider.h"
#include "providers/TradeBookProvider.h"
#include "providers/TradeProvider.h"
#include "providers/UserLogs.h"
#include "screens/DailyLogin/DailyLoginReportScreen.h"
#include "screens/MyApp.h"
#include "screens/PageList.h"
#include "screens/PriceTracker/PriceTrackerScreen.h"
#include "screens/TradeReport/TradeReportScreen.h"
#include "screens/UserLogFile/UserLogFile.h"
#include "services/net/ApiConfig.h"
#include "services/async/Clock.h"
#include "services/settings/DeploymentSettings.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/controls/DateRangeFields.h"
#include "widgets/controls/LoadStatusView.h"

#include <QAbstractButton>
#include <algorithm>
#include <iterator>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using UserFixtures::kToken;
const QByteArray kEmptyList = R"({"data":[]})";

// DAILY LOGIN REPORT searches once a user and days are chosen.
void searchLogins(MyApp &app, QWidget *page, TestHttpsServer &)
{
    DailyLogins &logins = app.dashboardProvider().dailyLogins();
    logins.updateDate(QDateTime(QDate(2026, 11, 10), QTime(9, 0)), QDateTime(QDate(2026, 12, 9), QTime(9, 0)));
    logins.updateSelectedLoginId(QStringLiteral("LOGIN7"));
    static_cast<DailyLoginReportScreen *>(page)->search();
}

// USER LOG FILE asks the log server once a user of the directory and a day are chosen.
void getLog(MyApp &app, QWidget *page, TestHttpsServer &server)
{
    DashboardProvider &dashboard = app.dashboardProvider();
    server.setReply(UserFixtures::usersPath(),
                    {.status = 200, .body = UserFixtures::body({UserFixtures::user(7, QStringLiteral("Asha"))})});
    runTask(dashboard.userDirectory().getUserDetailsListnew());
    dashboard.userLogs().updateSelectedLoguser(QStringLiteral("LOGIN7"));
    dashboard.userLogs().updateselectedDate(QDate(2026, 12, 1));
    static_cast<UserLogFile *>(page)->get();
}

// Each page with the status that tells about its main list, what that list's
// load is called, and which server it asks.
struct PageCase
{
    const char *name;
    int index;
    const char *status;
    const char *query;
    const char *reload; // the button that loads again; none: the page is opened again
    const char *server = "back end";
    // What the operator does before the page loads anything; none: it loads on opening.
    void (*ask)(MyApp &, QWidget *, TestHttpsServer &) = nullptr;
};

const PageCase kPages[] = {
    {"USER REPORT", 0, "loadStatus", "the users", "refreshButton"},
    {"DAILY LOGIN REPORT", 1, "loadStatus", "the logins of LOGIN7 from 10-11-2026 to 09-12-2026", nullptr,
     "back end", searchLogins},
    {"TRADE REPORT", 2, "loadStatus", "BANKNIFTY from 15-12-2026 to 15-12-2026", nullptr},
    {"LTP TRACKER", 3, "dayStatus", "the trades of 15-12-2026", nullptr},
    // The shown log is let go on every visit: GET again on the same page.
    {"USER LOG FILE", 4, "loadStatus", "the log of LOGIN7 for 01-12-2026 (BANKNIFTY)", "getButton", "log server", getLog},
    {"MAIL SECTION", 5, "mailUserStatus", "the users", "refreshListButton"},
    {"ZEROZO DARARUD", 6, "loadStatus", "the companies", nullptr},
    {"CONFIGURATION", 7, "holidayStatus", "the holidays", nullptr},
};

const PageCase &pageCase(int index)
{
    return *std::find_if(std::begin(kPages), std::end(kPages), [index](const PageCase &page) { return page.index == index; });
}

} // namespace

// What every page says about its data against a back end that fails, does
// not answer, answers with nothing, or fails a reload after a good answer;
// and that what a page keeps is what it shows and what it sends.
class TestPageStates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<DeploymentSettings> m_settings;
    std::unique_ptr<MyApp> m_app;
    QPointer<QWidget> m_page;

    QByteArray path(const QByteArray &fixed, const QByteArray &rest = {}) const
    {
        return fixed + kToken.toUtf8() + rest;
    }

    void setTimeout(int seconds)
    {
        ApiConfig config = ApiConfig::current();
        config.requestTimeoutSeconds = seconds;
        ApiConfig::setCurrent(config);
    }

    // Opens the page as the drawer does; `ask`: and does what the operator
    // does before it loads anything.
    QWidget *openPage(int index, bool ask = true)
    {
        delete m_page;
        m_page = pageList().at(index).create(*m_app, nullptr);
        m_page->resize(1100, 800);
        m_page->show();
        if (const auto asking = pageCase(index).ask; ask && asking)
            asking(*m_app, m_page, m_server);
        return m_page;
    }

    LoadStatusView *status(const QString &name) const
    {
        auto *view = m_page->findChild<LoadStatusView *>(name);
        if (!view)
            qWarning() << "no status named" << name;
        return view;
    }

    static void addPageRows()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("statusName");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("reload");
        QTest::addColumn<QString>("server");
        for (const PageCase &page : kPages)
            QTest::newRow(page.name) << page.index << QString::fromLatin1(page.status) << QString::fromLatin1(page.query)
                                     << QString::fromLatin1(page.reload) << QString::fromLatin1(page.server);
    }

    // The page's first load has been asked for and has ended.
    void waitForFirstLoad(const QString &statusName)
    {
        QTRY_VERIFY(!m_server.requests().isEmpty());
        QTRY_VERIFY(status(statusName)->state() != u"loading");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_server.trustInThisProcess();
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    }

    void init()
    {
        ApiConfig::setCurrent({m_server.baseUrl(), kToken, QStringLiteral("cookie1"), m_server.baseUrl()});
        m_server.clearPathReplies();
        m_server.setReply({.status = 200, .body = kEmptyList});
        m_settings = std::make_unique<DeploymentSettings>(m_dir.filePath(QStringLiteral("deployment.ini")));
        m_app = std::make_unique<MyApp>(*m_settings, CredentialStore(QStringLiteral("kavro-tool-test-states")),
                                        &m_prompts);
        m_prompts.notices.clear();
    }

    void cleanup()
    {
        delete m_page;
        m_app.reset();
        m_settings.reset();
        setTimeout(ApiConfig::kDefaultRequestTimeoutSeconds);
    }

    void failedLoadSaysWhatAndWhy_data() { addPageRows(); }
    void failedLoadSaysWhatAndWhy()
    {
        QFETCH(int, page);
        QFETCH(QString, statusName);
        QFETCH(QString, query);
        m_server.setReply({.status = 500, .body = "{}"});
        openPage(page);
        LoadStatusView *view = status(statusName);
        QVERIFY(view);
        QTRY_COMPARE(view->state(), u"failed"_qs);
        QFETCH(QString, server);
        QCOMPARE(view->text(), QStringLiteral("Loading %1 failed: The %2 answered HTTP 500 Internal Server Error")
                                   .arg(query, server));
        QVERIFY(view->findChild<QToolButton *>(QStringLiteral("retryButton"))->isVisible());
        QVERIFY(!view->findChild<QToolButton *>(QStringLiteral("settingsButton"))->isVisible());
        QVERIFY(m_prompts.notices.isEmpty()); // told in the page, not in a notice that goes away

        // Retry asks again, and its answer replaces the failure.
        m_server.setReply({.status = 200, .body = kEmptyList});
        m_server.clearRequests();
        QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("retryButton")), Qt::LeftButton);
        QTRY_VERIFY(view->state() != u"failed" && view->state() != u"loading");
        QVERIFY(!m_server.requests().isEmpty());
    }

    // No answer: the busy state ends at the request timeout, not later.
    void unansweredLoadEndsAtTheTimeout_data() { addPageRows(); }
    void unansweredLoadEndsAtTheTimeout()
    {
        QFETCH(int, page);
        QFETCH(QString, statusName);
        QFETCH(QString, query);
        setTimeout(1);
        m_server.setReply({.status = 200, .body = kEmptyList, .held = true});
        openPage(page);
        LoadStatusView *view = status(statusName);
        QVERIFY(view);
        QTRY_COMPARE(view->state(), u"loading"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(view->state(), u"failed"_qs, 8000);
        QFETCH(QString, server);
        QCOMPARE(view->text(), QStringLiteral("Loading %1 failed: No answer from the %2 within 1 s").arg(query, server));
    }

    // After a good answer, a failed reload leaves the data labelled with the
    // query it belongs to.
    void failedReloadLabelsWhatIsShown_data() { addPageRows(); }
    void failedReloadLabelsWhatIsShown()
    {
        QFETCH(int, page);
        QFETCH(QString, statusName);
        QFETCH(QString, query);
        QFETCH(QString, reload);
        m_server.clearRequests();
        openPage(page);
        waitForFirstLoad(statusName);
        m_server.setReply({.status = 500, .body = "{}"});
        if (reload.isEmpty())
            openPage(page);
        else
            QTest::mouseClick(m_page->findChild<QAbstractButton *>(reload), Qt::LeftButton);
        LoadStatusView *view = status(statusName);
        QTRY_COMPARE(view->state(), u"stale"_qs);
        QFETCH(QString, server);
        QCOMPARE(view->text(), QStringLiteral("Showing %1; loading %1 failed: The %2 answered HTTP 500 Internal Server Error")
                                   .arg(query, server));
    }

    // An empty answer says what was empty, where the page would otherwise be blank.
    void emptyAnswerSaysSo_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("text");
        QTest::newRow("USER REPORT") << 0 << "loadStatus" << "The back end has no users.";
        QTest::newRow("DAILY LOGIN REPORT") << 1 << "loadStatus" << "No logins of LOGIN7 from 10-11-2026 to 09-12-2026";
        QTest::newRow("TRADE REPORT") << 2 << "reportEmpty" << "No trades for BANKNIFTY from 15-12-2026 to 15-12-2026";
        QTest::newRow("LTP TRACKER") << 3 << "dayStatus" << "No trades on 15-12-2026";
        QTest::newRow("MAIL SECTION") << 5 << "mailUserStatus" << "The back end has no users.";
        QTest::newRow("ZEROZO DARARUD") << 6 << "loadStatus" << "The back end has no companies.";
        QTest::newRow("CONFIGURATION") << 7 << "sectionMessage" << "No Data Found: the back end holds no holidays.";
    }
    void emptyAnswerSaysSo()
    {
        QFETCH(int, page);
        QFETCH(QString, widget);
        QFETCH(QString, text);
        openPage(page);
        if (auto *view = m_page->findChild<LoadStatusView *>(widget)) {
            QTRY_COMPARE(view->text(), text);
            QCOMPARE(view->state(), u"empty"_qs);
        } else {
            auto *label = m_page->findChild<QLabel *>(widget);
            QVERIFY(label);
            QTRY_COMPARE(label->text(), text);
            QVERIFY(label->isVisible());
        }
    }

    // A refused token says so and offers the connection settings.
    void refusedTokenOffersTheSettings()
    {
        m_server.setReply({.status = 401, .body = "{}"});
        openPage(0);
        LoadStatusView *view = status(QStringLiteral("loadStatus"));
        QTRY_COMPARE(view->state(), u"failed"_qs);
        QCOMPARE(view->text(), u"Loading the users failed: The back end refused the access token (HTTP 401): check "
                               "Connection settings"_qs);
        QVERIFY(view->findChild<QToolButton *>(QStringLiteral("settingsButton"))->isVisible());
    }

    // TRADE REPORT: November's trades, then a visit whose load of today fails:
    // the trades stay labelled November and "per day" counts November's days.
    void tradeFiguresFollowTheDataNotTheFields()
    {
        TradeBookProvider &book = m_app->tradeBookProvider();
        m_server.setReply(path("/trendReport/"),
                          {.status = 200, .body = R"({"data":[{"PROFIT/LOSS":3000,"POINTS GAIN":30}]})"});
        book.updateDate(QDateTime(QDate(2026, 11, 1), QTime(10, 0)), QDateTime(QDate(2026, 11, 30), QTime(10, 0)));
        runTask(book.getTradeHistoryModelList());
        QCOMPARE(book.tradeHistoryList().size(), 1);

        m_server.setReply(path("/trendReport/"), {.status = 500, .body = "{}"});
        auto *page = static_cast<TradeReportScreen *>(openPage(2));
        LoadStatusView *view = status(QStringLiteral("loadStatus"));
        QTRY_COMPARE(view->state(), u"stale"_qs);
        QCOMPARE(view->text(), u"Showing BANKNIFTY from 01-11-2026 to 30-11-2026; loading BANKNIFTY from 15-12-2026 "
                               "to 15-12-2026 failed: The back end answered HTTP 500 Internal Server Error"_qs);
        QCOMPARE(page->dateFields()->fromField()->text(), u"15-12-2026"_qs); // the fields say what was asked
        QCOMPARE(page->selectedDays(), 30);                                   // the figures, what is shown
        QCOMPARE(page->shownContent(), u"report"_qs);
    }

    // LTP TRACKER: an export holds the trades shown and is named after their
    // day, not after the day whose load failed; the notice gives the file.
    void exportNamesTheDayOfItsTrades()
    {
        TradeProvider &trades = m_app->tradeProvider();
        m_server.setReply(path("/gettradedatabydate/", "/2026-12-11"),
                          {.status = 200,
                           .body = R"({"data":[{"Id":1,"entry_time":"2026-12-11T04:00:00.000Z",)"
                                   R"("exit_time":"2026-12-11T04:30:00.000Z","instrument":"BANKNIFTY 48000 CE",)"
                                   R"("EntryPrice":100,"ExitPrice":110,"PointsGain":10}]})"});
        runTask(trades.getTradeData(QDateTime(QDate(2026, 12, 11), QTime(10, 0))));
        QCOMPARE(trades.tradeList().size(), 1);

        m_server.setReply({.status = 500, .body = "{}"});
        auto *page = static_cast<PriceTrackerScreen *>(openPage(3));
        QTRY_COMPARE(status(QStringLiteral("dayStatus"))->state(), u"stale"_qs);
        page->exportToExcel();
        QTRY_COMPARE(m_prompts.notices.size(), 1);
        const Notice notice = m_prompts.notices.first();
        QCOMPARE(notice.severity, Severity::Success);
        QVERIFY2(notice.text.endsWith(u"OptionPriceReport 11 Dec 2026.xlsx"), qPrintable(notice.text));
        QCOMPARE(notice.action.kind, NoticeAction::Kind::OpenFolder);
        const QString file = notice.text.mid(QStringLiteral("Saved ").size());
        QVERIFY(QFile::exists(file));
        QCOMPARE(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), QDir::toNativeSeparators(notice.action.path));
        QFile::remove(file);
    }

    // DAILY LOGIN REPORT and USER LOG FILE: the kept range and day are shown
    // on return, and are exactly what the next request sends.
    void keptValuesAreShownAndSent()
    {
        DashboardProvider &dashboard = m_app->dashboardProvider();
        DailyLogins &logins = dashboard.dailyLogins();
        logins.updateDate(QDateTime(QDate(2026, 11, 10), QTime(9, 0)), QDateTime(QDate(2026, 12, 9), QTime(9, 0)));
        auto *daily = static_cast<DailyLoginReportScreen *>(openPage(1, false));
        QCOMPARE(daily->dateFields()->fromField()->text(), u"10-11-2026"_qs);
        QCOMPARE(daily->dateFields()->toField()->text(), u"09-12-2026"_qs);
        logins.updateSelectedLoginId(QStringLiteral("LOGIN7"));
        m_server.clearRequests();
        daily->search();
        QTRY_COMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().rawPath, path("/userLoginHistory/", "/LOGIN7/2026-11-10/2026-12-09"));
        QTRY_COMPARE(daily->loadStatus()->text(), u"No logins of LOGIN7 from 10-11-2026 to 09-12-2026"_qs);

        dashboard.userLogs().updateselectedDate(QDate(2026, 12, 1));
        auto *logs = static_cast<UserLogFile *>(openPage(4, false));
        QCOMPARE(logs->dateField()->text(), u"2026-12-01"_qs);
    }
};

QTEST_MAIN(TestPageStates)
#include "tst_pagestates.moc"
