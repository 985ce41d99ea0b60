#include "NoPrinter.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/DashboardProvider.h"
#include "screens/UserReport/AutoTradeDialog.h"
#include "screens/UserReport/MessageDialog.h"
#include "screens/UserReport/TradeLocationDialog.h"
#include "screens/UserReport/UserReportScren.h"
#include "services/Clock.h"
#include "services/UserCardText.h"
#include "widgets/ToggleSwitch.h"
#include "widgets/UserDetailTile.h"
#include "widgets/UserListModel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace UserFixtures;

namespace {

template<typename T = QDialog>
T *dialogNamed(QWidget *page, const QString &name)
{
    for (T *dialog : page->findChildren<T *>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

void click(QWidget *parent, const QString &buttonName)
{
    auto *button = parent->findChild<QAbstractButton *>(buttonName);
    QVERIFY2(button, qPrintable(buttonName));
    QVERIFY2(button->isEnabled(), qPrintable(buttonName));
    QTest::mouseClick(button, Qt::LeftButton);
}

QByteArray compact(const QByteArray &json)
{
    return QByteArray::fromStdString(nlohmann::ordered_json::parse(json.toStdString()).dump());
}

} // namespace

// USER REPORT with its cards and dialogs, against a real local HTTPS back end.
class TestUserReportPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pageFetchesOnceAndCounts();
    void refreshEmptiesSearchAtOnceListWaitsForFetch();
    void cardHitAreasOpenTheirDialogs();
    void autoTradeSendsOnlyTheTurnedSwitch();
    void autoTradeCancelSendsNothingButKeepsEditedPercent();
    void autoTradeReloadFailureKeepsDialogOpen();
    void tradeLocation_data();
    void tradeLocation();
    void userMessage_data();
    void userMessage();
    void userMessageBlankIsRefused();
    void userMessageWithoutUserIdIsNotSent();
    void commonMessageFlow();

private:
    UserReportScren *page() const { return m_page.data(); }
    QListView *view() const { return m_page->listView(); }
    void openPage(QList<UserDetailsModel> users);
    void focusCard(int row);
    // Opens a dialog of a card with its key, as an operator does.
    template<typename T>
    T *openFromCard(int row, Qt::Key key, const QString &name)
    {
        focusCard(row);
        QTest::keyClick(view(), key);
        return dialogNamed<T>(page(), name);
    }

    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    NoPrinter m_printer;
    std::unique_ptr<DashboardProvider> m_provider;
    QPointer<UserReportScren> m_page;
};

void TestUserReportPage::initTestCase()
{
    m_server.trustInThisProcess();
    Clock::setFixed(QDateTime(QDate(2025, 1, 10), QTime(14, 5, 9)));
}

void TestUserReportPage::init()
{
    m_prompts.notices.clear();
    m_provider = std::make_unique<DashboardProvider>(&m_prompts);
}

void TestUserReportPage::cleanup()
{
    delete m_page;
    m_provider.reset();
}

void TestUserReportPage::openPage(QList<UserDetailsModel> users)
{
    serve(m_server, users);
    m_server.clearRequests();
    m_page = new UserReportScren(*m_provider, m_prompts, &m_printer);
    m_page->resize(1100, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    QTRY_COMPARE(m_page->listModel()->rowCount(), users.size());
}

void TestUserReportPage::focusCard(int row)
{
    view()->setFocus();
    view()->setCurrentIndex(m_page->listModel()->index(row));
}

void TestUserReportPage::pageFetchesOnceAndCounts()
{
    auto *count = [&] {
        serve(m_server, {user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh"))});
        m_server.clearRequests();
        m_page = new UserReportScren(*m_provider, m_prompts, &m_printer);
        return m_page->findChild<QLabel *>(QStringLiteral("totalUsers"));
    }();
    QCOMPARE(count->text(), "Total Users : 0"); // until the first fetch completes
    QTRY_COMPARE(count->text(), "Total Users : 2");
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 1);
}

void TestUserReportPage::refreshEmptiesSearchAtOnceListWaitsForFetch()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh")), user(3, QStringLiteral("Bob"))});
    auto *field = page()->findChild<QLineEdit *>(QStringLiteral("searchField"));
    auto *count = page()->findChild<QLabel *>(QStringLiteral("totalUsers"));
    QTest::keyClicks(field, QStringLiteral("ESH"));
    QCOMPARE(count->text(), "Total Users : 3"); // typing does not search
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(count->text(), "Total Users : 3"); // nor does Enter
    click(page(), QStringLiteral("searchButton"));
    QCOMPARE(count->text(), "Total Users : 2");
    QCOMPARE(page()->listModel()->rowCount(), 2);

    click(page(), QStringLiteral("refreshButton"));
    QCOMPARE(field->text(), QString());
    QCOMPARE(count->text(), "Total Users : 2"); // the fetch has not completed yet
    QTRY_COMPARE(count->text(), "Total Users : 3");
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 2);
}

void TestUserReportPage::cardHitAreasOpenTheirDialogs()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh"))});
    const QModelIndex second = page()->listModel()->index(1);
    const auto geometry = page()->tile()->geometry(view()->visualRect(second),
                                                   UserCardText::of(*page()->listModel()->userAt(1), Clock::now()));
    const struct
    {
        QPoint at;
        const char *dialog;
    } hits[] = {{geometry.autoTradeButton.center(), "autoTradeDialog"},
                {geometry.messageButton.center(), "userMessageDialog"},
                {geometry.locationWord.center(), "tradeLocationDialog"}};
    for (const auto &hit : hits) {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, hit.at);
        QDialog *dialog = dialogNamed(page(), QString::fromLatin1(hit.dialog));
        QVERIFY2(dialog, hit.dialog);
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle")) || dialog->windowTitle().size());
        dialog->reject();
    }
    // A click elsewhere on the card opens nothing.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, geometry.card.center());
    QVERIFY(!dialogNamed(page(), {}));

    // The keyboard reaches the same dialogs on the current card.
    focusCard(1);
    const struct
    {
        Qt::Key key;
        const char *dialog;
    } keys[] = {{Qt::Key_Return, "autoTradeDialog"},
                {Qt::Key_A, "autoTradeDialog"},
                {Qt::Key_M, "userMessageDialog"},
                {Qt::Key_L, "tradeLocationDialog"}};
    for (const auto &key : keys) {
        QTest::keyClick(view(), key.key);
        QDialog *dialog = dialogNamed(page(), QString::fromLatin1(key.dialog));
        QVERIFY2(dialog, key.dialog);
        QCOMPARE(m_provider->isAutoModel().loginId, "LOGIN2");
        dialog->reject();
    }
}

