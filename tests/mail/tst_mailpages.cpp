/*
 * Drives the mail page, its preview and the mail settings page through their widgets and checks
 * both what they show and what the providers behind them hold. Each test builds its own
 * MyMailProvider from the settings folder that init() has just renewed, so no test depends on
 * another's edits. Questions and notices go to m_prompts: answers are queued before the click that
 * asks, and the recorded texts are compared afterwards. No mail server runs here, so a sending
 * that starts is expected to end as failed.
 */
#include "MailFixture.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/MyMailProvider.h"
#include "screens/Mail/EmailChipsField.h"
#include "screens/Mail/HomePage.h"
#include "screens/Mail/MailPreviewDialog.h"
#include "screens/Mail/MailSection.h"
#include "screens/Mail/MySettingPage.h"
#include "services/async/BoundWork.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QComboBox>
#include <QTextBrowser>
#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

QList<UserDetailsPtr> threeUsers()
{
    QList<UserDetailsPtr> users;
    for (qint64 id : {1, 2, 3}) {
        auto user = std::make_shared<UserDetailsModel>(UserFixtures::user(id, QStringLiteral("User %1").arg(id)));
        user->Email = QStringLiteral("u%1@example.test").arg(id);
        users.append(user);
    }
    return users;
}

// Goes through the model the view shows, so the row counts after the search filter: with only user
// 3 left in the list, row 0 is user 3.
void tick(QListView *list, int row, bool ticked)
{
    list->model()->setData(list->model()->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

} // namespace

// The mail page and the mail settings page, offscreen.
class TestMailPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() by its name before each test function, and again for each data row.
    void init();
    void selectAllFollowsTheTicks();
    void addressChips_data();
    void addressChips();
    void deletedChipIsNoLongerARecipient();
    void sendMailUsesTickedUsersElseTypedAddresses();
    void userListSearchesNameEmailAndBroker();
    void previewShowsWhatSendMailSends();
    void settingsPageShowsDefaultsAndSavesAnEdit();
    void settingsPageKeepsTheKeyboard();

private:
    // Held by pointer so that init() can put a new folder in place. Preferences made from it name
    // files in that folder, so it has to stay until the test's providers are gone.
    std::unique_ptr<MailSettingsFolder> m_settings;
    // Providers and pages are handed this object itself, so it has to outlive them; init() resets
    // it in place.
    ScriptedPrompts m_prompts;
};

void TestMailPages::init()
{
    m_settings = std::make_unique<MailSettingsFolder>();
    m_settings->setDefaults(QStringLiteral("smtp.kavro.test"), QStringLiteral("ops@kavro.test"));
    // The password is in the keyring, not in the folder, and the service name is the same for the
    // whole process. Without this step a password stored by one test would still be there for the
    // next.
    runTask(m_settings->credentials.remove(QStringLiteral("adminPassword")));
    m_prompts = ScriptedPrompts();
}

