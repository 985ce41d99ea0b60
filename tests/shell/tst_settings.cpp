/*
 * Checks where deployment values are kept and how they come back: plain settings in an INI file,
 * secrets in the keyring, and both joined in the process-wide ApiConfig. init() gives each test a
 * new settings file and clears the keyring store they share, so no test sees another's values. The
 * tests work outwards from the store alone to the loader, the application's start, the settings
 * dialog and finally the separate command-line tool. runTask() turns an asynchronous call into a
 * result, or an exception, that the same statement can check.
 */
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"

#include "screens/ConnectionSettingsDialog.h"
#include "screens/DashboardManager.h"
#include "screens/MyApp.h"
#include "services/net/ApiConfig.h"
#include "services/settings/ApiConfigLoader.h"
#include "services/settings/CredentialStore.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/HttpExchange.h"
#include "services/net/TrustStore.h"
#include "services/net/api_services.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Deployment settings and secrets against the real keyring of the test
// command's session (scripts/test starts gnome-keyring under dbus-run-session).
namespace {

// The trust the console starts with: the bundled CA, no extra file.
TrustStore::Pending startTrust()
{
    // prepare() returns either a Pending or an error text; std::get throws if it is the text, so a
    // failed preparation ends the test here.
    return std::get<TrustStore::Pending>(TrustStore::prepare());
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DeploymentSettings> m_settings;
    // The random suffix keeps these entries apart from the console's own and from a parallel run.
    // One store serves the whole test object, which is why init() has to empty it.
    CredentialStore m_store{QStringLiteral("kavro-tool-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces)};

    QString settingsFileText() const
    {
        // Reads the file from disk rather than asking m_settings, so the tests see what was really
        // written. A file that cannot be opened gives a null string, in which no text is found.
        QFile file(m_settings->fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        // m_dir outlives the single test, so a new file name is what makes the settings start
        // empty.
        m_settings = std::make_unique<DeploymentSettings>(m_dir.filePath(QUuid::createUuid().toString() + ".ini"));
        // The current configuration is global to the process; without this reset, values saved by
        // the dialog test would still count as present later.
        ApiConfig::setCurrent({});
        for (const QString &key : DeploymentSettings::secretNames())
            runTask(m_store.remove(key));
    }

    void credentialsRoundTrip()
    {
        // A missing entry reads as nullopt, which keeps it distinct from a stored empty string.
        QCOMPARE(runTask(m_store.read(QStringLiteral("apiToken"))), std::nullopt);
        // Greek letters and the characters / + = show that the token survives the keyring's
        // encoding unchanged.
        const QString token = QStringLiteral("tok-\u0394\u03a9-123/=+");
        runTask(m_store.write(QStringLiteral("apiToken"), token));
        QCOMPARE(runTask(m_store.read(QStringLiteral("apiToken"))), std::optional<QString>(token));
        runTask(m_store.write(QStringLiteral("apiToken"), QStringLiteral("second")));
        QCOMPARE(runTask(m_store.read(QStringLiteral("apiToken"))), std::optional<QString>(u"second"_qs));
        runTask(m_store.remove(QStringLiteral("apiToken")));
        QCOMPARE(runTask(m_store.read(QStringLiteral("apiToken"))), std::nullopt);
        runTask(m_store.remove(QStringLiteral("apiToken"))); // removing again is fine
    }

    void loaderJoinsFileAndKeyring()
    {
        QVERIFY(m_settings->setValue(QStringLiteral("apiBaseUrl"), QStringLiteral(" https://api.example:8443/ ")));
        QVERIFY(m_settings->setValue(QStringLiteral("logServerBaseUrl"), QStringLiteral("https://logs.example")));
        QVERIFY(!m_settings->setValue(QStringLiteral("apiToken"), QStringLiteral("plain")));  // never in the file
        QVERIFY(m_settings->sync());
        runTask(m_store.write(QStringLiteral("apiToken"), QStringLiteral("t0k")));

        const auto loaded = runTask(ApiConfigLoader::load(*m_settings, m_store));
        QCOMPARE(loaded.credentialError, QString());
        QCOMPARE(loaded.config.apiBaseUrl, QStringLiteral("https://api.example:8443"));
        QCOMPARE(loaded.config.logServerBaseUrl, QStringLiteral("https://logs.example"));
        QCOMPARE(loaded.config.apiToken, QStringLiteral("t0k"));
        // The mail host and the extra CA file are unset here too but are not listed, so missing()
        // names required values, not all the unset ones.
        QCOMPARE(loaded.config.missing(), QStringList{u"sessionCookie"_qs});
        QVERIFY(!settingsFileText().contains(QStringLiteral("t0k")));
    }

    void missingSettingIsNamedAndNothingIsSent()
    {
        // Both base URLs point to a live server, so its request list can show whether anything
        // arrived.
        TestHttpsServer server;
        server.trustInThisProcess();
        m_settings->setValue(QStringLiteral("apiBaseUrl"), server.baseUrl());
        m_settings->setValue(QStringLiteral("logServerBaseUrl"), server.baseUrl());
        QVERIFY(m_settings->sync());

        ScriptedPrompts prompts;
        // The answer is queued before start(), which asks its question while runTask() is still
        // waiting for it.
        prompts.confirmAnswers.enqueue(false); // "not now"
        MyApp app(*m_settings, m_store, &prompts);
        runTask(app.start(startTrust()));

        QVERIFY(app.mainWindow() && app.mainWindow()->isVisible()); // the window still opens
        QCOMPARE(prompts.confirmations.size(), 1);
        const QString message = prompts.confirmations.first().text;
        QVERIFY2(message.contains(u"apiToken"_qs) && message.contains(u"sessionCookie"_qs), qPrintable(message));
        QVERIFY2(!message.contains(u"apiBaseUrl"_qs), qPrintable(message));
        QVERIFY(!app.mainWindow()->findChild<ConnectionSettingsDialog *>());

        // The call fails with an exception on account of the missing secrets; the empty request
        // list below shows that it stopped before the network.
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(api_services::getUserDetailsList()));
        QVERIFY(server.requests().isEmpty());
    }

    void dialogStoresValuesWhereTheyBelong()
    {
        ScriptedPrompts prompts;
        prompts.confirmAnswers.enqueue(true); // open the settings
        MyApp app(*m_settings, m_store, &prompts);
        runTask(app.start(startTrust()));
        // The dialog may be deleted once it has saved, so a QPointer is used: it turns null
        // instead of dangling.
        QPointer<ConnectionSettingsDialog> dialog;
        // The assignment sits inside the polled expression, so each retry searches again and
        // dialog ends up holding the one found.
        QTRY_VERIFY((dialog = app.mainWindow()->findChild<ConnectionSettingsDialog *>()));
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->field(u"apiToken"_qs)->echoMode(), QLineEdit::Password);

        auto *save = dialog->findChild<QPushButton *>(u"saveConnectionSettings"_qs);
        auto *error = dialog->findChild<QLabel *>(u"connectionSettingsError"_qs);

        // A base URL that is not a web address is refused and nothing is stored.
        dialog->field(u"apiBaseUrl"_qs)->setText(u"api.example.com/path"_qs);
        // This token is valid and stays in its field: the refused save must not store it, and the
        // second save below must, without typing it again.
        dialog->field(u"apiToken"_qs)->setText(u"tok-secret-1"_qs);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(error->isVisible());
        // Validation has to come before the first write, otherwise the good token would be stored
        // beside a refused URL.
        QCOMPARE(runTask(m_store.read(u"apiToken"_qs)), std::nullopt);
        QVERIFY(dialog->isVisible());

        dialog->field(u"apiBaseUrl"_qs)->setText(u"https://api.example.com/"_qs);
        dialog->field(u"logServerBaseUrl"_qs)->setText(u"https://logs.example.com:8080"_qs);
        // The cookie holds a percent-encoded colon, %3A, and must be kept literally; decoding it
        // to "s:" would change the value sent.
        dialog->field(u"sessionCookie"_qs)->setText(u"s%3Acookie-secret-2"_qs);
        dialog->field(u"defaultMailHost"_qs)->setText(u"smtp.example.com"_qs);
        QTest::mouseClick(save, Qt::LeftButton);

        // Saving finishes after the click returns, so the first check polls; once the token is
        // there, the other values must be in place too.
        QTRY_COMPARE(ApiConfig::current().apiToken, u"tok-secret-1"_qs);
        QCOMPARE(ApiConfig::current().sessionCookie, u"s%3Acookie-secret-2"_qs);
        QCOMPARE(ApiConfig::current().apiBaseUrl, u"https://api.example.com"_qs);
        QVERIFY(ApiConfig::current().missing().isEmpty());
        // Closing may hide or delete the dialog, and either one counts.
        QTRY_VERIFY(!dialog || !dialog->isVisible());

        QCOMPARE(runTask(m_store.read(u"sessionCookie"_qs)), std::optional<QString>(u"s%3Acookie-secret-2"_qs));
        const QString file = settingsFileText();
        // Finding the mail host first proves that the file was read, which gives the two negative
        // checks after it their meaning.
        QVERIFY(file.contains(u"smtp.example.com"_qs));
        // The cookie is searched without its s%3A prefix, so it would be found even if the file
        // had escaped the percent sign.
        QVERIFY(!file.contains(u"tok-secret-1"_qs) && !file.contains(u"cookie-secret-2"_qs));
    }

    // The extra CA saved in the dialog is trusted by the next request; cleared, no longer.
    void extraCaFromTheDialogTakesEffectForTheNextRequest()
    {
        TestHttpsServer server; // its authority is trusted only through the extra CA file
        server.setReply({.body = "ok"});
        const QString caFile = m_dir.filePath(u"extra-ca.pem"_qs);
        QFile pem(caFile);
        QVERIFY(pem.open(QIODevice::WriteOnly) && pem.write(server.authority().toPem()) > 0);
        // Closing flushes the certificate to disk before the dialog is given its path.
        pem.close();
        const auto saveExtraCa = [this](const QString &path) {
            ConnectionSettingsDialog dialog(*m_settings, m_store);
            dialog.field(u"extraCaFile"_qs)->setText(path);
            QSignalSpy saved(&dialog, &ConnectionSettingsDialog::saved);
            QTest::mouseClick(dialog.findChild<QPushButton *>(u"saveConnectionSettings"_qs), Qt::LeftButton);
            // The signal may already have come during the click. wait() looks for a new one, so
            // the count is tested first to avoid waiting ten seconds for nothing.
            return saved.count() == 1 || saved.wait(10000);
        };
        const auto ping = [&server] {
            const QUrl url(server.baseUrl() + u"/ping"_qs);
            return runTask(httpExchange("GET", url, HeaderList(), std::nullopt));
        };

        QVERIFY(saveExtraCa(caFile));
        QVERIFY(ping().isSuccess2xx());
        QVERIFY(saveExtraCa(QString()));
        // This error needs a new handshake: a connection left open by the first ping would have
        // carried the request under the old trust.
        QCOMPARE(ping().error, QNetworkReply::SslHandshakeFailedError);
        // One request for two pings: the second failed in its handshake and never reached the
        // server's request list.
        QCOMPARE(server.requests().size(), 1);
    }

    void provisioningToolKeepsSecretsOutOfSight()
    {
        // The tool works on the console's own store ("kavro-tool"); keep what was there.
        const CredentialStore console;
        // The token already in this store is read first and put back at the end, since the tool is
        // about to overwrite it.
        const auto previousToken = runTask(console.read(u"apiToken"_qs));
        QTemporaryDir config;
        auto run = [&config](const QStringList &args, const QByteArray &input = {}) {
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Redirects the tool's settings file to a temporary directory; the keyring is not
            // affected by this and stays the session's own.
            env.insert(u"XDG_CONFIG_HOME"_qs, config.path());
            tool.setProcessEnvironment(env);
            tool.start(QStringLiteral(KAVRO_SETTINGS_PATH), args);
            tool.write(input);
            // Closing the channel signals end of input, so a tool that reads its secret from
            // standard input does not wait for more.
            tool.closeWriteChannel();
            tool.waitForFinished(60000);
            return std::make_pair(tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()));
        };

        QCOMPARE(run({u"set"_qs, u"apiBaseUrl"_qs, u"https://127.0.0.1:9443/"_qs}).first, 0);
        // The newline ends the input and is not part of the secret: the value read back below is
        // provisioned-token-77 without it.
        QCOMPARE(run({u"set-secret"_qs, u"apiToken"_qs}, "provisioned-token-77\n").first, 0);
        // Arguments can be seen in the system's process list, so a secret given as one is refused
        // and the message points to standard input.
        const auto refused = run({u"set"_qs, u"apiToken"_qs, u"on-the-command-line"_qs});
        QCOMPARE(refused.first, 1);
        QVERIFY(refused.second.contains(u"standard input"_qs));

        const auto shown = run({u"show"_qs});
        QCOMPARE(shown.first, 0);
        // The newline in the expected text makes this exact: with the slash from the set command
        // still there, 9443/ would not match.
        QVERIFY2(shown.second.contains(u"apiBaseUrl = https://127.0.0.1:9443\n"_qs), qPrintable(shown.second));
        QVERIFY2(shown.second.contains(u"apiToken = (stored)"_qs), qPrintable(shown.second));
        QVERIFY(!shown.second.contains(u"provisioned-token-77"_qs));
        QCOMPARE(runTask(console.read(u"apiToken"_qs)), std::optional<QString>(u"provisioned-token-77"_qs));

        if (previousToken)
            runTask(console.write(u"apiToken"_qs, *previousToken));
        else
            QCOMPARE(run({u"remove-secret"_qs, u"apiToken"_qs}).first, 0);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