void TestUserReportPage::autoTradeSendsOnlyTheTurnedSwitch()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(7, QStringLiteral("Kiran"))});
    m_server.setReply(tokenPath("/auto_trade/"), {.status = 200});
    auto *dialog = openFromCard<AutoTradeDialog>(1, Qt::Key_A, QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->percentField(0)->text(), QString()); // absent BANKNIFTY: an empty field
    QCOMPARE(dialog->percentField(1)->text(), "25");
    QVERIFY(dialog->autoSwitch(0)->isChecked());
    QVERIFY(!dialog->autoSwitch(1)->isChecked());

    click(dialog, QStringLiteral("switchNifty"));
    QCOMPARE(m_provider->isAutoModel().NIsAuto, 1);
    m_server.clearRequests();
    QPointer<AutoTradeDialog> guard(dialog);
    click(dialog, QStringLiteral("updateButton"));
    QTRY_VERIFY(!guard || !guard->isVisible()); // closes after the reload

    QCOMPARE(m_server.requests().size(), 2);
    const auto &post = m_server.requests().at(0);
    QCOMPARE(post.method, "POST");
    QCOMPARE(post.rawPath, tokenPath("/auto_trade/"));
    QCOMPARE(compact(post.body), R"({"BNIsAuto":1,"NIsAuto":1,"NFIsAuto":0,"MCIsAuto":0,"EQIsAuto":1,)"
                                 R"("BNPercent":"0","NPercent":"25","NFPercent":"10","MCPercent":"5",)"
                                 R"("EQPercent":"50","loginId":"LOGIN7"})");
    QCOMPARE(post.header("Cookie"), "connect.sid=" + kCookie.toUtf8());
    QCOMPARE(post.header("Content-Type"), "application/json");
    QCOMPARE(m_server.requests().at(1).rawPath, usersPath()); // the reload
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, "update successfully!");
}

void TestUserReportPage::autoTradeCancelSendsNothingButKeepsEditedPercent()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh"))});
    click(page(), QStringLiteral("searchButton")); // the shown list is now a search result
    m_server.clearRequests();
    auto *dialog = openFromCard<AutoTradeDialog>(0, Qt::Key_A, QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    click(dialog, QStringLiteral("switchMidcap"));
    QLineEdit *bankNifty = dialog->percentField(0);
    bankNifty->setFocus();
    QTest::keyClicks(bankNifty, QStringLiteral("33"));
    click(dialog, QStringLiteral("cancelButton"));
    QVERIFY(m_server.requests().isEmpty());

    // The edit stands in the record both lists hold, and the card shows it.
    QCOMPARE(*m_provider->userDetailsList().first()->BANKNIFTY, "33");
    QCOMPARE(*m_provider->allUserDetailsList().first()->BANKNIFTY, "33");
    const UserCardText card = UserCardText::of(*page()->listModel()->userAt(0), Clock::now());
    QCOMPARE(card.instruments[0].percent, "33 %");

    // Reopened: the percentage is kept, the switch starts from the record again.
    QTest::keyClick(view(), Qt::Key_A);
    dialog = dialogNamed<AutoTradeDialog>(page(), QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->percentField(0)->text(), "33");
    QVERIFY(!dialog->autoSwitch(3)->isChecked());
    QCOMPARE(m_provider->isAutoModel().BNPercent, "33");
    QCOMPARE(m_provider->isAutoModel().MCIsAuto, 0);
    dialog->reject();
}

