/*
 * Fills mail texts from the JSON form of a fixture user, then drives a MyMailProvider through its
 * recipients, composer, settings and sending parts and compares what comes out. Before a test or
 * data row runs, init() puts a fresh settings folder and fresh scripted prompts in place, and the
 * test builds its provider on that folder. Asynchronous calls go through runTask, so their result
 * is there for the next check. Passwords are looked at from two sides, through the provider's
 * settings and straight through the fixture's credentials, which shows where a value is really
 * kept.
 */
#include "MailFixture.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/MyMailProvider.h"
#include "services/mail/MailPlaceholders.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// Placeholders, the user selection rules and the mail settings (the
// password against the real keyring of the test session).
class TestMailSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void placeholders_data();
    void placeholders();
    void marginIsADecimalNumber_data();
    void marginIsADecimalNumber();
    void insertedValues_data();
    void insertedValues();
    void unknownPlaceholdersAreListed();
    void userListIgnoresTheStatus_data();
    void userListIgnoresTheStatus();
    void selectionFollowsTickingOrder();
    void customEmailsSplitAtCommas();
    void attachmentChangeIsAsked();
    void freshInstallShowsTheDefaults();
    void emptyHostIsStoredAndUsed();
    void resetBringsBackTheDefaultsAndDeletesThePassword();
    void legacyPlainPasswordMovesIntoTheKeyring();

private:
    // Both members outlive the providers, which are locals of the test functions. Providers get
    // the address of m_prompts, and init() assigns to that object in place, so the address stays
    // the same.
    std::unique_ptr<MailSettingsFolder> m_settings;
    ScriptedPrompts m_prompts;
};

void TestMailSettings::init()
{
    m_settings = std::make_unique<MailSettingsFolder>();
    m_settings->setDefaults(QStringLiteral("smtp.kavro.test"), QStringLiteral("ops@kavro.test"));
    // The keyring lies outside the settings folder, so a password left by an earlier test would
    // survive the new folder and break freshInstallShowsTheDefaults().
    runTask(m_settings->credentials.remove(QStringLiteral("adminPassword")));
    m_prompts = ScriptedPrompts();
}

void TestMailSettings::placeholders_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("filled");
    // NIFTY is the beginning of NIFTYFIN. If the shorter key were replaced first, "user.NIFTYFIN
    // %" would become "25FIN %" instead of "10 %".
    QTest::newRow("longer key first") << "user.NIFTYFIN % and user.NIFTY %" << "10 % and 25 %";
    QTest::newRow("capital U untouched") << "User.Name and user.Name" << "User.Name and Asha Rao";
    QTest::newRow("margin has a decimal") << "user.margin" << "2500.0";
    // A known key without a value is filled with empty text, which leaves the comma standing
    // alone. An unknown key stays as typed, see the last row.
    QTest::newRow("absent FirstName is empty") << "Dear user.FirstName," << "Dear ,";
    QTest::newRow("whole number") << "id user.userId, auto user.isAuto" << "id 7, auto 1";
    QTest::newRow("example of the page")
        << "Dear user.Broker, your login is user.LoginId" << "Dear Zerodha, your login is LOGIN7";
    QTest::newRow("unknown stays") << "user.Fristname" << "user.Fristname";
}

void TestMailSettings::placeholders()
{
    QFETCH(QString, content);
    QFETCH(QString, filled);
    UserDetailsModel user = UserFixtures::user(7, QStringLiteral("Asha Rao"));
    user.margin = 2500;
    QCOMPARE(MailPlaceholders::fill(content, user.toJson()), filled);
}

void TestMailSettings::marginIsADecimalNumber_data()
{
    QTest::addColumn<double>("margin");
    QTest::addColumn<QString>("text");
    QTest::newRow("2500") << 2500.0 << "2500.0";
    QTest::newRow("100000") << 100000.0 << "100000.0";
    QTest::newRow("300000") << 300000.0 << "300000.0";
    // A general format with six digits, such as printf's %g, would give 1e+06 here. The expected
    // text keeps plain digits and ends in ".0" for a whole number.
    QTest::newRow("1000000") << 1000000.0 << "1000000.0";
    QTest::newRow("15000000") << 15000000.0 << "15000000.0";
    QTest::newRow("1500.25") << 1500.25 << "1500.25";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    QTest::newRow("0") << 0.0 << "0.0";
    QTest::newRow("-75.5") << -75.5 << "-75.5";
    QTest::newRow("1e21") << 1e21 << "1000000000000000000000.0";
}

