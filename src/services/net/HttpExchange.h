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
    bool timedOut = false; // the whole answer was not in within the request timeout
    bool aborted = false;  // its owner went away (see RequestOwnerScope); nobody waits for it
    // The request may have changed something on the server, and nothing says
    // whether it did: a request other than a GET without a body that went out
    // and then failed (no answer within the timeout, the connection dropped
    // after sending, its owner gone). Such a request is never sent twice; the
    // change may or may not have been applied. Never set on a success or on a
    // failure before sending (refused connection, certificate refused).
    bool outcomeUnknown = false;

    bool isSuccess2xx() const { return error == QNetworkReply::NoError && status >= 200 && status <= 299; }
    // The error as one line: the transfer's text, or the status when the transfer itself went well.
    QString describe() const;
};

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// Sends one request on the transfer thread (see TransferEngine.h) and waits
// for the whole answer. Redirects are not followed and no cookie jar is used:
// only the headers given here go out (with Host, Accept, Accept-Encoding and,
// for a body, Content-Length), and the URL's path goes as it is, dot segments
// included. Certificates and host names are always verified against the
// authorities the process trusts (TrustStore). No body: nothing is sent after
// the headers. Connections are kept and reused; when a kept connection turns
// out closed before any answer, a GET without a body is sent once more on a
// new one, anything else never (see HttpResult::outcomeUnknown). A request
// whose whole answer is not in within ApiConfig's request timeout, counted
// from this call, ends as timedOut; one whose owner (RequestOwnerScope) is
// destroyed ends as aborted.
QCoro::Task<HttpResult> httpExchange(QByteArray method, QUrl url, HeaderList headers,
                                     std::optional<QByteArray> body);
// The same for a URL already encoded as it goes on the wire: its bytes are
// sent unchanged ("%2E" stays "%2E", which a QUrl would write as ".").
QCoro::Task<HttpResult> httpExchange(QByteArray method, QByteArray encodedUrl, HeaderList headers,
                                     std::optional<QByteArray> body);

// Requests of this process whose answer has not yet been handed to their
// caller. The caller resumes right after the count falls, so when it is 0
// between two events every answer has been taken in.
int httpExchangesWaiting();