void TestUserReportPage::autoTradeReloadFailureKeepsDialogOpen()
{
    openPage({user(1, QStringLiteral("Ramesh"))});
    m_server.setReply(tokenPath("/auto_trade/"), {.status = 500});
    m_server.setReply(usersPath(), {.status = 503});
    auto *dialog = openFromCard<AutoTradeDialog>(0, Qt::Key_A, QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    m_server.clearRequests();
    click(dialog, QStringLiteral("updateButton"));
    QTRY_COMPARE(m_server.requests().size(), 2);
    QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("updateButton"))->isEnabled());
    QVERIFY(dialog->isVisible());
    QVERIFY(m_prompts.notices.isEmpty());
    QCOMPARE(page()->listModel()->rowCount(), 1);
}

void TestUserReportPage::tradeLocation_data()
{
    addNotifiedOnlyOn200Rows();
}

void TestUserReportPage::tradeLocation()
{
    QFETCH(int, status);
    QFETCH(bool, notified);
    UserDetailsModel onServer = user(7, QStringLiteral("Kiran"));
    onServer.islocal.reset();
    openPage({onServer});
    const QByteArray path = tokenPath("/location/", "/7/1");
    m_server.setReply(path, {.status = status});

    auto *dialog = openFromCard<TradeLocationDialog>(0, Qt::Key_L, QStringLiteral("tradeLocationDialog"));
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("onServer"))->isChecked());
    click(dialog, QStringLiteral("onLocal"));
    QCOMPARE(dialog->selectedLocation(), 1);
    m_server.clearRequests();
    QPointer<TradeLocationDialog> guard(dialog);
    click(dialog, QStringLiteral("updateButton"));
    QTRY_VERIFY(!guard || !guard->isVisible()); // closed after the reload, whatever the answer

    QCOMPARE(countRequests(m_server, "PUT", path), 1);
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 1);
    QCOMPARE(m_prompts.notices.size(), notified ? 1 : 0);
    if (notified) {
        QCOMPARE(m_prompts.notices.first().text, "Updated Succesfully");
        QVERIFY(!m_prompts.notices.first().colour);
    }
}

void TestUserReportPage::userMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("done");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("204 counts as done") << 204 << true;
    QTest::newRow("failure keeps both dialogs") << 500 << false;
}