void TestMailSettings::marginIsADecimalNumber()
{
    QFETCH(double, margin);
    QFETCH(QString, text);
    UserDetailsModel user = UserFixtures::user(7, QStringLiteral("Asha Rao"));
    user.margin = margin;
    // The full stop after the key is not part of the name. For 2500 the result is "margin
    // 2500.0.", with one dot from the number and one from the text.
    QCOMPARE(MailPlaceholders::fill(QStringLiteral("margin user.margin."), user.toJson()),
             QStringLiteral("margin %1.").arg(text));
}

void TestMailSettings::insertedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("filled");
    // Only the inserted name is escaped. The paragraph tags around it belong to the content and
    // stay as they are in both modes.
    QTest::newRow("HTML content escapes markup") << "<b>Asha & \"Co\"</b>" << true
                                                 << "<p>&lt;b&gt;Asha &amp; &quot;Co&quot;&lt;/b&gt;</p>";
    QTest::newRow("plain content keeps it") << "<b>Asha & Co</b>" << false << "<p><b>Asha & Co</b></p>";
    // The name itself looks like a placeholder. Inserted values must be left alone, otherwise this
    // row would give the login LOGIN7 instead.
    QTest::newRow("a value is not read again") << "user.LoginId" << false << "<p>user.LoginId</p>";
    QTest::newRow("right-to-left name") << "\u0622\u0634\u0627" << true << "<p>\u0622\u0634\u0627</p>";
}

void TestMailSettings::insertedValues()
{
    QFETCH(QString, name);
    QFETCH(bool, html);
    QFETCH(QString, filled);
    UserDetailsModel user = UserFixtures::user(7, name);
    const auto escape = html ? MailPlaceholders::Escape::Html : MailPlaceholders::Escape::None;
    QCOMPARE(MailPlaceholders::fill(QStringLiteral("<p>user.Name</p>"), user.toJson(), escape), filled);
}

void TestMailSettings::unknownPlaceholdersAreListed()
{
    const UserDetailsModel user = UserFixtures::user(7, QStringLiteral("Asha Rao"));
    // user.Fristname stands here twice but is listed once, at the place of its first use. A comma,
    // a space or a percent sign ends a name, so user.Name and user.NIFTYFIN are recognised and
    // left out.
    const QString content = QStringLiteral("Dear user.Fristname, user.Name (user.NIFTYFIN%), user.Fristname, user.Phone");
    QCOMPARE(MailPlaceholders::unknown(content, user.toJson()),
             (QStringList{QStringLiteral("user.Fristname"), QStringLiteral("user.Phone")}));
}

void TestMailSettings::userListIgnoresTheStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("users");
    QTest::addColumn<bool>("failed"); // the list and its ticks are kept, and the failure told
    const QByteArray two = UserFixtures::body({UserFixtures::user(1, QStringLiteral("A")),
                                               UserFixtures::user(2, QStringLiteral("B"))});
    QTest::newRow("200") << 200 << two << 2 << false;
    // The body decides, not the status: a readable list is taken from an error answer as well, and
    // replaces the old one.
    QTest::newRow("500 with a list is read too") << 500 << two << 2 << false;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << 1 << true;
    QTest::newRow("no list under data") << 200 << QByteArray(R"({"data":{}})") << 1 << true;
}

void TestMailSettings::userListIgnoresTheStatus()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, users);
    TestHttpsServer server;
    server.trustInThisProcess();
    server.setReply(UserFixtures::usersPath(), {.status = status, .body = body});
    ApiConfig::setCurrent({server.baseUrl(), UserFixtures::kToken, UserFixtures::kCookie, server.baseUrl()});
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    // One user without an id goes in first and is ticked. The counts then tell the outcomes apart:
    // 1 user and 1 tick mean the old state was kept, 2 users and no tick mean the new list was
    // taken.
    mail.recipients().updateUserList(QList<UserDetailsPtr>{std::make_shared<UserDetailsModel>()});
    mail.recipients().selectAllUsers();

    runTask(mail.recipients().getAllUser());

    QFETCH(bool, failed);
    QCOMPARE(mail.recipients().users().size(), users);
    // A new list keeps the ticks of users still in it (the ticked one has no id, so none is).
    QCOMPARE(mail.recipients().selectedUsers().size(), failed ? 1 : 0);
    QCOMPARE(mail.recipients().userFetches().failure().has_value(), failed);
    if (failed)
        QCOMPARE(mail.recipients().userFetches().failure()->reason.text, u"The answer was not readable"_qs);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().at(0).method, QByteArray("GET"));
}