void TestMailPages::selectAllFollowsTheTicks()
{
    MyMailProvider settings(&m_prompts, m_settings->preferences());
    MailSection page(settings, m_prompts);
    QVERIFY(!page.selectAllBox()->isChecked()); // no users yet: nobody to have all ticked
    page.mail().recipients().updateUserList(threeUsers());
    QVERIFY(!page.selectAllBox()->isChecked());

    // Rows 1, 2, 0 are users 2, 3, 1. The box may turn on only with the last of them, and user 2
    // has to come first in selectedUsers() because the order is that of ticking, not of the list.
    tick(page.userList(), 1, true);
    QVERIFY(!page.selectAllBox()->isChecked());
    QCOMPARE(page.userList()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    tick(page.userList(), 2, true);
    tick(page.userList(), 0, true);
    QVERIFY(page.selectAllBox()->isChecked());
    QCOMPARE(page.mail().recipients().selectedUsers().at(0)->userId, 2); // ticking order

    page.selectAllBox()->click(); // clears every tick
    QVERIFY(page.mail().recipients().selectedUsers().isEmpty());
    // From no ticks at all, the same click ticks everybody.
    page.selectAllBox()->click();
    QCOMPARE(page.mail().recipients().selectedUsers().size(), 3);
}

// Qt Test pairs this with addressChips() by the _data suffix and runs that test once per row,
// under the row's name.
void TestMailPages::addressChips_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "asha@example.in" << true;
    QTest::newRow("dots, digits, hyphens") << "a.b-c_9@mail-1.example.co" << true;
    QTest::newRow("no at sign") << "abc" << false;
    QTest::newRow("long top-level name") << "desk@example.online" << true;
    // 63 characters is the longest label DNS allows, so this row and the next stand on either side
    // of the limit.
    QTest::newRow("63-letter top-level name") << QStringLiteral("a@b.") + QString(63, u'x') << true;
    QTest::newRow("64-letter top-level name") << QStringLiteral("a@b.") + QString(64, u'x') << false;
    QTest::newRow("last part too short") << "asha@example.c" << false;
    // The blank is inside the text before the closing space is typed, so the field has to judge
    // the whole string and must not make a chip of the part behind the blank.
    QTest::newRow("blank inside") << "asha rao@example.in" << false;
}

void TestMailPages::addressChips()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    EmailChipsField field;
    QSignalSpy reported(&field, &EmailChipsField::reported);
    field.editor()->setText(typed);
    // This space is the only key sent, so it alone causes the chip or the error. For "abc" the
    // field then holds "abc " and nothing is reported.
    QTest::keyClick(field.editor(), Qt::Key_Space);
    QCOMPARE(field.chips().size(), valid ? 1 : 0);
    QCOMPARE(field.errorText(), valid ? QString() : QStringLiteral("Enter a valid email address"));
    // A new chip is reported at once: what the field shows is what is mailed.
    QCOMPARE(reported.size(), valid ? 1 : 0);
    // What was not an address stays as typed, the space included.
    QCOMPARE(field.editor()->text(), valid ? QString() : typed + u' ');
}

void TestMailPages::deletedChipIsNoLongerARecipient()
{
    MyMailProvider settings(&m_prompts, m_settings->preferences());
    MailSection page(settings, m_prompts);
    EmailChipsField *to = page.homePage()->toField();
    QTest::keyClicks(to->editor(), QStringLiteral("one@example.test"));
    // Space and Return both end an address, so each is used once.
    QTest::keyClick(to->editor(), Qt::Key_Space);
    QTest::keyClicks(to->editor(), QStringLiteral("two@example.test"));
    QTest::keyClick(to->editor(), Qt::Key_Return);
    // Each address is followed by a comma, the last one too; code that splits this text has to
    // expect an empty part at the end.
    QCOMPARE(page.mail().recipients().customEmails(), QStringLiteral("one@example.test,two@example.test,"));

    QTest::keyClick(to->editor(), Qt::Key_Backspace); // empty field: the last chip goes
    QCOMPARE(to->chips(), QStringList{QStringLiteral("one@example.test")});
    // The provider has to follow the field: a chip that vanished only from view would still be
    // mailed.
    QCOMPARE(page.mail().recipients().customEmails(), QStringLiteral("one@example.test,"));
}

