#pragma once

#include "HttpCall.h"

#include <QAbstractHttpServer>

#include <functional>

class FaultTable;

// An HTTPS server on one loopback port that hands every request, with its
// path exactly as sent, to one handler. Scripted faults are applied first.
class TlsHttpServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<HttpReply(const HttpCall &)>;

    TlsHttpServer(Handler handler, FaultTable &faults, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    static void send(const QHttpServerRequest &request, QTcpSocket *socket, const HttpReply &reply);

    Handler m_handler;
    FaultTable &m_faults;
};
