#include "TestHttpsServer.h"

#include <algorithm>

#include <QHttpServerRequest>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <stdexcept>

namespace {

QByteArray usualPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 300: return "Multiple Choices";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Scripted";
    }
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get: return "GET";
    case M::Put: return "PUT";
    case M::Delete: return "DELETE";
    case M::Post: return "POST";
    case M::Head: return "HEAD";
    case M::Options: return "OPTIONS";
    case M::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// The targets of the complete requests at the front of `stream`, which loses
// them. Requests come one after the other on a connection, each with its
// Content-Length (no chunked bodies).
QList<QByteArray> takeRequestTargets(QByteArray &stream)
{
    QList<QByteArray> targets;
    for (;;) {
        const qsizetype headEnd = stream.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return targets;
        const QList<QByteArray> lines = stream.left(headEnd).split('\n');
        qsizetype bodyLength = 0;
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                bodyLength = line.mid(colon + 1).trimmed().toLongLong();
        }
        const qsizetype requestEnd = headEnd + 4 + bodyLength;
        if (stream.size() < requestEnd)
            return targets;
        targets.append(lines.first().trimmed().split(' ').value(1)); // METHOD SP target SP version
        stream.remove(0, requestEnd);
    }
}

} // namespace

std::optional<QByteArray> TestHttpsServer::Request::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

TestHttpsServer::TestHttpsServer(QObject *parent)
    : TestHttpsServer({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")}, parent)
{
}

TestHttpsServer::TestHttpsServer(const QStringList &dnsNames, const QStringList &ipAddresses, QObject *parent)
    : QAbstractHttpServer(parent)
{
    const auto authority = DevCertificates::makeAuthority(QStringLiteral("Test CA"));
    const auto server = DevCertificates::issueServerCertificate(authority, dnsNames, ipAddresses);
    m_authority = QSslCertificate(authority.certificatePem, QSsl::Pem);
    sslSetup(QSslCertificate(server.certificatePem, QSsl::Pem),
             QSslKey(server.privateKeyPem, QSsl::Ec, QSsl::Pem));
    m_port = listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        throw std::runtime_error("the test HTTPS server could not listen");
    const QList<QSslServer *> listeners = findChildren<QSslServer *>();
    if (listeners.isEmpty())
        throw std::runtime_error("the test HTTPS server has no TLS listener to read raw targets from");
    for (QSslServer *listener : listeners)
        connect(listener, &QSslServer::startedEncryptionHandshake, this, &TestHttpsServer::recordRawTargets);
}

void TestHttpsServer::recordRawTargets(QSslSocket *socket)
{
    // Connected before the HTTP server's own reader, which takes every byte
    // available: each readyRead peeks at the bytes that are new.
    connect(socket, &QIODevice::readyRead, this, [this, socket] {
        RawStream &stream = m_rawStreams[socket];
        stream.unparsed += socket->peek(socket->bytesAvailable());
        stream.targets += takeRequestTargets(stream.unparsed);
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { m_rawStreams.remove(socket); });
}

QByteArray TestHttpsServer::takeRawTarget(QTcpSocket *socket)
{
    const auto stream = m_rawStreams.find(socket);
    if (stream == m_rawStreams.end() || stream->targets.isEmpty())
        return "<raw target not read>"; // fails every comparison of the target
    return stream->targets.takeFirst();
}

QString TestHttpsServer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

void TestHttpsServer::trustInThisProcess() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(m_authority);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QString TestHttpsServer::unreachableBaseUrl()
{
    // Take a free port and give it back: nothing listens there afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

qsizetype TestHttpsServer::openConnectionCount() const
{
    return std::count_if(m_connections.cbegin(), m_connections.cend(), [](const QPointer<QTcpSocket> &socket) {
        return socket && socket->state() != QAbstractSocket::UnconnectedState; // closing counts until closed
    });
}

void TestHttpsServer::closeConnections()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_connections)) {
        if (socket)
            socket->disconnectFromHost();
    }
}

void TestHttpsServer::noteConnection(QTcpSocket *socket)
{
    if (!m_connections.contains(socket))
        m_connections.append(socket);
}

void TestHttpsServer::trickle(QTcpSocket *socket, const QByteArray &head, const QByteArray &body, int everyMs)
{
    socket->write(head);
    auto *timer = new QTimer(socket);
    timer->setInterval(everyMs);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qsizetype(0)]() mutable {
        socket->write(body.mid(sent++, 1));
        if (sent >= body.size())
            timer->deleteLater();
    });
    timer->start();
}

bool TestHttpsServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    noteConnection(socket);
    const QUrl url = request.url();
    Request seen;
    seen.method = methodName(request.method());
    seen.rawPath = takeRawTarget(socket);
    seen.headers = request.headers();
    seen.body = request.body();
    m_requests.append(seen);

    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    const Reply reply = m_pathReplies.value(path, m_defaultReply);
    const QByteArray phrase = reply.reasonPhrase.isEmpty() ? usualPhrase(reply.status) : reply.reasonPhrase;
    const QByteArray body = reply.status == 204 ? QByteArray() : reply.body;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + phrase + "\r\n";
    if (!reply.contentType.isEmpty())
        answer += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        answer += "Location: " + reply.location + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    if (reply.dropConnection)
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
    else if (reply.trickleMs > 0 && !body.isEmpty())
        trickle(socket, answer, body, reply.trickleMs);
    else if (reply.held)
        m_held.append({socket, answer + body, path});
    else
        socket->write(answer + body);
    return true;
}

void TestHttpsServer::releaseHeld(qsizetype index)
{
    const Held held = m_held.takeAt(index);
    if (held.socket)
        held.socket->write(held.answer);
}

void TestHttpsServer::releaseHeldFor(const QByteArray &path)
{
    const auto found = std::find_if(m_held.cbegin(), m_held.cend(), [&](const Held &held) { return held.path == path; });
    if (found != m_held.cend())
        releaseHeld(found - m_held.cbegin());
}

void TestHttpsServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
}