void TestMailPages::sendMailUsesTickedUsersElseTypedAddresses()
{
    MyMailProvider settings(&m_prompts, m_settings->preferences());
    MailSection page(settings, m_prompts);
    MyMailProvider &mail = page.mail();
    mail.recipients().updateUserList(threeUsers());
    // Counts changes in both directions, so one complete sending adds two: 2 after the first, 4
    // after the second.
    QSignalSpy sending(&mail.sending(), &MailSending::runningChanged);
    QLabel *plan = page.homePage()->planLabel();

    // No recipient: the page says so, asks nothing and sends nothing.
    QCOMPARE(plan->text(), QStringLiteral("No recipient: tick users in the list or type addresses in To"));
    // No answer is queued for this click, because the page has to stop before it asks.
    page.homePage()->sendButton()->click();
    QVERIFY(m_prompts.confirmations.isEmpty());
    QCOMPARE(m_prompts.notices.at(0).text,
             QStringLiteral("Nothing was sent: No recipient: tick users in the list or type addresses in To"));

    // An address typed without a blank or Enter counts as typed.
    QTest::keyClicks(page.homePage()->toField()->editor(), QStringLiteral("solo@example.in"));
    // Queued before the click, since the question is answered from this queue while the click is
    // handled.
    m_prompts.confirmAnswers.enqueue(true);
    page.homePage()->sendButton()->click();
    QCOMPARE(m_prompts.confirmations.at(0).text, QStringLiteral("Send one message to 1 typed address?"));
    QCOMPARE(plan->text(), QStringLiteral("One message to 1 typed address"));
    QTRY_COMPARE(sending.count(), 2); // started and ended (no server: it fails)
    // The address was never closed with a key, so finding it in the log shows that the send button
    // took in the pending text.
    QCOMPARE(mail.sending().sendLog().entries().at(0).recipient, QStringLiteral("solo@example.in"));
    QCOMPARE(mail.sending().sendLog().entries().at(0).state, SendLog::State::Failed);

    tick(page.userList(), 2, true);
    QCOMPARE(plan->text(), QStringLiteral("Personalised: 1 ticked user (the addresses in To are not used)"));
    m_prompts.confirmAnswers.enqueue(true);
    page.homePage()->sendButton()->click();
    QTRY_COMPARE(sending.count(), 4);
    // Still 1 after two sendings, so the log covers the latest one and does not add up.
    QCOMPARE(mail.sending().sendLog().total(), 1);
    QCOMPARE(mail.sending().sendLog().entries().at(0).recipient, QStringLiteral("u3@example.test"));
    // The button has to be usable again even though the sending failed.
    QVERIFY(page.homePage()->sendButton()->isEnabled());

    // Text in To that is no address stops the sending before the question.
    mail.recipients().unSelectedAllUsers();
    QTest::keyClicks(page.homePage()->toField()->editor(), QStringLiteral("abc"));
    page.homePage()->sendButton()->click();
    // The two earlier sendings asked once each, so a third entry would mean that the question came
    // before the check.
    QCOMPARE(m_prompts.confirmations.size(), 2);
    QCOMPARE(page.homePage()->toField()->errorText(), QStringLiteral("Enter a valid email address"));
}

