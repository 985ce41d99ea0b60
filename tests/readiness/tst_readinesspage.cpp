// READINESS against a local back end: the planted problems show as red and
// amber rows, "Open" leads to the page that fixes them with their records in
// view, a fix turns the row green on the next run, and a back end that fails
// gives Unknown rows, never green ones.
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"
#include "../userreport/UserFixtures.h"

#include "providers/CompanyDirectory.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/ReadinessProvider.h"
#include "providers/UserDirectory.h"
#include "screens/DashboardManager.h"
#include "screens/MyApp.h"
#include "screens/Mydrawer.h"
#include "screens/Readiness/ReadinessScreen.h"
#include "services/net/ApiConfig.h"
#include "services/async/Clock.h"
#include "services/settings/DeploymentSettings.h"
#include "services/settings/MailPreferences.h"
#include "services/settings/ReadinessSettings.h"
#include "widgets/controls/CustomButton.h"
#include "widgets/controls/FocusNote.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using UserFixtures::tokenPath;

// Several items must come already joined by commas, as nothing is put between them here.
QByteArray data(const QByteArray &items)
{
    return "{\"data\":[" + items + "]}";
}

// Tuesday 15 December 2026, 10:00 in India.
const QDateTime kNow(QDate(2026, 12, 15), QTime(4, 30), Qt::UTC);

// The instant is the UTC moment an Indian day begins: 2026-12-16T18:30Z plus 5:30 is 00:00 on 17
// December. The Instrument is "X" in each record, so only the requested path ties a record to its
// instrument.
QByteArray expiry(const char *utcInstant)
{
    return QByteArray("{\"Id\":1,\"Date\":\"") + utcInstant + "\",\"Instrument\":\"X\"}";
}

} // namespace