void TestUserReportPage::userMessage()
{
    QFETCH(int, status);
    QFETCH(bool, done);
    UserDetailsModel kiran = user(7, QStringLiteral("Kiran"));
    kiran.Message = QStringLiteral("Old");
    openPage({kiran});
    const QByteArray path = tokenPath("/user_message/", "/7/Hello%20there%2F%3F");
    m_server.setReply(path, {.status = status});

    auto *dialog = openFromCard<MessageDialog>(0, Qt::Key_M, QStringLiteral("userMessageDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), "Old");
    dialog->field()->setText(QStringLiteral("Hello there/?"));
    click(dialog, QStringLiteral("updateButton"));
    QDialog *confirm = dialogNamed(dialog, QStringLiteral("confirmUpdateDialog"));
    QVERIFY(confirm);
    QCOMPARE(confirm->findChild<QLabel *>(QStringLiteral("promptText"))->text(), "Are you sure");
    m_server.clearRequests();
    QPointer<QDialog> guardConfirm(confirm);
    QPointer<MessageDialog> guard(dialog);
    click(confirm, QStringLiteral("sureButton"));
    QTRY_COMPARE(countRequests(m_server, "PUT", path), 1);

    if (done) {
        QTRY_VERIFY(!guard || !guard->isVisible());
        QVERIFY(!guardConfirm || !guardConfirm->isVisible());
        QCOMPARE(m_prompts.notices.size(), 1);
        QCOMPARE(m_prompts.notices.first().text, "update successfully!");
        QCOMPARE(m_prompts.notices.first().colour, QColor(0xFF4CAF50u));
        QTRY_COMPARE(countRequests(m_server, "GET", usersPath()), 1); // the reload
    } else {
        QTRY_VERIFY(confirm->findChild<QPushButton *>(QStringLiteral("sureButton"))->isEnabled());
        QVERIFY(dialog->isVisible() && confirm->isVisible());
        QCOMPARE(dialog->message(), "Hello there/?");
        QVERIFY(m_prompts.notices.isEmpty());
        QCOMPARE(countRequests(m_server, "GET", usersPath()), 0);
        confirm->reject();
        dialog->reject();
    }
}

void TestUserReportPage::userMessageBlankIsRefused()
{
    openPage({user(7, QStringLiteral("Kiran"))});
    auto *dialog = openFromCard<MessageDialog>(0, Qt::Key_M, QStringLiteral("userMessageDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), QString()); // absent Message: an empty field

    click(dialog, QStringLiteral("updateButton"));
    QDialog *refusal = dialogNamed(dialog, QStringLiteral("blankMessageDialog"));
    QVERIFY(refusal);
    QCOMPARE(refusal->findChild<QLabel *>(QStringLiteral("promptText"))->text(), "Blank message can not be updated");
    QVERIFY(!refusal->findChild<QPushButton *>(QStringLiteral("sureButton")));
    click(refusal, QStringLiteral("cancelButton"));
    QVERIFY(!refusal->isVisible());
    QVERIFY(dialog->isVisible()); // only the second dialog closes

    // Three blanks are a message: they go to the confirmation.
    dialog->field()->setText(QStringLiteral("   "));
    click(dialog, QStringLiteral("updateButton"));
    QDialog *confirm = dialogNamed(dialog, QStringLiteral("confirmUpdateDialog"));
    QVERIFY(confirm);
    click(confirm, QStringLiteral("cancelButton")); // empties the field and closes both
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->message(), QString());
}

void TestUserReportPage::userMessageWithoutUserIdIsNotSent()
{
    UserDetailsModel nameless = user(7, QStringLiteral("Kiran"));
    nameless.userId.reset();
    openPage({nameless});
    auto *dialog = openFromCard<MessageDialog>(0, Qt::Key_M, QStringLiteral("userMessageDialog"));
    QVERIFY(dialog);
    dialog->field()->setText(QStringLiteral("Hi"));
    click(dialog, QStringLiteral("updateButton"));
    QDialog *confirm = dialogNamed(dialog, QStringLiteral("confirmUpdateDialog"));
    QVERIFY(confirm);
    m_server.clearRequests();
    click(confirm, QStringLiteral("sureButton"));
    QTRY_VERIFY(confirm->findChild<QPushButton *>(QStringLiteral("sureButton"))->isEnabled());
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(m_prompts.notices.isEmpty());
    QVERIFY(dialog->isVisible() && confirm->isVisible());
    QCOMPARE(dialog->message(), "Hi");
    confirm->reject();
    dialog->reject();
}

void TestUserReportPage::commonMessageFlow()
{
    openPage({user(1, QStringLiteral("Ramesh"))});
    const QByteArray path = tokenPath("/common_message/", "/%20%20%20");

    // Text left in the dialog is there again when it is reopened (Escape keeps it).
    click(page(), QStringLiteral("infoButton"));
    auto *dialog = dialogNamed<MessageDialog>(page(), QStringLiteral("commonMessageDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), "Upload Message");
    dialog->field()->setText(QStringLiteral("   "));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    click(page(), QStringLiteral("infoButton"));
    dialog = dialogNamed<MessageDialog>(page(), QStringLiteral("commonMessageDialog"));
    QCOMPARE(dialog->message(), "   ");

    // A failed send keeps both dialogs and the text.
    m_server.setReply(path, {.status = 500});
    click(dialog, QStringLiteral("updateButton"));
    QDialog *confirm = dialogNamed(dialog, QStringLiteral("confirmUpdateDialog"));
    QVERIFY(confirm);
    m_server.clearRequests();
    click(confirm, QStringLiteral("sureButton"));
    QTRY_VERIFY(confirm->findChild<QPushButton *>(QStringLiteral("sureButton"))->isEnabled());
    QCOMPARE(countRequests(m_server, "PUT", path), 1);
    QVERIFY(dialog->isVisible() && confirm->isVisible());
    QVERIFY(m_prompts.notices.isEmpty());

    // 204 is success too: the notice, the text emptied, both dialogs closed.
    m_server.setReply(path, {.status = 204});
    QPointer<QDialog> guard(dialog);
    click(confirm, QStringLiteral("sureButton"));
    QTRY_VERIFY(!guard || !guard->isVisible());
    QCOMPARE(countRequests(m_server, "PUT", path), 2);
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, "update successfully!");
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 0); // the common message reloads nothing

    click(page(), QStringLiteral("infoButton"));
    dialog = dialogNamed<MessageDialog>(page(), QStringLiteral("commonMessageDialog"));
    QCOMPARE(dialog->message(), QString());
    dialog->reject();
}

QTEST_MAIN(TestUserReportPage)
#include "tst_userreportpage.moc"
