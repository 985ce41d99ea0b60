#include "Requests.h"
#include "LoginFixtures.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "providers/DashboardProvider.h"
#include "screens/DailyLogin/DailyLoginReportScreen.h"
#include "services/async/Clock.h"
#include "widgets/controls/BusyBar.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/cards/DailyLoginListModel.h"
#include "widgets/controls/DateRangeFields.h"
#include "widgets/controls/HeaderBand.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/controls/UserPicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace LoginFixtures;
using UserFixtures::user;

namespace {

const QList<UserDetailsModel> kUsers = [] {
    UserDetailsModel noLoginId = user(9, QStringLiteral("Nobody"));
    noLoginId.LoginId.reset();
    return QList<UserDetailsModel>{user(7, QStringLiteral("Ramesh")), user(8, QStringLiteral("Suresh")), noLoginId};
}();

} // namespace

// DAILY LOGIN REPORT against a real local HTTPS back end: the date fields and
// their picker limits, the chosen user, what is sent, what a new visit keeps.
class TestDailyLoginPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pageShowsItsParts();
    void rangeRuleAndPickerLimits_data();
    void rangeRuleAndPickerLimits();
    void noRequestWithoutAUser();
    void comingBackKeepsRowsAndRangeButNotTheUser();
    void failedSearchShowsBusyBarThenRedNoticeAndKeepsRows();

private:
    DailyLogins &logins() const { return m_provider->dailyLogins(); }
    DailyLoginReportScreen *openPage();
    // Chooses a user in the drop-down as the operator does, by its row.
    void chooseUser(int row);
    void tap(bool from);
    void pressSearch();
    QLabel *hint() const { return m_page->findChild<QLabel *>(QStringLiteral("loginHint")); }

    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<DashboardProvider> m_provider;
    QPointer<DailyLoginReportScreen> m_page;
};

void TestDailyLoginPage::initTestCase()
{
    m_server.trustInThisProcess();
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
}

void TestDailyLoginPage::init()
{
    m_prompts = ScriptedPrompts();
    m_provider = std::make_unique<DashboardProvider>(&m_prompts);
    UserFixtures::serve(m_server, kUsers);
    runTask(m_provider->userDirectory().getUserDetailsListnew()); // as USER REPORT loads them
    m_server.setReply({.status = 200, .body = body({login(1, "2025-03-10 14:05:09", nullptr)})});
    m_server.clearRequests();
}

void TestDailyLoginPage::cleanup()
{
    delete m_page;
    m_provider.reset();
}

DailyLoginReportScreen *TestDailyLoginPage::openPage()
{
    m_page = new DailyLoginReportScreen(logins(), m_provider->userDirectory(), m_prompts);
    m_page->resize(1100, 700);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page))
        qWarning("the page was not exposed");
    return m_page;
}

void TestDailyLoginPage::chooseUser(int row)
{
    UserPicker *picker = m_page->userPicker();
    picker->setCurrentIndex(row);
    Q_EMIT picker->activated(row);
}

void TestDailyLoginPage::tap(bool from)
{
    CustomTextField *field = from ? m_page->dateFields()->fromField() : m_page->dateFields()->toField();
    QTest::mouseClick(field->editor(), Qt::LeftButton);
}

void TestDailyLoginPage::pressSearch()
{
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("searchButton")), Qt::LeftButton);
}

void TestDailyLoginPage::pageShowsItsParts()
{
    openPage();
    QCOMPARE(m_page->findChild<HeaderBand *>()->titles(), QStringList({"Login Date", "Login Time", "Margin"}));
    QCOMPARE(m_page->dateFields()->fromField()->label(), "From Date");
    QCOMPARE(m_page->dateFields()->toField()->label(), "To Date");
    QCOMPARE(m_page->findChild<QPushButton *>(QStringLiteral("searchButton"))->text(), "Search");
    // The drop-down lists every user in the directory's order, valued by LoginId.
    UserPicker *picker = m_page->userPicker();
    QCOMPARE(picker->count(), 3);
    QCOMPARE(picker->itemText(1), u"\u2068Suresh\u2069 (\u2068LOGIN8\u2069)"_qs);
    QCOMPARE(picker->itemData(1, UserPicker::LoginIdRole).toString(), "LOGIN8");
    QCOMPARE(picker->shownLoginId(), std::nullopt);

    // A user but no days yet: nothing is sent and the page asks for the days.
    chooseUser(0);
    pressSearch();
    QCOMPARE(hint()->text(), "Pick the From Date and the To Date, then press Search.");
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 0);
}