// Each test gets a new window on the same server. init() puts the replies back to the planted set
// first, so a test may change them freely; the fixed clock is set once for the whole run, so a
// test that moves it has to put it back.
class TestReadinessPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TestHttpsServer m_server;
    // Handed to MyApp by address, so it stands before m_app: members are destroyed in reverse
    // order and the prompts outlive the window.
    ScriptedPrompts m_prompts;
    std::unique_ptr<DeploymentSettings> m_settings;
    std::unique_ptr<MyApp> m_app;

    DashboardManager &window() { return *m_app->mainWindow(); }
    // Null while another page is shown, so the helpers below need READINESS to be the current
    // page.
    ReadinessScreen *page() { return qobject_cast<ReadinessScreen *>(window().currentPage()); }

    // Plants four faults: a subscription that has ended, no NIFTY expiry this week, a NIFTY
    // maximum that is no multiple of its lot, and TCS listed twice. The records around them are
    // good, so that a row turns red or amber only for its own fault.
    void serveDemo()
    {
        UserDetailsModel ended = UserFixtures::user(7, QStringLiteral("Ended"));
        // 18:30 UTC on the 1st is 2 December in India, 13 days before the fixed today. The other
        // user's date falls in June 2027.
        ended.SubscriptionDate = QStringLiteral("2026-12-01T18:30:00.000Z");
        UserDetailsModel fine = UserFixtures::user(8, QStringLiteral("Fine"));
        fine.SubscriptionDate = QStringLiteral("2027-06-01T18:30:00.000Z");
        // 09:10 in India on the fixed day, 50 minutes before "now". Both users share it.
        fine.LastLogin = QStringLiteral("2026-12-15T03:40:00.000Z");
        // Well above the minimum margin of 10000 that the closing test reads back when nothing is
        // typed.
        fine.margin = 90000;
        ended.LastLogin = fine.LastLogin;
        ended.margin = 90000;
        m_server.setReply(UserFixtures::usersPath(), {.status = 200, .body = UserFixtures::body({ended, fine})});
        // 25 December in India, ten days off, so today stays a trading day.
        m_server.setReply(tokenPath("/holiday/"),
                          {.status = 200, .body = data(R"({"id":1,"Date":"2026-12-24T18:30:00.000Z","Description":"Christmas"})")});
        // These three next expire on Thursday 17 December, two days after the fixed today.
        for (const char *instrument : {"BANKNIFTY", "FINNIFTY", "MIDCPNIFTY"})
            m_server.setReply(tokenPath("/expiry_date/", "/" + QByteArray(instrument)),
                              {.status = 200, .body = data(expiry("2026-12-16T18:30:00.000Z"))});
        // NIFTY's expiry of this week is missing: the next is in January.
        m_server.setReply(tokenPath("/expiry_date/", "/NIFTY"), {.status = 200, .body = data(expiry("2027-01-06T18:30:00.000Z"))});
        // 900 / 15 is 60 lots exactly, so this row is green.
        m_server.setReply(tokenPath("/lot_size/", "/BANKNIFTY"),
                          {.status = 200, .body = R"({"data":{"id":1,"Instrument":"BANKNIFTY","Qty":"15","MaxQty":"900"}})"});
        // 1810 / 25 is 72.4, not a whole number of lots, so this row is red.
        m_server.setReply(tokenPath("/lot_size/", "/NIFTY"),
                          {.status = 200, .body = R"({"data":{"id":2,"Instrument":"NIFTY","Qty":"25","MaxQty":"1810"}})"});
        // Entered at 09:30 in India. The record has no exit time, and the row is expected to count
        // it as one trade, still open.
        m_server.setReply(tokenPath("/gettradedatabydate/", "/2026-12-15"),
                          {.status = 200, .body = data(R"({"Id":1,"entry_time":"2026-12-15T04:00:00.000Z","EntryPrice":1,"ExitPrice":2,"PointsGain":1})")});
        // Ids 1 and 3 share both symbol and exchange; INFY is there to show that a single listing
        // is left out.
        m_server.setReply(tokenPath("/companyList/"),
                          {.status = 200, .body = data(R"({"id":1,"symbol":"TCS","exchange":"NSE","CompanyName":"T"},)"
                                                       R"({"id":2,"symbol":"INFY","exchange":"NSE","CompanyName":"I"},)"
                                                       R"({"id":3,"symbol":"TCS","exchange":"NSE","CompanyName":"T"})")});
    }

    // Opens READINESS from the drawer and waits for its first run.
    void openReadiness()
    {
        QTest::mouseClick(window().drawer()->button(8), Qt::LeftButton);
        QVERIFY(page());
        // The checks wait for replies, so the event loop must run until the provider has a time
        // for its finished run; before that the rows can't be relied on.
        QTRY_VERIFY(page()->provider().checkedAt().has_value());
    }

    // Finds a row by its exact check name. For a name that isn't there the warning puts it in the
    // log, as the default row returned says nothing about what went wrong.
    ReadinessRow row(const QString &check)
    {
        for (const ReadinessRow &r : page()->provider().rows())
            if (r.check == check)
                return r;
        qWarning() << "no row" << check;
        return {};
    }

    // Compared as a word, so that a failing QCOMPARE prints GREEN or RED instead of a bare value.
    QString status(const QString &check) { return readinessName(row(check).status); }

    void open(const QString &check)
    {
        // The object name is built from the check name, so renaming a check changes both the row
        // lookup and this one.
        auto *button = page()->findChild<QPushButton *>(QStringLiteral("open:") + check);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the first path is asked for, so that what the app stores under the
        // standard paths stays apart from the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        m_server.trustInThisProcess();
        // The planted dates are all chosen around this moment; with the real clock the same
        // records would give other colours.
        Clock::setFixed(kNow);
    }

    void init()
    {
        // Set before MyApp is built, so that its first requests already go to the local server.
        ApiConfig::setCurrent({m_server.baseUrl(), UserFixtures::kToken, QStringLiteral("cookie1"), m_server.baseUrl()});
        // The order matters: old path replies go first, such as the NIFTY expiry another test has
        // mended, then the empty list becomes the answer for paths without their own reply, then
        // the demo records are laid over it.
        m_server.clearPathReplies();
        m_server.setReply({.status = 200, .body = R"({"data":[]})"});
        serveDemo();
        m_settings = std::make_unique<DeploymentSettings>(m_dir.filePath(QStringLiteral("deployment.ini")));
        m_app = std::make_unique<MyApp>(*m_settings, CredentialStore(QStringLiteral("kavro-tool-test-readiness")),
                                        &m_prompts);
        m_app->showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    void cleanup()
    {
        // The app is built on *m_settings, so it goes first. A test that has already closed the
        // window leaves a null pointer here, and resetting that does nothing.
        m_app.reset();
        m_settings.reset();
    }

    void drawerAddsReadinessAfterTheEight()
    {
        QCOMPARE(window().drawer()->button(7)->text(), QStringLiteral("CONFIGURATION"));
        QCOMPARE(window().drawer()->button(8)->text(), QStringLiteral("READINESS"));
        openReadiness();
        QCOMPARE(window().currentPage()->accessibleName(), QStringLiteral("READINESS"));
        QVERIFY(page()->findChild<QLabel *>(QStringLiteral("lastCheckedAt"))->text().startsWith(u"Last checked at 15-Dec-2026"));
    }

    void plantedProblemsAreRedAndAmber()
    {
        openReadiness();
        QCOMPARE(status("Market day"), QStringLiteral("GREEN"));
        QCOMPARE(status("Expiry BANKNIFTY"), QStringLiteral("GREEN"));
        // The only NIFTY expiry served is 7 January 2027 in India, 23 days ahead.
        QCOMPARE(status("Expiry NIFTY"), QStringLiteral("RED"));
        QCOMPARE(status("Lot size BANKNIFTY"), QStringLiteral("GREEN"));
        QCOMPARE(status("Lot size NIFTY"), QStringLiteral("RED"));
        QCOMPARE(status("Subscriptions"), QStringLiteral("RED"));
        // Only user 7 counts.
        QCOMPARE(row("Subscriptions").count, 1);
        QCOMPARE(status("Companies listed twice"), QStringLiteral("AMBER"));
        QCOMPARE(status("Today's trades"), QStringLiteral("GREEN"));
        QCOMPARE(row("Today's trades").reason, QStringLiteral("1 trade today, 1 open"));
    }

    void fixTurnsGreenOnTheNextRun()
    {
        openReadiness();
        QCOMPARE(status("Expiry NIFTY"), QStringLiteral("RED"));
        m_server.setReply(tokenPath("/expiry_date/", "/NIFTY"),
                          {.status = 200, .body = data(expiry("2026-12-16T18:30:00.000Z"))});
        // Taken before the click, since a new run is recognised only by a time that differs from
        // this one.
        const QDateTime first = *page()->provider().checkedAt();
        // With the clock standing still a second run would carry the same time as the first and
        // the wait below would never end well; 10:00 becomes 10:01.
        Clock::setFixed(kNow.addSecs(60));
        QTest::mouseClick(page()->findChild<QPushButton *>(QStringLiteral("runChecksButton")), Qt::LeftButton);
        QTRY_VERIFY(page()->provider().checkedAt() != first);
        // init() doesn't set the clock, so the tests that follow need it put back here.
        Clock::setFixed(kNow);
        QCOMPARE(status("Expiry NIFTY"), QStringLiteral("GREEN"));
        // From 15 to 17 December, counted in Indian days, not from the 16th in the UTC text.
        QCOMPARE(row("Expiry NIFTY").reason, QStringLiteral("Next expiry Thu 17-Dec-2026, in 2 days"));
    }

    void failedBackEndIsUnknownNeverGreen()
    {
        // A reply set for a path would still answer 200, so these must go before the general 500
        // can reach each check.
        m_server.clearPathReplies();
        m_server.setReply({.status = 500, .body = "{}"});
        openReadiness();
        const QList<ReadinessRow> rows = page()->provider().rows();
        // The count comes first: a failed fetch must not drop rows, and the loop below would pass
        // on an empty list.
        QCOMPARE(rows.size(), 14);
        for (const ReadinessRow &r : rows) {
            QVERIFY2(r.status == Readiness::Unknown, qPrintable(r.check + QStringLiteral(": ") + r.reason));
            QVERIFY2(r.reason.contains(u"500"), qPrintable(r.reason));
        }
    }

    // An empty "typed" leaves the field as it is; "kept" is the limit expected in the preferences
    // file after the window has gone.
    void closingWithTheFocusInALimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("kept");
        QTest::newRow("unchanged") << QString() << 10000.0;
        QTest::newRow("a new margin") << QStringLiteral("2500") << 2500.0;
    }

    // The window goes while a limit field has the focus: nothing is redrawn
    // in the going page, and a limit typed there is kept.
    void closingWithTheFocusInALimit()
    {
        QFETCH(QString, typed);
        QFETCH(double, kept);
        openReadiness();
        // A widget has the focus only while its window is the active one, so this has to come
        // before setFocus().
        QApplication::setActiveWindow(&window());
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        auto *margin = page()->findChild<QLineEdit *>(QStringLiteral("minimumMarginField"));
        margin->setFocus(Qt::TabFocusReason);
        QVERIFY(margin->hasFocus());
        if (!typed.isEmpty()) {
            // Selected so that the digits replace the old limit instead of being added to it.
            margin->selectAll();
            QTest::keyClicks(margin, typed);
        }
        // Neither Enter nor Tab is sent, so the typed limit can reach the file only through the
        // closing itself.
        m_app.reset();
        const QString preferences = MailPreferences().preferenceFile();
        const double stored = ReadinessSettings::load(preferences).minimumMargin;
        // The defaults are written back before the comparison, because a failing QCOMPARE leaves
        // the method at once and 2500 would stay for the tests that follow.
        ReadinessSettings::store(preferences, ReadinessLimits{});
        QCOMPARE(stored, kept);
    }

    // Visits the fixing page of five rows in turn, going back through the drawer each time and
    // waiting for a finished run before the next "Open" is clicked.
    void openLeadsToTheRecords()
    {
        openReadiness();
        open(QStringLiteral("Subscriptions"));
        QCOMPARE(window().shownIndex(), 0);
        UserDirectory &users = m_app->dashboardProvider().userDirectory();
        // The page's own fetch on opening keeps the users pointed at.
        QTRY_VERIFY(!users.fetches().busy());
        // The server sends both users, so a list of one shows that the focus on user 7 has
        // survived the fetch.
        QCOMPARE(users.userDetailsList().size(), 1);
        QCOMPARE(users.userDetailsList().first()->userId, 7);
        QTRY_VERIFY(window().currentPage()->findChild<FocusNote *>()->isVisible());
        // Leaving USER REPORT lets go of them: every user again.
        QTest::mouseClick(window().drawer()->button(1), Qt::LeftButton);
        QTRY_COMPARE(users.focusText(), QString()); // the page goes through the event loop
        QCOMPARE(users.userDetailsList().size(), 2);

        QTest::mouseClick(window().drawer()->button(8), Qt::LeftButton);
        QTRY_VERIFY(page()->provider().checkedAt().has_value());
        open(QStringLiteral("Expiry NIFTY"));
        QCOMPARE(window().shownIndex(), 7);
        QCOMPARE(m_app->configurationProvider().selectedConfig(), QStringLiteral("EXPIRY"));
        QCOMPARE(m_app->configurationProvider().selectedSectionType(), QStringLiteral("NIFTY"));
        // The selection is in place right after the click, but the dates come with a later reply,
        // hence the wait here and none above.
        QTRY_COMPARE(m_app->configurationProvider().expiryDatesInstrument(), QStringLiteral("NIFTY"));

        QTest::mouseClick(window().drawer()->button(8), Qt::LeftButton);
        QTRY_VERIFY(page()->provider().checkedAt().has_value());
        open(QStringLiteral("Lot size NIFTY"));
        QCOMPARE(window().shownIndex(), 7);
        QCOMPARE(m_app->configurationProvider().selectedConfig(), QStringLiteral("LOT-SIZE"));
        QTRY_COMPARE(m_app->configurationProvider().lotSizeInstrument(), QStringLiteral("NIFTY"));

        QTest::mouseClick(window().drawer()->button(8), Qt::LeftButton);
        QTRY_VERIFY(page()->provider().checkedAt().has_value());
        open(QStringLiteral("Companies listed twice"));
        QCOMPARE(window().shownIndex(), 6);
        CompanyDirectory &companies = m_app->dashboardProvider().companies();
        QTRY_VERIFY(!companies.fetches().busy());
        // Both TCS rows, ids 1 and 3, out of the three companies served.
        QCOMPARE(companies.companyList().size(), 2);
        for (const CompanyMasterModel &company : companies.companyList())
            QCOMPARE(company.symbol, QStringLiteral("TCS"));

        QTest::mouseClick(window().drawer()->button(8), Qt::LeftButton);
        QTRY_VERIFY(page()->provider().checkedAt().has_value());
        open(QStringLiteral("Today's trades"));
        QCOMPARE(window().shownIndex(), 3);
    }
};

// The tests click real widgets, so they need a full QApplication. The moc include has to follow
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestReadinessPage)
#include "tst_readinesspage.moc"
