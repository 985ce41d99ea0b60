#include "TlsHttpServer.h"

#include "FaultTable.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr qsizetype kChunk = 1024 * 1024;

// Hands a large body to the connection a chunk at a time as it drains: given
// all at once, TLS encrypts it into one buffer it keeps growing, and Qt's own
// streaming writes a few hundred bytes at a time. The responder is kept until
// the last chunk: the connection ends with it.
void writeInChunks(QHttpServerResponder &&responder, const QByteArray &body)
{
    struct Transfer
    {
        QHttpServerResponder responder;
        QByteArray body;
        qsizetype offset = 0;
        QMetaObject::Connection drained;
    };
    auto transfer = std::make_shared<Transfer>(Transfer{std::move(responder), body});
    QTcpSocket *socket = transfer->responder.socket();
    const auto writeMore = [socket](Transfer &t) {
        while (t.offset < t.body.size() && socket->bytesToWrite() < kChunk) {
            const qsizetype size = std::min(kChunk, t.body.size() - t.offset);
            t.responder.writeBody(t.body.constData() + t.offset, size);
            t.offset += size;
        }
    };
    writeMore(*transfer);
    transfer->drained = QObject::connect(socket, &QIODevice::bytesWritten, socket, [transfer, writeMore] {
        writeMore(*transfer);
        if (transfer->offset == transfer->body.size())
            QObject::disconnect(transfer->drained); // releases the transfer and its responder
    });
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

HttpCall toCall(const QHttpServerRequest &request)
{
    const QUrl url = request.url();
    return {methodName(request.method()), url.path(QUrl::FullyEncoded).toUtf8(),
            url.query(QUrl::FullyEncoded).toUtf8(), request.headers(), request.body()};
}

} // namespace

TlsHttpServer::TlsHttpServer(Handler handler, FaultTable &faults, QObject *parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)), m_faults(faults)
{
}

bool TlsHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const HttpCall call = toCall(request);
    const std::optional<Fault> fault = m_faults.take(call.rawPath);
    const auto answer = [this, call, fault] {
        return fault && fault->replacesAnswer() ? fault->reply() : m_handler(call);
    };
    if (!fault || fault->delayMs == 0) {
        send(request, socket, answer());
        return true;
    }
    // The request object lives as long as its connection; answer later only
    // when the client is still there.
    QPointer<QTcpSocket> alive(socket);
    const QHttpServerRequest *pending = &request;
    QTimer::singleShot(fault->delayMs, this, [this, alive, pending, answer] {
        if (alive)
            send(*pending, alive, answer());
    });
    return true;
}

void TlsHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    send(request, socket, HttpReply::error(404, QStringLiteral("not found")));
}

void TlsHttpServer::send(const QHttpServerRequest &request, QTcpSocket *socket, const HttpReply &reply)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const auto status = static_cast<QHttpServerResponder::StatusCode>(reply.status);
    if (reply.status == 204 || reply.status == 304) {
        responder.write(status);
    } else if (reply.body.size() <= kChunk) {
        responder.write(reply.body, reply.contentType.constData(), status);
    } else {
        responder.writeStatusLine(status);
        responder.writeHeaders({{"Content-Type", reply.contentType},
                                {"Content-Length", QByteArray::number(reply.body.size())}});
        writeInChunks(std::move(responder), reply.body);
    }
}