void TestDailyLoginPage::rangeRuleAndPickerLimits_data()
{
    // Each step taps a field and picks a day: "from yyyy-MM-dd" or "to yyyy-MM-dd".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fromText");
    QTest::addColumn<QString>("toText");
    QTest::addColumn<QDate>("lastToDay"); // the last day the To picker offers afterwards
    QTest::addColumn<QByteArray>("sentRange");

    QTest::newRow("From 10 March sets To to 8 April")
        << QStringList{"from 2025-03-10"} << "10-03-2025" << "08-04-2025" << QDate(2025, 4, 8)
        << QByteArray("2025-03-10/2025-04-08");
    QTest::newRow("an earlier To of 1 April stays")
        << QStringList{"from 2025-03-05", "to 2025-04-01", "from 2025-03-10"} << "10-03-2025" << "01-04-2025"
        << QDate(2025, 4, 8) << QByteArray("2025-03-10/2025-04-01");
    QTest::newRow("a To of 20 April is pulled back to 8 April")
        << QStringList{"from 2025-04-01", "to 2025-04-20", "from 2025-03-10"} << "10-03-2025" << "08-04-2025"
        << QDate(2025, 4, 8) << QByteArray("2025-03-10/2025-04-08");
    QTest::newRow("a To before From is sent unchanged")
        << QStringList{"from 2025-03-10", "to 2025-02-20"} << "10-03-2025" << "20-02-2025" << QDate(2025, 4, 8)
        << QByteArray("2025-03-10/2025-02-20");
    QTest::newRow("over the turn of the year")
        << QStringList{"from 2024-12-20"} << "20-12-2024" << "18-01-2025" << QDate(2025, 1, 18)
        << QByteArray("2024-12-20/2025-01-18");
}

void TestDailyLoginPage::rangeRuleAndPickerLimits()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fromText);
    QFETCH(QString, toText);
    QFETCH(QDate, lastToDay);
    QFETCH(QByteArray, sentRange);
    openPage();

    for (const QString &step : steps) {
        const QStringList parts = step.split(' ');
        m_prompts.dateAnswers.enqueue(QDate::fromString(parts.at(1), Qt::ISODate));
        tap(parts.at(0) == "from");
    }
    QVERIFY(m_prompts.dateAnswers.isEmpty());
    // One more look at the To picker, closed without a choice.
    tap(false);
    const ScriptedPrompts::DatePick offered = m_prompts.datePicks.last();
    QCOMPARE(offered.first, QDate(2000, 1, 1)); // days before From are offered
    QCOMPARE(offered.last, lastToDay);
    QCOMPARE(m_page->dateFields()->fromField()->text(), fromText);
    QCOMPARE(m_page->dateFields()->toField()->text(), toText);
    QCOMPARE(m_server.requests().size(), 0); // picking never searches

    chooseUser(0);
    QCOMPARE(m_server.requests().size(), 0); // nor does choosing a user
    pressSearch();
    QTRY_COMPARE(m_server.requests().size(), 1);
    const QList<QByteArray> range = sentRange.split('/');
    QCOMPARE(m_server.requests().first().rawPath, historyPath("LOGIN7", range.at(0), range.at(1)));
    QTRY_COMPARE(m_page->listModel()->rowCount(), 1);
}

