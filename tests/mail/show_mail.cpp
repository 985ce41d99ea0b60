// Renders MAIL SECTION (composer with ticked users and chips, the preview, the
// send log after a real sending to the demo mail server with one refused
// recipient) and the mail settings page to PNG files:
//   show_mail <folder>     (in a session with a keyring, QT_QPA_PLATFORM=offscreen)
#include "MailServerProcess.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/MyMailProvider.h"
#include "resources/ThemeManager.h"
#include "screens/Mail/EmailChipsField.h"
#include "screens/Mail/HomePage.h"
#include "screens/Mail/MailPreviewDialog.h"
#include "screens/Mail/MailSection.h"
#include "screens/Mail/MySettingPage.h"
#include "services/settings/DeploymentSettings.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

QList<UserDetailsPtr> demoUsers()
{
    const QStringList names{"Asha Rao", "Bhavin Shah", "Chitra Iyer", "Deepak Nair", "Esha Gupta", "Farhan Ali",
                            "Gita Menon", "Harish Kumar", "Isha Das", "Jay Patel", "Kiran Rao", "Lata Joshi"};
    QList<UserDetailsPtr> users;
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto user = std::make_shared<UserDetailsModel>(UserFixtures::user(i + 1, names.at(i)));
        user->FirstName = names.at(i).section(u' ', 0, 0);
        user->Email = names.at(i).section(u' ', 0, 0).toLower() + QStringLiteral("@example.test");
        user->Broker = i % 2 ? QStringLiteral("Zerodha") : QStringLiteral("Angel One");
        users.append(user);
    }
    return users;
}

// Goes through key events instead of setText(), because the end key is what makes the field turn
// its text into a chip.
void type(QWidget *editor, const QString &text, Qt::Key end)
{
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ThemeManager::apply(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    MailServerProcess::Options options;
    // Must match the address demoUsers() builds for user 3, who is ticked below; otherwise the
    // send log would show no refusal.
    options.refuseRecipients = QStringList{QStringLiteral("chitra@example.test")};
    MailServerProcess server(options);
    DeploymentSettings deployment;
    deployment.setValue(QStringLiteral("defaultMailHost"), server.host());
    deployment.setValue(QStringLiteral("defaultAdminEmail"), server.user());
    // Stored before MyMailProvider is created, so that the provider finds this server as its
    // default.
    deployment.sync();

    ScriptedPrompts prompts;
    MyMailProvider settings(&prompts);
    if (!runTask(settings.settings().storeSharePreference(SharedPrefKeys::adminPassword, server.password())))
        qFatal("no keyring");

    QWidget window;
    window.resize(1280, 820);
    // The page lives on the stack although the window is its parent. It has to be declared after
    // the window: destroyed first, it leaves the parent's child list, and the window does not try
    // to delete it.
    MailSection page(settings, prompts, &window);
    page.resize(window.size());
    window.show();
    MyMailProvider &mail = page.mail();
    mail.recipients().updateUserList(demoUsers());
    for (qint64 id : {1, 3, 2})
        mail.recipients().addSelectedUser(id);
    HomePage *home = page.homePage();
    type(home->toField()->editor(), QStringLiteral("desk@example.test"), Qt::Key_Space);
    type(home->toField()->editor(), QStringLiteral("ops@example.test"), Qt::Key_Return);
    // Not an address, so no chip appears: the composer picture shows the text left in the field
    // along with the error.
    type(home->toField()->editor(), QStringLiteral("abc"), Qt::Key_Space);
    home->subjectField()->setText(QStringLiteral("Margin report — December ₹"));
    // user.Fristname is misspelt on purpose for the preview, where an unknown placeholder stays as
    // typed and is named. user.NIFTY and user.NIFTYFIN show that a name which begins another one
    // is kept apart from it.
    home->contentField()->setPlainText(QStringLiteral(
        "Dear user.Fristname,\n\nYour login user.LoginId has a margin of user.margin.\n"
        "Allocation: NIFTY user.NIFTY %, NIFTY FIN user.NIFTYFIN %.\n\nRegards,\nKAVRO desk"));
    // The folder has to outlive the sending, as the attachments are known by their path. Both
    // entries point to the same 100 KiB file under different display names, and it is closed first
    // so that its content is written out.
    QTemporaryDir files;
    QFile report(files.filePath(QStringLiteral("December report.pdf")));
    report.open(QIODevice::WriteOnly);
    report.write(QByteArray(100 * 1024, 'x'));
    report.close();
    mail.composer().updateAttachmentFiles({{report.fileName(), QStringLiteral("December report.pdf")},
                                {report.fileName(), QStringLiteral("margins.xlsx")}});
    // Lets pending layout and paint events run before the picture is taken.
    QTest::qWait(50);
    window.grab().save(folder + "/mail-composer.png");

    auto *preview = new MailPreviewDialog(mail, &window);
    preview->show();
    QTest::qWait(50);
    preview->grab().save(folder + "/mail-preview.png");
    preview->close();

    // Replaces the text with the misspelt placeholder before anything is really sent.
    home->contentField()->setPlainText(QStringLiteral("Dear user.FirstName,\n\nYour margin is user.margin."));
    QSignalSpy done(&mail.sending(), &MailSending::runningChanged);
    home->send();
    // Checking running() alone could end the loop before the sending has begun; a recorded
    // runningChanged shows that it did begin. There is no time limit, so a send() that never
    // starts would keep the program here.
    while (mail.sending().running() || done.isEmpty())
        QTest::qWait(20);
    QTest::qWait(50);
    window.grab().save(folder + "/mail-sendlog.png");

    MySettingPage *settingsPage = MySettingPage::openOver(&window, settings.settings(), prompts);
    QTest::qWait(50);
    window.grab().save(folder + "/mail-settings.png");
    settingsPage->close();
    return 0;
}
