#include "CurlTransfer.h"

#include "CurlLibrary.h"
#include "CurlSockets.h"
#include "CurlTrust.h"
#include "models/decode/DataEnvelope.h"
#include "models/storage/MemoryPages.h"

#include <algorithm>

namespace {

// A Content-Length beyond this reserves no more: a server's word alone never
// takes more memory than this ahead of the bytes themselves.
constexpr curl_off_t kLargestReservation = 256 * 1024 * 1024;

// A connection unused for this long is not used again (libcurl closes it).
constexpr long kIdleConnectionSeconds = 60;

// The closest of Qt's network errors, so callers read one kind of result.
QNetworkReply::NetworkError networkError(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return QNetworkReply::NoError;
    case CURLE_COULDNT_CONNECT:
        return QNetworkReply::ConnectionRefusedError;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QNetworkReply::HostNotFoundError;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
        return QNetworkReply::OperationCanceledError;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QNetworkReply::SslHandshakeFailedError;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return QNetworkReply::RemoteHostClosedError;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QNetworkReply::ProtocolUnknownError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

void setMethodAndBody(CURL *h, const TransferRequest &request)
{
    if (request.body) {
        curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body->size()));
        curl().easy_setopt(h, CURLOPT_POSTFIELDS, request.body->constData());
    } else {
        curl().easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    if (request.method != (request.body ? "POST" : "GET"))
        curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.constData());
}

curl_slist *headerList(const TransferRequest &request)
{
    // A header given with an empty value removes the one libcurl would add:
    // no "Expect: 100-continue" round trip, and no form Content-Type on a body.
    curl_slist *list = curl().slist_append(nullptr, "Expect:");
    bool hasContentType = false;
    for (const auto &[name, value] : request.headers) {
        hasContentType |= name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        list = curl().slist_append(list, QByteArray(name + ": " + value).constData());
    }
    if (request.body && !hasContentType)
        list = curl().slist_append(list, "Content-Type:");
    return list;
}

} // namespace

CurlTransfer::CurlTransfer(TransferRequest request, QPromise<HttpResult> promise)
    : m_request(std::move(request)), m_promise(std::move(promise)), m_handle(curl().easy_init())
{
    m_promise.start();
    setFixedOptions();
}

CurlTransfer::~CurlTransfer()
{
    curl().easy_cleanup(m_handle);
    curl().slist_free_all(m_headers);
}

void CurlTransfer::setFixedOptions()
{
    CURL *h = m_handle;
    curl().easy_setopt(h, CURLOPT_URL, m_request.url.constData());
    curl().easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easy_setopt(h, CURLOPT_PROXY, ""); // never a proxy from the environment
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(h, CURLOPT_MAXAGE_CONN, kIdleConnectionSeconds);
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl().easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl().easy_setopt(h, CURLOPT_PREREQFUNCTION, &CurlTransfer::beforeSending);
    curl().easy_setopt(h, CURLOPT_PREREQDATA, this);
    CurlSockets::registerWith(h);
    setMethodAndBody(h, m_request);
    m_headers = headerList(m_request);
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, m_headers);
}

void CurlTransfer::prepare(const CurlTrust &trust, CURLSH *sessions)
{
    trust.applyTo(m_handle);
    curl().easy_setopt(m_handle, CURLOPT_SHARE, sessions);
    // From the start of the request to its last byte, whatever it waited for.
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(m_request.deadline - TransferClock::now());
    curl().easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, long(std::max<milliseconds::rep>(left.count(), 1)));
}

void CurlTransfer::restartOnNewConnection()
{
    m_foundConnectionClosing = false;
    curl().easy_setopt(m_handle, CURLOPT_FRESH_CONNECT, 1L);
}

// Called each time the request is about to go out. A kept connection the
// server has begun to close takes nothing: the request starts again on a new
// one. libcurl sends it again itself, on a new connection, when a kept
// connection died before any answer: a request that changes nothing goes
// once more, a change never does (the first one may have arrived and been
// applied).
int CurlTransfer::beforeSending(void *self, char *, char *, int remotePort, int localPort)
{
    auto *transfer = static_cast<CurlTransfer *>(self);
    if (CurlSockets::beforeRequest(localPort, remotePort) == CurlSockets::Connection::Closing) {
        transfer->m_foundConnectionClosing = true;
        return CURL_PREREQFUNC_ABORT;
    }
    const int allowed = transfer->m_request.isReplayable() ? 2 : 1;
    if (++transfer->m_attempts > allowed) {
        transfer->m_refusedResend = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// The first bytes of the answer: one buffer for all of it, taking huge pages
// as it fills (see allowHugePages).
void CurlTransfer::reserveAnswer()
{
    curl_off_t announced = -1;
    curl().easy_getinfo(m_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const auto reserved = qsizetype(std::clamp<curl_off_t>(announced, 0, kLargestReservation));
    m_result.body.reserve(reserved + DataEnvelope::kReadPastEnd);
    allowHugePages(m_result.body.data(), std::size_t(m_result.body.capacity()));
}

size_t CurlTransfer::onBody(char *data, size_t size, size_t count, void *self)
{
    auto *transfer = static_cast<CurlTransfer *>(self);
    if (transfer->m_result.body.isEmpty())
        transfer->reserveAnswer();
    transfer->m_result.body.append(data, qsizetype(size * count));
    return size * count;
}

// Keeps the reason phrase of the last status line (an interim "100
// Continue" is followed by the real one).
size_t CurlTransfer::onHeader(char *data, size_t size, size_t count, void *self)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        static_cast<CurlTransfer *>(self)->m_result.reasonPhrase =
            parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
    }
    return size * count;
}

void CurlTransfer::finish(CURLcode code)
{
    HttpResult &result = m_result;
    result.error = networkError(code);
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    long status = 0;
    curl().easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    const char *contentType = nullptr;
    if (curl().easy_getinfo(m_handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        result.contentType = contentType;
    if (m_refusedResend) {
        result.error = QNetworkReply::RemoteHostClosedError;
        result.errorText = QStringLiteral("The connection closed before an answer came");
    } else if (code != CURLE_OK) {
        const QString detail = QString::fromUtf8(m_errorBuffer);
        result.errorText = detail.isEmpty() ? QString::fromUtf8(curl().easy_strerror(code)) : detail;
    }
    deliver();
}

void CurlTransfer::finishTimedOut()
{
    m_result = {};
    m_result.error = QNetworkReply::OperationCanceledError;
    m_result.timedOut = true;
    m_result.errorText = QStringLiteral("No answer within %1 s").arg(m_request.timeoutSeconds);
    deliver();
}

void CurlTransfer::finishAborted()
{
    m_result = {};
    m_result.error = QNetworkReply::OperationCanceledError;
    m_result.aborted = true;
    m_result.errorText = QStringLiteral("The request was stopped");
    deliver();
}

void CurlTransfer::deliver()
{
    m_result.outcomeUnknown = m_result.error != QNetworkReply::NoError && mayHaveArrived();
    m_promise.addResult(std::move(m_result));
    m_promise.finish();
}
