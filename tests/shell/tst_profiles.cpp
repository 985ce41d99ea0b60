// Deployment profiles: settings of an older console become the first profile;
// each profile keeps its own secrets in the real keyring; switching sends the
// next request to the other back end; and a base URL that would carry the
// access token in clear text to another computer is refused on every way in
// (the connection dialog, the settings tool, a settings file written by hand),
// with nothing sent. Runs against the keyring the test command starts.
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"

#include "screens/ConnectionSettingsDialog.h"
#include "screens/DashboardManager.h"
#include "screens/MyApp.h"
#include "screens/Mydrawer.h"
#include "services/net/ApiConfig.h"
#include "services/settings/ApiConfigLoader.h"
#include "services/net/ApiException.h"
#include "services/settings/CredentialStore.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/ServerAddress.h"
#include "services/net/TrustStore.h"
#include "services/net/api_services.h"
#include "services/async/BoundWork.h"
#include "providers/DashboardProvider.h"

#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

namespace {

// Fetches the users and says when the fetch has ended, whatever its end.
QCoro::Task<void> fetchUsers(UserDirectory *users, bool *ended)
{
    try {
        co_await users->getUserDetailsListnew();
    } catch (...) {
    }
    *ended = true;
}

TrustStore::Pending startTrust()
{
    return std::get<TrustStore::Pending>(TrustStore::prepare());
}

// Plain http to an address the rule does not count as this computer's, yet
// a request sent there would reach `observer` (an IPv4-mapped 127.0.0.1).
QString refusedHttpUrl(const QTcpServer &observer)
{
    return QStringLiteral("http://[::ffff:127.0.0.1]:%1").arg(observer.serverPort());
}

bool write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

class TestProfiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    CredentialStore m_console{QStringLiteral("kavro-tool-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    QTcpServer m_observer; // stands where a refused URL would lead

    std::unique_ptr<DeploymentSettings> settings() const { return std::make_unique<DeploymentSettings>(m_file); }

    QString fileText() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Nothing reached the observer, however the request would have gone.
    // "Demo" on `demo` and "Second" on `second`, each with its own token and cookie.
    void writeProfiles(const TestHttpsServer &demo, const TestHttpsServer &second)
    {
        auto file = settings();
        for (const auto &[name, server] : {std::pair{u"Demo"_qs, &demo}, std::pair{u"Second"_qs, &second}}) {
            file->selectProfile(name);
            QVERIFY(file->setValue(QStringLiteral("apiBaseUrl"), server->baseUrl()));
            QVERIFY(file->setValue(QStringLiteral("logServerBaseUrl"), server->baseUrl()));
            QVERIFY(file->setValue(QStringLiteral("colour"), name == u"Demo" ? u"#00796b"_qs : u"#6a1b9a"_qs));
            const CredentialStore secrets = file->credentialsFor(m_console);
            runTask(secrets.write(QStringLiteral("apiToken"), name + QStringLiteral("-token")));
            runTask(secrets.write(QStringLiteral("sessionCookie"), name + QStringLiteral("-cookie")));
        }
        QVERIFY(file->sync());
    }

    void verifyNothingSent()
    {
        QVERIFY(!m_observer.waitForNewConnection(300));
        QVERIFY(!m_observer.hasPendingConnections());
    }

    std::pair<int, QString> runTool(const QStringList &args, const QByteArray &input = {})
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(KAVRO_SETTINGS_PATH), args);
        tool.write(input);
        tool.closeWriteChannel();
        tool.waitForFinished(60000);
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_observer.listen(QHostAddress::LocalHost, 0));
    }

    void init()
    {
        m_file = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".ini"));
        ApiConfig::setCurrent({});
        // The first profile of every file uses these entries.
        for (const QString &key : DeploymentSettings::secretNames())
            runTask(m_console.remove(key));
    }

    void serverAddressRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https anywhere") << "https://api.example.com" << true;
        QTest::newRow("https with a port") << "https://10.0.0.5:8443" << true;
        QTest::newRow("http localhost") << "http://localhost:8080" << true;
        QTest::newRow("http LOCALHOST") << "http://LOCALHOST" << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:9" << true;
        QTest::newRow("http 127.255.0.9") << "http://127.255.0.9" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080" << true;
        QTest::newRow("http to another computer") << "http://api.example.com" << false;
        QTest::newRow("http to a private address") << "http://10.0.0.5" << false;
        QTest::newRow("http 128.0.0.1") << "http://128.0.0.1" << false;
        QTest::newRow("loopback-looking name") << "http://127.0.0.1.example.com" << false;
        QTest::newRow("localhost as a subdomain") << "http://localhost.example.com" << false;
        // Other spellings of an IPv4 address are read as the address they stand for.
        QTest::newRow("127.0.0.1 as one number") << "http://2130706433" << true;
        QTest::newRow("127.0.0.1 shortened") << "http://127.1" << true;
        QTest::newRow("10.0.0.1 as one number") << "http://167772161" << false;
        QTest::newRow("IPv4-mapped loopback") << "http://[::ffff:127.0.0.1]" << false;
        QTest::newRow("any address") << "http://0.0.0.0" << false;
        QTest::newRow("not http") << "ftp://127.0.0.1" << false;
        QTest::newRow("user info") << "https://user:pw@api.example.com" << false;
        QTest::newRow("no scheme") << "api.example.com" << false;
    }

    void serverAddressRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        const auto refusal = ServerAddress::refusal(QStringLiteral("Back-end URL"), url);
        QVERIFY2(refusal.has_value() != accepted, qPrintable(refusal.value_or(QStringLiteral("accepted"))));
    }

    // A console without profiles kept one [deployment] group and the keyring
    // entries of its own service: both stay, as the first profile.
    void olderSettingsBecomeTheFirstProfile()
    {
        QVERIFY(write(m_file, "[deployment]\n"
                              "apiBaseUrl=https://api.example:8443\n"
                              "logServerBaseUrl=https://logs.example\n"
                              "defaultMailHost=smtp.example\n"
                              "defaultAdminEmail=ops@example.com\n"
                              "extraCaFile=/etc/kavro/ca.pem\n"
                              "requestTimeoutSeconds=45\n"));
        runTask(m_console.write(QStringLiteral("apiToken"), QStringLiteral("older-token")));
        runTask(m_console.write(QStringLiteral("sessionCookie"), QStringLiteral("older-cookie")));

        const auto migrated = settings();
        QCOMPARE(migrated->profileNames(), QStringList{QStringLiteral("Default")});
        QCOMPARE(migrated->activeProfile(), QStringLiteral("Default"));
        QCOMPARE(migrated->defaultMailHost(), QStringLiteral("smtp.example"));
        QCOMPARE(migrated->defaultAdminEmail(), QStringLiteral("ops@example.com"));
        QCOMPARE(migrated->extraCaFile(), QStringLiteral("/etc/kavro/ca.pem"));
        QCOMPARE(migrated->requestTimeoutSeconds(), 45);
        QVERIFY(!fileText().contains(QStringLiteral("[deployment]")));

        const auto loaded = runTask(ApiConfigLoader::load(*settings(), m_console));
        QCOMPARE(loaded.config.apiBaseUrl, QStringLiteral("https://api.example:8443"));
        QCOMPARE(loaded.config.logServerBaseUrl, QStringLiteral("https://logs.example"));
        QCOMPARE(loaded.config.apiToken, QStringLiteral("older-token"));
        QCOMPARE(loaded.config.sessionCookie, QStringLiteral("older-cookie"));
        QCOMPARE(loaded.config.profileName, QStringLiteral("Default"));
        QVERIFY(loaded.config.missing().isEmpty());

        // A second start finds the profile and changes nothing.
        const QString once = fileText();
        QCOMPARE(settings()->profileNames(), QStringList{QStringLiteral("Default")});
        QCOMPARE(fileText(), once);
    }

    void profilesKeepTheirSecretsApart()
    {
        auto file = settings();
        file->selectProfile(QStringLiteral("Production"));
        QVERIFY(file->setValue(QStringLiteral("apiBaseUrl"), QStringLiteral("https://prod.example")));
        QVERIFY(file->setValue(QStringLiteral("production"), QStringLiteral("yes")));
        const CredentialStore production = file->credentialsFor(m_console);
        file->selectProfile(QStringLiteral("UAT"));
        QVERIFY(file->setValue(QStringLiteral("apiBaseUrl"), QStringLiteral("https://uat.example")));
        const CredentialStore uat = file->credentialsFor(m_console);
        QVERIFY(file->sync());
        QVERIFY(production.service() != uat.service());

        runTask(production.write(QStringLiteral("apiToken"), QStringLiteral("prod-token")));
        runTask(uat.write(QStringLiteral("apiToken"), QStringLiteral("uat-token")));
        runTask(uat.write(QStringLiteral("sessionCookie"), QStringLiteral("uat-cookie")));

        auto reread = settings();
        QCOMPARE(reread->activeProfile(), QStringLiteral("Production")); // the first one made
        auto loaded = runTask(ApiConfigLoader::load(*reread, m_console));
        QCOMPARE(loaded.config.apiToken, QStringLiteral("prod-token"));
        QCOMPARE(loaded.config.sessionCookie, QString()); // UAT's cookie is not Production's
        QVERIFY(loaded.config.production);
        QVERIFY(reread->setActiveProfile(QStringLiteral("UAT")));
        loaded = runTask(ApiConfigLoader::load(*reread, m_console));
        QCOMPARE(loaded.config.apiBaseUrl, QStringLiteral("https://uat.example"));
        QCOMPARE(loaded.config.apiToken, QStringLiteral("uat-token"));
        QCOMPARE(loaded.config.sessionCookie, QStringLiteral("uat-cookie"));
        QVERIFY(!loaded.config.production);

        // Removing one profile's secret leaves the other's.
        runTask(uat.remove(QStringLiteral("apiToken")));
        QCOMPARE(runTask(production.read(QStringLiteral("apiToken"))), std::optional<QString>(u"prod-token"_qs));
        QVERIFY(!fileText().contains(QStringLiteral("token")));
    }

    // Switching from the drawer: the title and the drawer name the new profile,
    // and the page built again asks the other back end, with its token.
    void switchingSendsTheNextRequestToTheOtherBackEnd()
    {
        TestHttpsServer first;
        TestHttpsServer second;
        first.trustInThisProcess();
        second.trustInThisProcess();
        first.setReply({.body = R"({"data":[]})"});
        second.setReply({.body = R"({"data":[]})"});
        writeProfiles(first, second);

        auto appSettings = settings();
        ScriptedPrompts prompts;
        MyApp app(*appSettings, m_console, &prompts);
        runTask(app.start(startTrust()));
        QVERIFY(prompts.confirmations.isEmpty());
        QTRY_COMPARE(first.requests().size(), 1);
        QCOMPARE(first.requests().first().rawPath, "/allusers/Demo-token");
        QVERIFY(app.mainWindow()->windowTitle().contains(QStringLiteral("Demo")));
        QToolButton *badge = app.mainWindow()->drawer()->profileButton();
        QVERIFY(badge->isVisible() && badge->text().contains(QStringLiteral("Demo")));

        // The drawer's menu offers both; choosing the other switches.
        badge->menu()->popup(QPoint());
        QAction *other = badge->menu()->findChild<QAction *>(QStringLiteral("profile:Second"));
        QVERIFY(other);
        other->trigger();
        badge->menu()->hide();
        QTRY_COMPARE(second.requests().size(), 1);
        QCOMPARE(second.requests().first().rawPath, "/allusers/Second-token");
        QCOMPARE(first.requests().size(), 1);
        QCOMPARE(ApiConfig::current().profileName, QStringLiteral("Second"));
        QVERIFY(app.mainWindow()->windowTitle().contains(QStringLiteral("Second")));
        QVERIFY(badge->text().contains(QStringLiteral("Second")));
        QCOMPARE(settings()->activeProfile(), QStringLiteral("Second")); // the next start opens it

        runTask(api_services::getUserDetailsList());
        QCOMPARE(second.requests().size(), 2);
        QCOMPARE(first.requests().size(), 1);
    }

    // After a switch no page shows the other back end's lists: they go at
    // once, and an answer the other back end gives late is dropped.
    void switchingForgetsTheOtherBackEndsLists()
    {
        TestHttpsServer first;
        TestHttpsServer second;
        first.trustInThisProcess();
        second.trustInThisProcess();
        first.setReply({.body = R"({"data":[{"userId":1,"LoginId":"FIRST01","margin":0}]})"});
        second.setReply({.body = R"({"data":[{"userId":2,"LoginId":"SECOND01","margin":0}]})", .held = true});
        writeProfiles(first, second);

        auto appSettings = settings();
        ScriptedPrompts prompts;
        MyApp app(*appSettings, m_console, &prompts);
        runTask(app.start(startTrust()));
        UserDirectory &users = app.dashboardProvider().userDirectory();
        const auto loginIds = [&users] {
            QStringList ids;
            for (const UserDetailsPtr &user : users.allUserDetailsList())
                ids << user->LoginId.value_or(QString());
            return ids;
        };
        QTRY_COMPARE(loginIds(), QStringList{u"FIRST01"_qs});
        QStringList seen; // every list the pages were told of from here on
        QObject::connect(&users, &UserDirectory::changed, &users, [&] { seen << loginIds(); });

        // A fetch from the first back end is still on its way when the operator switches.
        first.setReply({.body = R"({"data":[{"userId":1,"LoginId":"LATE01","margin":0}]})", .held = true});
        bool lateEnded = false;
        startBound(&users, [&users, &lateEnded] { return fetchUsers(&users, &lateEnded); });
        QTRY_COMPARE(first.heldCount(), 1);
        app.switchProfile(QStringLiteral("Second"));
        QTRY_COMPARE(second.heldCount(), 1);
        QVERIFY(loginIds().isEmpty());
        QVERIFY(!users.fetches().hasValue());

        first.releaseHeld(0);
        second.releaseHeld(0);
        QTRY_COMPARE(loginIds(), QStringList{u"SECOND01"_qs});
        QTRY_VERIFY(lateEnded);
        QTRY_VERIFY(!users.fetches().busy());
        QCOMPARE(loginIds(), QStringList{u"SECOND01"_qs});
        QVERIFY2(!seen.contains(u"FIRST01"_qs) && !seen.contains(u"LATE01"_qs), qPrintable(seen.join(u',')));
    }

    // A settings file written by hand with a plain http URL to another
    // computer: the start names the refusal, and no request leaves.
    void handWrittenHttpUrlIsRefused()
    {
        const QString url = refusedHttpUrl(m_observer);
        QVERIFY(write(m_file, QStringLiteral("[profiles]\nactive=Hand\nHand\\apiBaseUrl=%1\nHand\\logServerBaseUrl=%1\n"
                                             "Hand\\requestTimeoutSeconds=2\n")
                                  .arg(url)
                                  .toUtf8()));
        auto file = settings();
        const CredentialStore secrets = file->credentialsFor(m_console);
        runTask(secrets.write(QStringLiteral("apiToken"), QStringLiteral("hand-token")));
        runTask(secrets.write(QStringLiteral("sessionCookie"), QStringLiteral("hand-cookie")));

        ScriptedPrompts prompts;
        MyApp app(*file, m_console, &prompts);
        runTask(app.start(startTrust()));
        QCOMPARE(prompts.confirmations.size(), 1);
        const QString message = prompts.confirmations.first().text;
        QVERIFY2(message.contains(QStringLiteral("Back-end URL must use https")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Log server URL must use https")), qPrintable(message));
        QCOMPARE(ApiConfig::current().apiBaseUrl, QString());

        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(api_services::getUserDetailsList()));
        QCOMPARE(runTask(api_services::GetPDFbyPath(u"a"_qs, u"b"_qs, u"c"_qs)), QString());
        verifyNothingSent();
        // The value stays in the file for the operator to correct.
        QVERIFY(fileText().contains(url));
    }

    // The sending side refuses on its own too: values set directly in use.
    void requestsRefuseHttpToAnotherComputer()
    {
        const QString url = refusedHttpUrl(m_observer);
        ApiConfig config{url, QStringLiteral("refused-token"), QStringLiteral("refused-cookie"), url};
        config.requestTimeoutSeconds = 2;
        ApiConfig::setCurrent(config);
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(api_services::getUserDetailsList()));
        QCOMPARE(runTask(api_services::updateAutoTrade({{"loginId", "RK17"}})), false);
        QCOMPARE(runTask(api_services::GetPDFbyPath(u"a"_qs, u"b"_qs, u"c"_qs)), QString());
        verifyNothingSent();
    }

    void connectionDialogRefusesHttpToAnotherComputer()
    {
        auto file = settings();
        ConnectionSettingsDialog dialog(*file, m_console);
        auto *save = dialog.findChild<QPushButton *>(QStringLiteral("saveConnectionSettings"));
        auto *error = dialog.findChild<QLabel *>(QStringLiteral("connectionSettingsError"));
        dialog.show();
        dialog.field(QStringLiteral("apiBaseUrl"))->setText(refusedHttpUrl(m_observer));
        dialog.field(QStringLiteral("apiToken"))->setText(QStringLiteral("dialog-token"));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(error->isVisible());
        QVERIFY2(error->text().startsWith(QStringLiteral("Back-end URL must use https")), qPrintable(error->text()));
        QVERIFY(settings()->profileNames().isEmpty()); // nothing stored
        QCOMPARE(runTask(file->credentialsFor(m_console).read(QStringLiteral("apiToken"))), std::nullopt);
        verifyNothingSent();

        // Plain http to this computer is taken.
        QSignalSpy saved(&dialog, &ConnectionSettingsDialog::saved);
        dialog.field(QStringLiteral("apiBaseUrl"))->setText(QStringLiteral("http://127.0.0.1:%1").arg(m_observer.serverPort()));
        dialog.productionBox()->setChecked(true);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(saved.count() == 1 || saved.wait(10000));
        QCOMPARE(settings()->apiBaseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(m_observer.serverPort()));
        QVERIFY(settings()->isProduction());
        QCOMPARE(ApiConfig::current().apiToken, QStringLiteral("dialog-token"));
    }

    void settingsToolRefusesHttpToAnotherComputer()
    {
        const auto refused = runTool({u"--profile"_qs, u"Tool"_qs, u"set"_qs, u"apiBaseUrl"_qs, refusedHttpUrl(m_observer)});
        QCOMPARE(refused.first, 1);
        QVERIFY2(refused.second.contains(QStringLiteral("Back-end URL must use https")), qPrintable(refused.second));
        QVERIFY(runTool({u"profiles"_qs}).second.isEmpty()); // nothing stored, not even the profile
        verifyNothingSent();

        QCOMPARE(runTool({u"--profile"_qs, u"Tool"_qs, u"set"_qs, u"apiBaseUrl"_qs, u"http://localhost:9/"_qs}).first, 0);
        QCOMPARE(runTool({u"--profile"_qs, u"Tool"_qs, u"set-secret"_qs, u"apiToken"_qs}, "tool-token\n").first, 0);
        QCOMPARE(runTool({u"--profile"_qs, u"Other"_qs, u"set"_qs, u"apiBaseUrl"_qs, u"https://other.example"_qs}).first, 0);
        QCOMPARE(runTool({u"profiles"_qs}).second, QStringLiteral("  Other\n* Tool\n"));
        QCOMPARE(runTool({u"use"_qs, u"Other"_qs}).first, 0);
        const auto shown = runTool({u"show"_qs});
        QVERIFY2(shown.second.contains(QStringLiteral("profile: Other (active)\n")), qPrintable(shown.second));
        QVERIFY2(shown.second.contains(QStringLiteral("apiToken = (not set)")), qPrintable(shown.second));
        const auto tool = runTool({u"--profile"_qs, u"Tool"_qs, u"show"_qs});
        QVERIFY2(tool.second.contains(QStringLiteral("apiBaseUrl = http://localhost:9\n")), qPrintable(tool.second));
        QVERIFY2(tool.second.contains(QStringLiteral("apiToken = (stored)")), qPrintable(tool.second));
        QVERIFY(!tool.second.contains(QStringLiteral("tool-token")));
        QCOMPARE(runTool({u"--profile"_qs, u"Tool"_qs, u"remove-secret"_qs, u"apiToken"_qs}).first, 0);
    }
};

QTEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
