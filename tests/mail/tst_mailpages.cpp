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
#include "services/BoundWork.h"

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
    void init();
    void selectAllFollowsTheTicks();
    void addressChips_data();
    void addressChips();
    void deletedChipIsNoLongerARecipient();
    void sendMailUsesTickedUsersElseTypedAddresses();
    void previewShowsUnknownPlaceholders();
    void settingsPageShowsDefaultsAndSavesAnEdit();

private:
    std::unique_ptr<MailSettingsFolder> m_settings;
    ScriptedPrompts m_prompts;
};

void TestMailPages::init()
{
    m_settings = std::make_unique<MailSettingsFolder>();
    m_settings->setDefaults(QStringLiteral("smtp.kavro.test"), QStringLiteral("ops@kavro.test"));
    runTask(m_settings->credentials.remove(QStringLiteral("adminPassword")));
    m_prompts = ScriptedPrompts();
}

void TestMailPages::selectAllFollowsTheTicks()
{
    MyMailProvider settings(&m_prompts, m_settings->preferences());
    MailSection page(settings, m_prompts);
    QVERIFY(!page.selectAllBox()->isChecked()); // no users yet: nobody to have all ticked
    page.mail().updateUserList(threeUsers());
    QVERIFY(!page.selectAllBox()->isChecked());

    tick(page.userList(), 1, true);
    QVERIFY(!page.selectAllBox()->isChecked());
    QCOMPARE(page.userList()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    tick(page.userList(), 2, true);
    tick(page.userList(), 0, true);
    QVERIFY(page.selectAllBox()->isChecked());
    QCOMPARE(page.mail().selectedUsers().at(0)->userId, 2); // ticking order

    page.selectAllBox()->click(); // clears every tick
    QVERIFY(page.mail().selectedUsers().isEmpty());
    page.selectAllBox()->click();
    QCOMPARE(page.mail().selectedUsers().size(), 3);
}

void TestMailPages::addressChips_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "asha@example.in" << true;
    QTest::newRow("dots, digits, hyphens") << "a.b-c_9@mail-1.example.co" << true;
    QTest::newRow("no at sign") << "abc" << false;
    QTest::newRow("last part too long") << "asha@example.travel" << false;
    QTest::newRow("last part too short") << "asha@example.c" << false;
    QTest::newRow("blank inside") << "asha rao@example.in" << false;
}

void TestMailPages::addressChips()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    EmailChipsField field;
    QSignalSpy reported(&field, &EmailChipsField::reported);
    field.editor()->setText(typed);
    QTest::keyClick(field.editor(), Qt::Key_Space);
    QCOMPARE(field.chips().size(), valid ? 1 : 0);
    QCOMPARE(field.errorText(), valid ? QString() : QStringLiteral("Enter a valid email address"));
    QVERIFY(reported.isEmpty()); // a blank makes a chip; only Enter reports
}

void TestMailPages::deletedChipIsNoLongerARecipient()
{
    MyMailProvider settings(&m_prompts, m_settings->preferences());
    MailSection page(settings, m_prompts);
    EmailChipsField *to = page.homePage()->toField();
    QTest::keyClicks(to->editor(), QStringLiteral("one@example.test"));
    QTest::keyClick(to->editor(), Qt::Key_Space);
    QTest::keyClicks(to->editor(), QStringLiteral("two@example.test"));
    QTest::keyClick(to->editor(), Qt::Key_Return);
    QCOMPARE(page.mail().customEmails(), QStringLiteral("one@example.test,two@example.test,"));

    QTest::keyClick(to->editor(), Qt::Key_Backspace); // empty field: the last chip goes
    QCOMPARE(to->chips(), QStringList{QStringLiteral("one@example.test")});
    QCOMPARE(page.mail().customEmails(), QStringLiteral("one@example.test,"));
}

void TestMailPages::sendMailUsesTickedUsersElseTypedAddresses()
{
    MyMailProvider settings(&m_prompts, m_settings->preferences());
    MailSection page(settings, m_prompts);
    MyMailProvider &mail = page.mail();
    mail.updateUserList(threeUsers());
    mail.updateCustomEmails(QStringLiteral("typed@example.test,"));
    QSignalSpy sending(&mail, &MyMailProvider::sendingChanged);

    page.homePage()->sendButton()->click();
    QTRY_COMPARE(sending.count(), 2); // started and ended (no server: it fails)
    QCOMPARE(mail.sendLog().entries().at(0).recipient, QStringLiteral("typed@example.test"));

    mail.addSelectedUser(3);
    page.homePage()->sendButton()->click();
    QTRY_COMPARE(sending.count(), 4);
    QCOMPARE(mail.sendLog().total(), 1);
    QCOMPARE(mail.sendLog().entries().at(0).recipient, QStringLiteral("u3@example.test"));
    QVERIFY(page.homePage()->sendButton()->isEnabled());
}

void TestMailPages::previewShowsUnknownPlaceholders()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    mail.updateUserList(threeUsers());
    mail.addSelectedUser(2);
    mail.setContent(QStringLiteral("Dear user.Fristname, login user.LoginId"));
    MailPreviewDialog preview(mail);
    QCOMPARE(preview.body()->toPlainText(), QStringLiteral("Dear user.Fristname, login LOGIN2"));
    QVERIFY(preview.unknownLabel()->text().endsWith(QStringLiteral("user.Fristname")));
    preview.userBox()->setCurrentIndex(1); // another user
    QCOMPARE(preview.body()->toPlainText(), QStringLiteral("Dear user.Fristname, login LOGIN1"));
}

void TestMailPages::settingsPageShowsDefaultsAndSavesAnEdit()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    QWidget window;
    window.resize(900, 600);
    window.show();
    MySettingPage *page = MySettingPage::openOver(&window, mail, m_prompts);
    QCOMPARE(page->hostValue()->text(), QStringLiteral("smtp.kavro.test"));
    QCOMPARE(page->emailValue()->text(), QStringLiteral("ops@kavro.test"));
    QCOMPARE(page->passwordValue()->text(), QStringLiteral("**********"));

    startBound(page, [page] { return page->showUpdateDialog(QStringLiteral("Email"), SharedPrefKeys::adminEmail); });
    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = page->findChild<QDialog *>(QStringLiteral("updateDialog"))) && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Update Email"));
    dialog->findChild<QLineEdit *>(QStringLiteral("updateField"))->setText(QStringLiteral("desk@kavro.test"));
    dialog->findChild<QPushButton *>(QStringLiteral("yesButton"))->click();
    QTRY_COMPARE(page->emailValue()->text(), QStringLiteral("desk@kavro.test"));
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(m_prompts.notices.at(0).text, QStringLiteral("Email Changed Successfully"));

    // The password field masks what is typed.
    startBound(page, [page] { return page->showUpdateDialog(QStringLiteral("Password"), SharedPrefKeys::adminPassword); });
    QTRY_VERIFY((dialog = page->findChild<QDialog *>(QStringLiteral("updateDialog"))) && dialog->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("updateField"))->echoMode(), QLineEdit::Password);
    dialog->findChild<QPushButton *>(QStringLiteral("noButton"))->click();
    QTRY_VERIFY(!page->findChild<QDialog *>(QStringLiteral("updateDialog")));

    runTask(page->reset());
    QCOMPARE(page->emailValue()->text(), QStringLiteral("ops@kavro.test"));
    QCOMPARE(m_prompts.notices.last().text, MyMailProvider::resetNotice());
}

QTEST_MAIN(TestMailPages)
#include "tst_mailpages.moc"