void TestMailSettings::selectionFollowsTickingOrder()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    QVERIFY(mail.recipients().checkIfAllUsersArePresent()); // both empty
    QList<UserDetailsPtr> users;
    for (qint64 id : {1, 2, 3})
        users.append(std::make_shared<UserDetailsModel>(UserFixtures::user(id, QStringLiteral("U%1").arg(id))));
    mail.recipients().updateUserList(users);
    mail.recipients().addSelectedUser(2);
    QVERIFY(!mail.recipients().checkIfAllUsersArePresent());
    mail.recipients().addSelectedUser(2); // once only
    mail.recipients().addSelectedUser(3);
    mail.recipients().addSelectedUser(1);
    // Ids 2, 3, 1 in the order of ticking. Shared pointers are equal when they point to the same
    // object, so the selection must hold the list's own users, not copies.
    QCOMPARE(mail.recipients().selectedUsers(), (QList<UserDetailsPtr>{users[1], users[2], users[0]}));
    // The selection is in another order than the list and still counts as complete, so the order
    // plays no part in this check.
    QVERIFY(mail.recipients().checkIfAllUsersArePresent());
    mail.recipients().removeSelectedUser(3);
    QVERIFY(!mail.recipients().checkUserInSelectedList(3));
    QCOMPARE(mail.recipients().selectedUsers(), (QList<UserDetailsPtr>{users[1], users[0]}));
    mail.recipients().unSelectedAllUsers();
    QVERIFY(mail.recipients().selectedUsers().isEmpty());
    mail.recipients().selectAllUsers();
    QCOMPARE(mail.recipients().selectedUsers(), users);
}

void TestMailSettings::customEmailsSplitAtCommas()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    // Empty pieces, from the double comma and from the one at the end, are dropped. The space
    // before the third address is kept, as pieces are not trimmed.
    mail.recipients().updateCustomEmails(QStringLiteral("a@x.test,,b@x.test, c@x.test,"));
    QCOMPARE(mail.recipients().customRecipients(),
             (QStringList{QStringLiteral("a@x.test"), QStringLiteral("b@x.test"), QStringLiteral(" c@x.test")}));
}

void TestMailSettings::attachmentChangeIsAsked()
{
    // A local subclass adds the file picker to the scripted answers. The prompts are declared
    // before the provider, so they are destroyed after it.
    struct Picker : ScriptedPrompts
    {
        QList<QStringList> picks;
        QCoro::Task<QStringList> pickFiles() override { co_return picks.isEmpty() ? QStringList() : picks.takeFirst(); }
    } prompts;
    MyMailProvider mail(&prompts, m_settings->preferences());
    prompts.picks = {{QStringLiteral("/tmp/a.pdf"), QStringLiteral("/data/b c.xlsx")}, {}};

    runTask(mail.composer().checkAttachmentIsEmptyOrNot()); // empty: the picker at once
    QVERIFY(prompts.confirmations.isEmpty());
    QCOMPARE(mail.composer().attachment(), QStringLiteral("a.pdf,b c.xlsx"));

    // The answer has to be queued before the call, because the question is asked while the task
    // runs.
    prompts.confirmAnswers.enqueue(false);
    runTask(mail.composer().checkAttachmentIsEmptyOrNot()); // "No" keeps them
    QCOMPARE(prompts.confirmations.at(0).text, QStringLiteral("Do You Want to Change Attachment ?"));
    // Had "No" opened the picker all the same, it would have taken the empty second pick and left
    // no files.
    QCOMPARE(mail.composer().attachmentFiles().size(), 2);

    prompts.confirmAnswers.enqueue(true);
    runTask(mail.composer().checkAttachmentIsEmptyOrNot()); // "Yes", then the picker is cancelled
    // Cancelling after "Yes" does not bring the old files back.
    QVERIFY(mail.composer().attachment().isEmpty());
    QVERIFY(mail.composer().attachmentFiles().isEmpty());
}