void TestMailPages::userListSearchesNameEmailAndBroker()
{
    MyMailProvider settings(&m_prompts, m_settings->preferences());
    MailSection page(settings, m_prompts);
    QList<UserDetailsPtr> users = threeUsers();
    // Only user 2 gets this broker, so the search for it below has exactly one match.
    users[1]->Broker = QStringLiteral("Upstox");
    page.mail().recipients().updateUserList(users);
    page.userSearch()->setText(QStringLiteral("U3@EXAMPLE"));
    QCOMPARE(page.userList()->model()->rowCount(), 1);
    tick(page.userList(), 0, true); // the shown row is user 3
    QCOMPARE(page.mail().recipients().selectedUsers().at(0)->userId, 3);
    page.userSearch()->setText(QStringLiteral("upstox"));
    QCOMPARE(page.userList()->model()->rowCount(), 1);
    // Row 0 is now user 2. The tick made on row 0 a moment ago belongs to user 3, so a model that
    // kept ticks by row would wrongly show this one as checked.
    QCOMPARE(page.userList()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    page.userSearch()->clear();
    QCOMPARE(page.userList()->model()->rowCount(), 3);
    QCOMPARE(page.userList()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestMailPages::previewShowsWhatSendMailSends()
{
    // No page here: the dialog needs just the provider, so recipients and text are set on it
    // directly.
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    mail.recipients().updateUserList(threeUsers());
    {
        MailPreviewDialog preview(mail);
        QCOMPARE(preview.planLabel()->text(),
                 QStringLiteral("Nothing would be sent. No recipient: tick users in the list or type addresses in To"));
    }
    // Ticked as 2, then 1, so that the order in the dialog's box can be told from the order of the
    // list.
    mail.recipients().addSelectedUser(2);
    mail.recipients().addSelectedUser(1);
    mail.recipients().updateCustomEmails(QStringLiteral("typed@example.test,"));
    mail.composer().setContent(QStringLiteral("Dear user.Fristname, login user.LoginId"));
    {
        MailPreviewDialog preview(mail);
        QCOMPARE(preview.userBox()->count(), 2); // the ticked users only
        // The first entry is user 2, the first one ticked. A known placeholder is filled in
        // (user.LoginId gives LOGIN2), while the misspelt one stays as typed and is listed in the
        // label.
        QCOMPARE(preview.body()->toPlainText(), QStringLiteral("Dear user.Fristname, login LOGIN2"));
        QVERIFY(preview.unknownLabel()->text().endsWith(QStringLiteral("user.Fristname")));
        // Index 1 is user 1, so the same text now has to carry LOGIN1.
        preview.userBox()->setCurrentIndex(1);
        QCOMPARE(preview.body()->toPlainText(), QStringLiteral("Dear user.Fristname, login LOGIN1"));
    }
    mail.recipients().unSelectedAllUsers();
    MailPreviewDialog preview(mail);
    // isHidden() is the right question, as the dialog is never shown: isVisible() would be false
    // for every widget in it, hidden or not.
    QVERIFY(preview.userBox()->isHidden());
    // With typed addresses there is no user to take values from, so even the known user.LoginId
    // stays as it is.
    QCOMPARE(preview.body()->toPlainText(), QStringLiteral("Dear user.Fristname, login user.LoginId"));
    QCOMPARE(preview.planLabel()->text(), QStringLiteral("Send Mail: One message to 1 typed address"));
}

void TestMailPages::settingsPageShowsDefaultsAndSavesAnEdit()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    QWidget window;
    window.resize(900, 600);
    window.show();
    MySettingPage *page = MySettingPage::openOver(&window, mail.settings(), m_prompts);
    QCOMPARE(page->hostValue()->text(), QStringLiteral("smtp.kavro.test"));
    QCOMPARE(page->emailValue()->text(), QStringLiteral("ops@kavro.test"));
    // Waited for, unlike host and email above: the password comes from the keyring through a task,
    // so the row is filled in later.
    QTRY_COMPARE(page->passwordValue()->text(), MySettingPage::notSet());

    // The dialog starts with the current value; Enter saves.
    startBound(page, [page] { return page->showUpdateDialog(QStringLiteral("Email"), SharedPrefKeys::adminEmail); });
    QDialog *dialog = nullptr;
    // The visibility check matters once several dialogs have been opened: one that is closed but
    // not yet deleted has the same object name and must not be picked up.
    QTRY_VERIFY((dialog = page->findChild<QDialog *>(QStringLiteral("updateDialog"))) && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Update Email"));
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("updateField"));
    QCOMPARE(field->text(), QStringLiteral("ops@kavro.test"));
    field->setText(QStringLiteral("desk@kavro.test"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(page->emailValue()->text(), QStringLiteral("desk@kavro.test"));
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(m_prompts.notices.at(0).text, QStringLiteral("Email Changed Successfully"));

    // A host that is no host[:port] is not stored.
    startBound(page, [page] { return page->showUpdateDialog(QStringLiteral("Host"), SharedPrefKeys::host); });
    QTRY_VERIFY((dialog = page->findChild<QDialog *>(QStringLiteral("updateDialog"))) && dialog->isVisible());
    dialog->findChild<QLineEdit *>(QStringLiteral("updateField"))->setText(QStringLiteral("smtp://mail.example.com/x"));
    dialog->findChild<QPushButton *>(QStringLiteral("yesButton"))->click();
    // Compared at once, without waiting: the problem has to be on show by the time the click
    // returns, and the dialog stays open for a correction.
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("updateProblem"))->text(),
             QStringLiteral("The host is not a valid host[:port]"));
    QVERIFY(dialog->isVisible());
    // The provider still gives the default, so the refused text was not stored on the way.
    QCOMPARE(mail.settings().getHost(), QStringLiteral("smtp.kavro.test"));
    dialog->findChild<QPushButton *>(QStringLiteral("noButton"))->click();
    // Waits until the dialog is deleted, not just hidden, so that the next search by name cannot
    // find it.
    QTRY_VERIFY(!page->findChild<QDialog *>(QStringLiteral("updateDialog")));

    // The password field masks what is typed and starts empty; once stored the row shows the mask.
    startBound(page, [page] { return page->showUpdateDialog(QStringLiteral("Password"), SharedPrefKeys::adminPassword); });
    QTRY_VERIFY((dialog = page->findChild<QDialog *>(QStringLiteral("updateDialog"))) && dialog->isVisible());
    field = dialog->findChild<QLineEdit *>(QStringLiteral("updateField"));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QVERIFY(field->text().isEmpty());
    field->setText(QStringLiteral("s3cret"));
    QTest::keyClick(field, Qt::Key_Return);
    // The row shows a fixed mask, not the text, so a stored password never appears on the page.
    QTRY_COMPARE(page->passwordValue()->text(), MySettingPage::mask());

    // Reset asks first: No keeps everything.
    m_prompts.confirmAnswers << false << true;
    runTask(page->reset());
    QCOMPARE(page->emailValue()->text(), QStringLiteral("desk@kavro.test"));
    // Read back from the store, since the masked row could not show whether the password itself
    // survived the refusal.
    QCOMPARE(runTask(mail.settings().getAdminPassword()), QStringLiteral("s3cret"));
    runTask(page->reset());
    QCOMPARE(m_prompts.confirmations.size(), 2);
    // Back to the value set in init(): a reset drops the edit and the default shows through again.
    QCOMPARE(page->emailValue()->text(), QStringLiteral("ops@kavro.test"));
    QCOMPARE(m_prompts.notices.last().text, MailSettings::resetNotice());
    QTRY_COMPARE(page->passwordValue()->text(), MySettingPage::notSet());
}

// The page stands over the whole window: the keyboard goes into it, Tab
// stays among its own controls (not the hidden ones under it), and closing
// it gives the keyboard back to the control that opened it.
void TestMailPages::settingsPageKeepsTheKeyboard()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    QWidget window;
    auto *opener = new QPushButton(QStringLiteral("Settings"), &window);
    // A control that can take the keyboard but lies under the page; Tab would reach it if the page
    // did not keep the focus to itself.
    auto *under = new QLineEdit(&window);
    under->move(0, 40);
    window.resize(900, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    // focusWidget() is null while no window of the program is active, so the checks below mean
    // nothing before this point.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Has to come before openOver(), since the page can only give back the focus it finds when it
    // opens.
    opener->setFocus(Qt::TabFocusReason);

    // Closing deletes the page, and QPointer turns null when that happens, where a plain pointer
    // would dangle.
    QPointer<MySettingPage> page = MySettingPage::openOver(&window, mail.settings(), m_prompts);
    QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
    // Steps 0, 3 and 6 go back and the other five go forward. Counted from the first control
    // focused, the places are -1, 0, 1, 0, 1, 2, 1, 2, so leaving the page backwards is tried at
    // once.
    for (int step = 0; step < 8; ++step) {
        QTest::keyClick(QApplication::focusWidget(), step % 3 ? Qt::Key_Tab : Qt::Key_Backtab);
        QVERIFY2(page->isAncestorOf(QApplication::focusWidget()), qPrintable(QString::number(step)));
    }
    page->close();
    // The deletion may need a turn of the event loop, hence the wait before the focus is compared.
    QTRY_VERIFY(!page);
    QCOMPARE(QApplication::focusWidget(), opener);
}

// Supplies main() with a QApplication, which widgets need. The class with Q_OBJECT is defined in a
// .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestMailPages)
#include "tst_mailpages.moc"
