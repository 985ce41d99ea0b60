#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>
#include <utility>

// What came back from one HTTP request.
struct HttpResult
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0; // 0 when no answer arrived
    QByteArray reasonPhrase;
    QByteArray contentType;
    QByteArray body;
    QString errorText; // the transfer's description of the error (it may hold the URL)
    bool timedOut = false; // no bytes moved for the transfer timeout
    bool aborted = false;  // its owner went away (see RequestOwnerScope); nobody waits for it

    bool isSuccess2xx() const { return error == QNetworkReply::NoError && status >= 200 && status <= 299; }
    // The error as one line: the transfer's text, or the status when the transfer itself went well.
    QString describe() const;
};

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// Sends one request on a transfer thread (see performTransfer) and waits for
// the whole answer. Redirects are not followed and no cookie jar is used: only
// the headers given here go out (with Host, Accept, Accept-Encoding and, for a
// body, Content-Length). Certificates are always verified against the
// authorities the process trusts (TrustStore). No body: nothing is sent after
// the headers. A request on which no bytes move for ApiConfig's transfer
// timeout ends as timedOut; one whose owner (RequestOwnerScope) is destroyed
// ends as aborted.
QCoro::Task<HttpResult> httpExchange(QByteArray method, QUrl url, HeaderList headers,
                                     std::optional<QByteArray> body);