void TestMailSettings::freshInstallShowsTheDefaults()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    QCOMPARE(mail.settings().getHost(), QStringLiteral("smtp.kavro.test"));
    QCOMPARE(mail.settings().getAdminEmail(), QStringLiteral("ops@kavro.test"));
    QCOMPARE(runTask(mail.settings().getAdminPassword()), QString());
    QCOMPARE(mail.settings().getStringFromSharedPref(SharedPrefKeys::host), std::nullopt);
}

void TestMailSettings::emptyHostIsStoredAndUsed()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    QSignalSpy changed(&mail.settings(), &MailSettings::changed);
    // An empty host differs from no stored host, for which freshInstallShowsTheDefaults() expects
    // std::nullopt. getHost() must now return the empty text, not the default.
    QVERIFY(runTask(mail.settings().storeSharePreference(SharedPrefKeys::host, QString())));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(mail.settings().getHost(), QString());
    QCOMPARE(mail.settings().getStringFromSharedPref(SharedPrefKeys::host), QString());
    // Sending uses it: the failure names no default host.
    mail.recipients().updateCustomEmails(QStringLiteral("a@x.test,"));
    runTask(mail.sending().sendMailUsingCustomEmails());
    QCOMPARE(m_prompts.notices.size(), 1);
    QVERIFY(!m_prompts.notices.at(0).text.contains(QStringLiteral("smtp.kavro.test")));
}

void TestMailSettings::resetBringsBackTheDefaultsAndDeletesThePassword()
{
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    QVERIFY(runTask(mail.settings().storeSharePreference(SharedPrefKeys::host, QStringLiteral("mail.example.test:2525"))));
    QVERIFY(runTask(mail.settings().storeSharePreference(SharedPrefKeys::adminEmail, QStringLiteral("me@example.test"))));
    QVERIFY(runTask(mail.settings().storeSharePreference(SharedPrefKeys::adminPassword, QStringLiteral("s3cret"))));
    QCOMPARE(mail.settings().getHost(), QStringLiteral("mail.example.test:2525"));
    QCOMPARE(runTask(mail.settings().getAdminPassword()), QStringLiteral("s3cret"));
    // The password is in the keyring, never in the file.
    QFile file(m_settings->preferenceFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("s3cret"));

    // Created after the three values are stored, so the count covers the reset alone: one signal
    // in total, not one per value.
    QSignalSpy changed(&mail.settings(), &MailSettings::changed);
    QVERIFY(runTask(mail.settings().clearSharedPrefs()));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(mail.settings().getHost(), QStringLiteral("smtp.kavro.test"));
    QCOMPARE(mail.settings().getAdminEmail(), QStringLiteral("ops@kavro.test"));
    // Asks the keyring directly, because getAdminPassword() returns an empty string when nothing
    // is stored and so could not prove that the entry is gone.
    QCOMPARE(runTask(m_settings->credentials.read(QStringLiteral("adminPassword"))), std::nullopt);
}

void TestMailSettings::legacyPlainPasswordMovesIntoTheKeyring()
{
    {
        // The inner scope matters: the QSettings destructor writes pending changes to the file,
        // and this has to happen before the provider reads it.
        QSettings legacy(m_settings->preferenceFile(), QSettings::IniFormat);
        legacy.setValue(QStringLiteral("host"), QStringLiteral("old.example.test"));
        legacy.setValue(QStringLiteral("adminPassword"), QStringLiteral("plain-old"));
    }
    MyMailProvider mail(&m_prompts, m_settings->preferences());
    // By the time this read has finished, the password must be in the keyring and gone from the
    // file, while the host stays where it was.
    QCOMPARE(runTask(mail.settings().getAdminPassword()), QStringLiteral("plain-old"));
    QCOMPARE(runTask(m_settings->credentials.read(QStringLiteral("adminPassword"))), QStringLiteral("plain-old"));
    const QSettings after(m_settings->preferenceFile(), QSettings::IniFormat);
    QVERIFY(!after.contains(QStringLiteral("adminPassword")));
    QCOMPARE(after.value(QStringLiteral("host")).toString(), QStringLiteral("old.example.test"));
    // Once moved, the keyring's value is the one read.
    QCOMPARE(runTask(mail.settings().getAdminPassword()), QStringLiteral("plain-old"));
}

QTEST_GUILESS_MAIN(TestMailSettings)
#include "tst_mailsettings.moc"
