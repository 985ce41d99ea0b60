#include "RunTask.h"
#include "TestHttpsServer.h"

#include "services/net/ApiConfig.h"
#include "services/net/HttpExchange.h"
#include "services/net/TransferEngine.h"
#include "services/net/TrustStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using Reply = TestHttpsServer::Reply;

// The transport under every request: connections kept and reused, what is
// sent again when a kept connection turns out closed, the one timeout, the
// trust and the host name, and the path as built.
class TestTransport : public QObject
{
    Q_OBJECT

    static HttpResult exchange(const QByteArray &method, const QString &url,
                               std::optional<QByteArray> body = std::nullopt)
    {
        return runTask(httpExchange(method, QUrl::fromEncoded(url.toLatin1()), HeaderList(), std::move(body)));
    }

    static void setTimeout(int seconds)
    {
        ApiConfig config = ApiConfig::current();
        config.requestTimeoutSeconds = seconds;
        ApiConfig::setCurrent(config);
    }

    static QString caFileOf(const TestHttpsServer &server, const QTemporaryDir &dir)
    {
        const QString path = dir.filePath(QStringLiteral("extra-ca.pem"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(server.authority().toPem());
        return path;
    }

private Q_SLOTS:
    void cleanup()
    {
        setTimeout(ApiConfig::kDefaultRequestTimeoutSeconds);
    }

    void tenRequestsUseOneConnection()
    {
        TestHttpsServer server;
        server.trustInThisProcess();
        server.setReply({.body = "ok"});
        for (int i = 0; i < 10; ++i)
            QVERIFY(exchange("GET", server.baseUrl() + QStringLiteral("/ping")).isSuccess2xx());
        QCOMPARE(server.requests().size(), 10);
        QCOMPARE(server.connectionCount(), 1);
    }

    // The back end and the log server, used in turns, each keep their own.
    void twoHostsKeepTheirOwnConnections()
    {
        TestHttpsServer backEnd;
        TestHttpsServer logServer;
        backEnd.trustInThisProcess();
        logServer.trustInThisProcess();
        backEnd.setReply({.body = "back end"});
        logServer.setReply({.body = "logs"});
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(exchange("GET", backEnd.baseUrl() + QStringLiteral("/a")).body, "back end");
            QCOMPARE(exchange("GET", logServer.baseUrl() + QStringLiteral("/b")).body, "logs");
        }
        QCOMPARE(backEnd.connectionCount(), 1);
        QCOMPARE(logServer.connectionCount(), 1);
    }

    // Ten requests at once: six connections, the other four wait for one of them.
    void atMostSixConnectionsPerHost()
    {
        TestHttpsServer server;
        server.trustInThisProcess();
        server.setReply({.body = "late", .held = true});
        std::vector<QCoro::Task<HttpResult>> running;
        for (int i = 0; i < 10; ++i)
            running.push_back(httpExchange("GET", QUrl(server.baseUrl() + QStringLiteral("/held")), {}, {}));
        QTRY_COMPARE(server.heldCount(), 6);
        for (int released = 0; released < 10; ++released) {
            QTRY_VERIFY(server.heldCount() > 0);
            server.releaseHeld(0);
        }
        for (auto &task : running)
            QCOMPARE(runTask(std::move(task)).body, "late");
        QCOMPARE(server.requests().size(), 10);
        QCOMPARE(server.connectionCount(), 6);
    }

    void idleConnectionsClose()
    {
        TestHttpsServer server;
        server.trustInThisProcess();
        server.setReply({.body = "ok"});
        setIdleConnectionLifetime(std::chrono::milliseconds(200));
        QVERIFY(exchange("GET", server.baseUrl() + QStringLiteral("/ping")).isSuccess2xx());
        QTRY_COMPARE(server.openConnectionCount(), 0);
        setIdleConnectionLifetime(std::chrono::minutes(1));
        QVERIFY(exchange("GET", server.baseUrl() + QStringLiteral("/ping")).isSuccess2xx());
        QCOMPARE(server.connectionCount(), 2);
    }

    // The server closed the kept connection while it was idle: the next
    // request goes on a new one, a change included, each arriving once.
    void serverClosedIdleConnection_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<std::optional<QByteArray>>("body");
        QTest::newRow("GET") << QByteArray("GET") << std::optional<QByteArray>();
        QTest::newRow("POST") << QByteArray("POST") << std::optional<QByteArray>("{}");
        QTest::newRow("PUT") << QByteArray("PUT") << std::optional<QByteArray>();
    }