void TestDailyLoginPage::noRequestWithoutAUser()
{
    logins().updateDate(QDateTime(QDate(2025, 3, 10), QTime(0, 0)), QDateTime(QDate(2025, 4, 8), QTime(0, 0)));
    openPage();
    QVERIFY(hint()->isVisible());
    QCOMPARE(hint()->text(), "Choose a user, then press Search.");
    pressSearch();
    chooseUser(2); // a user without LoginId names nobody either
    QCOMPARE(logins().selectedLoginId(), std::optional<QString>(""));
    pressSearch();
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 0);
    QVERIFY(hint()->isVisible());

    chooseUser(1);
    QVERIFY(!hint()->isVisible());
    pressSearch();
    QTRY_COMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().rawPath, historyPath("LOGIN8", "2025-03-10", "2025-04-08"));

    // An empty answer is said in words, naming the user and the days it is about.
    m_server.setReply({.status = 200, .body = R"({"data":[]})"});
    pressSearch();
    QTRY_COMPARE(m_page->loadStatus()->text(), "No logins of LOGIN8 from 10-03-2025 to 08-04-2025");
    QCOMPARE(m_page->loadStatus()->state(), "empty");
}

void TestDailyLoginPage::comingBackKeepsRowsAndRangeButNotTheUser()
{
    openPage();
    m_prompts.dateAnswers.enqueue(QDate(2025, 3, 10));
    tap(true);
    chooseUser(0);
    pressSearch();
    QTRY_COMPARE(m_page->listModel()->rowCount(), 1);
    delete m_page; // the operator leaves the page ...

    openPage(); // ... and comes back
    QCOMPARE(m_page->listModel()->rowCount(), 1);
    QCOMPARE(m_page->listModel()->index(0).data().toString(), "10-Mar-2025, 02:05:09 PM, 0.0");
    QCOMPARE(logins().fromDate(), QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
    QCOMPARE(logins().toDate(), QDateTime(QDate(2025, 4, 8), QTime(0, 0)));
    // The kept range is what Search sends: the fields show it.
    QCOMPARE(m_page->dateFields()->fromField()->text(), "10-03-2025");
    QCOMPARE(m_page->dateFields()->toField()->text(), "08-04-2025");
    QCOMPARE(logins().selectedLoginId(), std::nullopt);
    QCOMPARE(m_page->userPicker()->shownLoginId(), std::nullopt);
    QCOMPARE(m_page->userPicker()->currentText(), QString());
    QVERIFY(Requests::noneWaiting());
    QCOMPARE(m_server.requests().size(), 1); // opening again asked for nothing
}

void TestDailyLoginPage::failedSearchShowsBusyBarThenRedNoticeAndKeepsRows()
{
    DailyLoginModel earlier;
    earlier.LoginDate = QStringLiteral("2025-03-01 09:00:00");
    earlier.Margin = QStringLiteral("700");
    logins().updateDailyLoginData({earlier});
    logins().updateDate(QDateTime(QDate(2025, 3, 10), QTime(0, 0)), QDateTime(QDate(2025, 4, 8), QTime(0, 0)));
    openPage();
    chooseUser(0);
    auto *bar = m_page->findChild<BusyBar *>();
    QVERIFY(bar && !bar->isVisible());

    m_server.setReply({.status = 500, .body = "{}", .held = true});
    pressSearch();
    QTRY_COMPARE(m_server.heldCount(), 1);
    QVERIFY(bar->isVisible());
    m_server.releaseHeld(0);
    QTRY_VERIFY(!bar->isVisible());
    // The rows shown are labelled with the search they belong to, and the failed one says why.
    QCOMPARE(m_page->loadStatus()->state(), u"stale"_qs);
    const QString status = m_page->loadStatus()->text();
    QVERIFY2(status.startsWith(u"Showing the logins of ") && status.contains(u"; loading the logins of ")
                 && status.endsWith(u" from 10-03-2025 to 08-04-2025 failed: The back end answered HTTP 500 "
                                    "Internal Server Error"),
             qPrintable(status));
    QCOMPARE(m_page->listModel()->rowCount(), 1);
    QCOMPARE(m_page->listModel()->index(0).data().toString(), "01-Mar-2025, 09:00:00 AM, 700");
}

QTEST_MAIN(TestDailyLoginPage)
#include "tst_dailyloginpage.moc"
