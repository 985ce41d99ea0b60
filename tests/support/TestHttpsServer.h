#pragma once

#include "DevCertificates.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QSslCertificate>
#include <QString>

#include <optional>
#include <utility>

// A real HTTPS server on 127.0.0.1 (port 0) for tests. It has its own CA and
// certificate made for the run, records every request it receives, and answers
// each with a scripted status, Content-Type and body (one for all paths, or
// one per path).
//
//   TestHttpsServer server;
//   server.trustInThisProcess();              // before the first request
//   server.setReply({.status = 201, .body = R"({"data":[]})"});
//   ... run the client against server.baseUrl() ...
//   QCOMPARE(server.requests().last().rawPath, "/allusers/token");
class TestHttpsServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray rawPath; // the request target (path and query) exactly as it came on the wire
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The value of a header (case-insensitive name), or nullopt when it was not sent.
        std::optional<QByteArray> header(QByteArrayView name) const;
    };

    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        QByteArray reasonPhrase; // empty: the usual phrase for the status
        bool held = false;       // kept back until releaseHeld(); never released: a hung server
        QByteArray location;     // sent as a Location header when not empty (a redirect)
        bool dropConnection = false; // the connection is closed when the request has come, unanswered
        int trickleMs = 0;           // > 0: the body goes one byte at a time, this many ms apart
    };

    // A certificate for "localhost" and 127.0.0.1.
    explicit TestHttpsServer(QObject *parent = nullptr);
    // A certificate for these names only, from the server's own authority.
    TestHttpsServer(const QStringList &dnsNames, const QStringList &ipAddresses, QObject *parent = nullptr);

    // "https://127.0.0.1:<port>", without a trailing "/".
    QString baseUrl() const;
    QSslCertificate authority() const { return m_authority; }

    // Adds this server's CA to the process-wide default TLS configuration.
    void trustInThisProcess() const;

    void setReply(Reply reply) { m_defaultReply = std::move(reply); }
    // A reply for requests whose path (without the query) equals `path`.
    void setReply(const QByteArray &path, Reply reply) { m_pathReplies.insert(path, std::move(reply)); }
    // Every path answers with the default reply again.
    void clearPathReplies() { m_pathReplies.clear(); }

    const QList<Request> &requests() const { return m_requests; }
    // Answers held back, in the order their requests came.
    qsizetype heldCount() const { return m_held.size(); }
    // Sends the held answer at `index` now (the others keep their places).
    void releaseHeld(qsizetype index);
    // Sends the held answer to the request for `path` (without the query) now:
    // for requests that may arrive in either order.
    void releaseHeldFor(const QByteArray &path);
    void clearRequests() { m_requests.clear(); }

    // Connections that carried at least one request, and how many of them are not closed yet.
    qsizetype connectionCount() const { return m_connections.size(); }
    qsizetype openConnectionCount() const;
    // Closes every connection, as a server closes the ones it keeps idle.
    void closeConnections();

    // A URL on 127.0.0.1 where nothing listens.
    static QString unreachableBaseUrl();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // QHttpServerRequest gives the target as a QUrl, which writes "%2E" as ".":
    // the targets are read from the decrypted bytes before the server parses them.
    void recordRawTargets(QSslSocket *socket);
    QByteArray takeRawTarget(QTcpSocket *socket);

    struct RawStream
    {
        QByteArray unparsed; // bytes of a request not yet complete
        QList<QByteArray> targets;
    };

    QSslCertificate m_authority;
    quint16 m_port = 0;
    Reply m_defaultReply;
    QHash<QByteArray, Reply> m_pathReplies;
    QList<Request> m_requests;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray answer;
        QByteArray path;
    };
    QList<Held> m_held;
    QList<QPointer<QTcpSocket>> m_connections;

    void noteConnection(QTcpSocket *socket);
    static void trickle(QTcpSocket *socket, const QByteArray &head, const QByteArray &body, int everyMs);
    QHash<QObject *, RawStream> m_rawStreams; // by connection
};
