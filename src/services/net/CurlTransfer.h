#pragma once

#include "HttpExchange.h"

#include <QPromise>
#include <QSslCertificate>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>

class CurlTrust;

using TransferClock = std::chrono::steady_clock;

// One HTTP request as libcurl sends it, with everything it needs copied in so
// that it can run on the transfer thread.
struct TransferRequest
{
    QByteArray method;
    QByteArray url; // encoded as it goes on the wire; sent as it is, dot segments included
    HeaderList headers;
    std::optional<QByteArray> body;
    // The only authorities the server's certificate may chain to (TrustStore::trustedCertificates()).
    QList<QSslCertificate> authorities;
    TransferClock::time_point deadline; // the whole answer is in by then, or the request fails
    int timeoutSeconds = 0;             // the setting the deadline came from, for the error text
    std::shared_ptr<const std::atomic<bool>> cancelled; // set from any thread (then wakeTransfers())

    // A request that changes nothing and may be sent again when its connection
    // died unanswered: a GET without a body. A GET with a body may be a change.
    bool isReplayable() const { return method == "GET" && !body; }
};

// One request as a libcurl easy handle, and its answer as it arrives. Every
// call comes from the transfer thread. Redirects are not followed, no proxy
// or cookie engine is used, the path is never normalised, and the server's
// certificate and name are always verified.
class CurlTransfer
{
public:
    CurlTransfer(TransferRequest request, QPromise<HttpResult> promise);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    CURL *handle() const { return m_handle; }
    TransferClock::time_point deadline() const { return m_request.deadline; }
    const QList<QSslCertificate> &authorities() const { return m_request.authorities; }
    bool isCancelled() const { return m_request.cancelled->load(); }

    // What depends on the connections it joins: their trust and TLS sessions,
    // and the time left until its deadline.
    void prepare(const CurlTrust &trust, CURLSH *sessions);

    // True when it ended without sending anything because the kept
    // connection it was given is closing: it starts again on a new one.
    bool startsAfresh() const { return m_foundConnectionClosing; }
    // Sets it up to be added again, on a new connection.
    void restartOnNewConnection();

    // Hands the result to whoever awaits it: libcurl's end, the deadline
    // passed, or the owner gone.
    void finish(CURLcode code);
    void finishTimedOut();
    void finishAborted();

private:
    void setFixedOptions();
    void deliver();
    // True when the request may have reached the server without an answer
    // saying what became of it.
    bool mayHaveArrived() const { return m_attempts > 0 && !m_request.isReplayable(); }

    static size_t onBody(char *data, size_t size, size_t count, void *self);
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static int beforeSending(void *self, char *, char *, int remotePort, int localPort);
    void reserveAnswer();

    TransferRequest m_request;
    QPromise<HttpResult> m_promise;
    CURL *m_handle;
    curl_slist *m_headers = nullptr;
    HttpResult m_result;
    int m_attempts = 0;                    // times the request went out, on one connection or another
    bool m_refusedResend = false;          // libcurl wanted to send it once more than allowed
    bool m_foundConnectionClosing = false; // the kept connection it was given had begun to close
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};