    void serverClosedIdleConnection()
    {
        QFETCH(QByteArray, method);
        QFETCH(std::optional<QByteArray>, body);
        TestHttpsServer server;
        server.trustInThisProcess();
        server.setReply({.body = "ok"});
        QVERIFY(exchange("GET", server.baseUrl() + QStringLiteral("/first")).isSuccess2xx());
        server.closeConnections();
        QTRY_COMPARE(server.openConnectionCount(), 0);
        server.clearRequests();

        const HttpResult result = exchange(method, server.baseUrl() + QStringLiteral("/next"), body);
        QVERIFY2(result.isSuccess2xx(), qPrintable(result.describe()));
        QVERIFY(!result.outcomeUnknown);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.connectionCount(), 2);
    }

    // The connection drops once the request is in, unanswered: only a GET
    // without a body goes again (once, on a new connection); anything else
    // arrives once and ends as a failure whose outcome nobody knows.
    void connectionDropsAfterTheRequest_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<std::optional<QByteArray>>("body");
        QTest::addColumn<int>("received");
        QTest::addColumn<bool>("outcomeUnknown");
        const std::optional<QByteArray> none;
        const std::optional<QByteArray> json("{\"id\":1}");
        QTest::newRow("GET") << QByteArray("GET") << none << 2 << false;
        QTest::newRow("GET with a body") << QByteArray("GET") << json << 1 << true;
        QTest::newRow("POST") << QByteArray("POST") << json << 1 << true;
        QTest::newRow("POST without a body") << QByteArray("POST") << none << 1 << true;
        QTest::newRow("PUT") << QByteArray("PUT") << none << 1 << true;
        QTest::newRow("DELETE") << QByteArray("DELETE") << none << 1 << true;
    }

    void connectionDropsAfterTheRequest()
    {
        QFETCH(QByteArray, method);
        QFETCH(std::optional<QByteArray>, body);
        QFETCH(int, received);
        QFETCH(bool, outcomeUnknown);
        TestHttpsServer server;
        server.trustInThisProcess();
        server.setReply({.body = "ok"});
        server.setReply("/change", {.dropConnection = true});
        QVERIFY(exchange("GET", server.baseUrl() + QStringLiteral("/first")).isSuccess2xx()); // a kept connection
        server.clearRequests();

        const HttpResult result = exchange(method, server.baseUrl() + QStringLiteral("/change"), body);
        QCOMPARE(result.error, QNetworkReply::RemoteHostClosedError);
        QCOMPARE(result.outcomeUnknown, outcomeUnknown);
        QCOMPARE(server.requests().size(), received);
        for (const auto &seen : server.requests())
            QCOMPARE(seen.method, method);
    }

    // One timeout from the start of a request to its last byte, whatever its
    // kind: an answer held back, or one whose bytes keep coming too slowly.
    void timeoutBoundsTheWholeRequest_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<std::optional<QByteArray>>("body");
        QTest::addColumn<bool>("trickles");
        const std::optional<QByteArray> none;
        const std::optional<QByteArray> json("{\"userId\":\"1\"}");
        QTest::newRow("GET held") << QByteArray("GET") << none << false;
        QTest::newRow("GET with a body, held") << QByteArray("GET") << json << false;
        QTest::newRow("POST held") << QByteArray("POST") << json << false;
        QTest::newRow("POST without a body, held") << QByteArray("POST") << none << false;
        QTest::newRow("PUT held") << QByteArray("PUT") << none << false;
        QTest::newRow("PUT with a body, held") << QByteArray("PUT") << json << false;
        QTest::newRow("GET trickling") << QByteArray("GET") << none << true;
        QTest::newRow("POST trickling") << QByteArray("POST") << json << true;
    }

    void timeoutBoundsTheWholeRequest()
    {
        QFETCH(QByteArray, method);
        QFETCH(std::optional<QByteArray>, body);
        QFETCH(bool, trickles);
        TestHttpsServer server;
        server.trustInThisProcess();
        // Trickling: a byte every 100 ms for 4 s, always something moving.
        server.setReply({.body = QByteArray(40, 'x'), .held = !trickles, .trickleMs = trickles ? 100 : 0});
        setTimeout(1);

        const HttpResult result = exchange(method, server.baseUrl() + QStringLiteral("/slow"), body);
        QVERIFY(result.timedOut);
        QVERIFY(!result.isSuccess2xx());
        QCOMPARE(result.describe(), QStringLiteral("No answer within 1 s"));
        QCOMPARE(result.outcomeUnknown, method != "GET" || body.has_value());
        QCOMPARE(server.requests().size(), 1);
    }

    // A new extra CA in the settings is used by the very next request, and so
    // is its removal, though a connection made under the old trust is kept.
    void extraCaChangeTakesEffectForTheNextRequest()
    {
        TestHttpsServer server; // its authority is trusted only through the extra CA file
        server.setReply({.body = "ok"});
        QTemporaryDir dir;
        const QString url = server.baseUrl() + QStringLiteral("/ping");

        QCOMPARE(exchange("GET", url).error, QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(TrustStore::setExtraCaFile(caFileOf(server, dir)), std::nullopt);
        QVERIFY(exchange("GET", url).isSuccess2xx());
        QCOMPARE(TrustStore::setExtraCaFile(QString()), std::nullopt);
        QCOMPARE(exchange("GET", url).error, QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(TrustStore::setExtraCaFile(caFileOf(server, dir)), std::nullopt);
        QVERIFY(exchange("GET", url).isSuccess2xx());
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(TrustStore::setExtraCaFile(QString()), std::nullopt);
    }

    // A certificate from a trusted authority vouches only for the names it holds.
    void certificateMustNameTheHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the name it holds") << QStringLiteral("localhost") << true;
        QTest::newRow("an address it does not hold") << QStringLiteral("127.0.0.1") << false;
    }

    void certificateMustNameTheHost()
    {
        QFETCH(QString, host);
        QFETCH(bool, accepted);
        TestHttpsServer server({QStringLiteral("localhost")}, {});
        server.trustInThisProcess();
        server.setReply({.body = "ok"});
        const QString url = QStringLiteral("https://%1:%2/ping").arg(host).arg(QUrl(server.baseUrl()).port());
        const HttpResult result = exchange("GET", url);
        QCOMPARE(result.isSuccess2xx(), accepted);
        QCOMPARE(result.error, accepted ? QNetworkReply::NoError : QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(server.requests().size(), accepted ? 1 : 0);
    }

    // Dot segments go as they are: nothing on the way normalises the path.
    void pathGoesAsBuilt()
    {
        TestHttpsServer server;
        server.trustInThisProcess();
        server.setReply({.body = "ok"});
        QVERIFY(exchange("GET", server.baseUrl() + QStringLiteral("/a/./b/../c/d/..")).isSuccess2xx());
        QCOMPARE(server.requests().value(0).rawPath, "/a/./b/../c/d/..");
    }
};

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
