/*
 * Checks which certificate authorities the process trusts, by real handshakes with a local HTTPS
 * server and by reading Qt's default TLS configuration. TrustStore works in two ways: install()
 * does everything at once, while prepare() checks the extra CA file first and returns a Pending
 * whose own install() makes the change later. Trust is global to the process and stays from test
 * to test, so the order of the tests matters and each handshake test starts its own server. The
 * last test runs the console itself and expects it to give up on an unreadable CA file.
 */
#include "MappedLibraries.h"
#include "TestHttpsServer.h"
#include "UnreadableCaSettings.h"

#include "services/net/TrustStore.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroNetworkReply>

// Trust: what the console adds to every TLS connection, and what happens at
// start when it cannot.
class TestTrust : public QObject
{
    Q_OBJECT

private:
    // Holds copies of the results, because the reply and its manager are gone when get() returns.
    struct Outcome {
        QNetworkReply::NetworkError error;
        QByteArray body;
    };

    // A fresh manager each time: a manager keeps a failed handshake for its host.
    static Outcome get(const QString &url)
    {
        QNetworkAccessManager manager;
        // Declared after the manager, so the reply is destroyed first.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
        // Runs an event loop until the reply is finished, for at most 20 seconds; a refused
        // handshake also finishes it, with an error.
        QCoro::waitFor(qCoro(reply.get()).waitForFinished(std::chrono::seconds(20)));
        return {reply->error(), reply->readAll()};
    }

    static bool trusts(const QString &commonName)
    {
        for (const QSslCertificate &c : QSslConfiguration::defaultConfiguration().caCertificates()) {
            // subjectInfo() gives a list, so this looks for an entry equal to the name; part of a
            // name does not match.
            if (c.subjectInfo(QSslCertificate::CommonName).contains(commonName))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    // First: nothing in this process has used TLS yet.
    void startWithoutExtraCaReadsNothingBeforeTheWindow()
    {
        auto prepared = TrustStore::prepare(QString());
        QVERIFY(std::holds_alternative<TrustStore::Pending>(prepared));
        // This comes before the first call of trusts(), because asking Qt for its TLS
        // configuration may itself load the library.
        QVERIFY2(!isMapped("libssl.so.3"), "TLS is set up before the window for the bundled CA alone");
        QVERIFY(!trusts(QStringLiteral("ISRG Root X1")));

        // nullopt means success here; on failure the optional holds the error text.
        QCOMPARE(QCoro::waitFor(std::get<TrustStore::Pending>(prepared).install()), std::nullopt);
        QVERIFY(trusts(QStringLiteral("ISRG Root X1")));
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size()
                >= QSslConfiguration::systemCaCertificates().size());
    }

    void serverIsRefusedUntilItsAuthorityIsAdded()
    {
        TestHttpsServer server;
        server.setReply({.status = 200, .contentType = "text/plain", .body = "hello"});
        const QString url = server.baseUrl() + QStringLiteral("/ping");

        const Outcome before = get(url);
        QCOMPARE(before.error, QNetworkReply::SslHandshakeFailedError);
        // The client rejects the certificate during the handshake, so no HTTP request gets as far
        // as the server.
        QVERIFY(server.requests().isEmpty());

        // Adds to the default configuration of the process, which the next manager picks up. It is
        // not undone afterwards.
        QCOMPARE(TrustStore::addPem(server.authority().toPem(), QStringLiteral("test CA")), std::nullopt);

        const Outcome after = get(url);
        QCOMPARE(after.error, QNetworkReply::NoError);
        QCOMPARE(after.body, QByteArray("hello"));
        QCOMPARE(server.requests().size(), 1);
    }

    void bundledRootJoinsTheSystemRoots()
    {
        const qsizetype systemRoots = QSslConfiguration::systemCaCertificates().size();
        QCOMPARE(TrustStore::install(), std::nullopt);
        QVERIFY(trusts(QStringLiteral("ISRG Root X1")));
        // Equality is allowed because the system's own set may already contain the bundled root.
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size() >= systemRoots);
    }

    void preparedTrustTakesEffectOnlyWhenInstalled()
    {
        // A new server whose authority has not been added yet; the refusal expected below depends
        // on that, as earlier additions are still in force.
        TestHttpsServer server;
        server.setReply({.status = 200, .contentType = "text/plain", .body = "hello"});
        const QString url = server.baseUrl() + QStringLiteral("/ping");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("extra-ca.pem"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(server.authority().toPem());
        // Closed before prepare() opens the same path, so that the whole certificate is on disk.
        file.close();

        auto prepared = TrustStore::prepare(path);
        QVERIFY(std::holds_alternative<TrustStore::Pending>(prepared));
        // prepare() has accepted the file by now, yet the connection is still refused: the default
        // configuration stays as it was until install().
        QCOMPARE(get(url).error, QNetworkReply::SslHandshakeFailedError);

        QCOMPARE(QCoro::waitFor(std::get<TrustStore::Pending>(prepared).install()), std::nullopt);
        QCOMPARE(get(url).error, QNetworkReply::NoError);
        // Installing the extra CA must bring the bundled root and the system's roots along, not
        // put the one file in their place.
        QVERIFY(trusts(QStringLiteral("ISRG Root X1")));
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size()
                >= QSslConfiguration::systemCaCertificates().size());
    }

    void unusableCertificatesGiveAClearError_data()
    {
        QTest::addColumn<QString>("content"); // empty: the file does not exist
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << QString() << "cannot read";
        QTest::newRow("not PEM") << "just some text" << "no PEM certificate";
        // The markers are right but the content is no certificate, so parsing yields none and the
        // error is the same as for plain text.
        QTest::newRow("broken PEM") << "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"
                                    << "no PEM certificate";
    }

    void unusableCertificatesGiveAClearError()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("extra-ca.pem"));
        // Tests for null, not for empty: the null string of the first row creates no file, whereas
        // "" would create an empty one.
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        const auto error = TrustStore::install(path);
        QVERIFY(error.has_value());
        QVERIFY2(error->contains(expected), qPrintable(*error));
        // The message has to name both the file and the setting that points to it, so that the
        // reader knows what to correct.
        QVERIFY2(error->contains(path) && error->contains(QStringLiteral("extraCaFile")), qPrintable(*error));
        // The start's two-step trust refuses the same file with the same text.
        const auto prepared = TrustStore::prepare(path);
        QVERIFY(std::holds_alternative<QString>(prepared));
        QCOMPARE(std::get<QString>(prepared), *error);
    }

    void startStopsWithoutWindowWhenTrustFails()
    {
        QTemporaryDir config;
        QVERIFY(writeUnreadableCaSettings(config.path()));

        QProcess console;
        // Starts from the full environment, so the console still finds its libraries, and then
        // overrides two variables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        // Lets the console run without a display, so that a missing screen is not what makes it
        // exit.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        console.setProcessEnvironment(env);
        console.start(QStringLiteral(KAVRO_TOOL_PATH), {});
        QVERIFY(console.waitForFinished(60000)); // it exits by itself: no window, no event loop
        // A crash would also end the process; this makes sure that it returned its exit code by
        // itself, which the next line requires to be nonzero.
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QVERIFY(console.exitCode() != 0);
        const QString err = QString::fromUtf8(console.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("/nonexistent/kavro-ca.pem")) && err.contains(QStringLiteral("extraCaFile")),
                 qPrintable(err));
    }
};

// No test here opens a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestTrust)
#include "tst_trust.moc"
