#include "CurlTransfer.h"

#include "CurlInit.h"
#include "models/DataEnvelope.h"
#include "models/MemoryPages.h"

#include <curl/curl.h>

#include <algorithm>

namespace {

// A Content-Length beyond this reserves no more: a server's word alone never
// takes more memory than this ahead of the bytes themselves.
constexpr curl_off_t kLargestReservation = 256 * 1024 * 1024;

std::atomic<bool> s_stopAll{false};

struct Transfer
{
    CURL *handle = curl_easy_init();
    curl_slist *headers = nullptr;
    const std::atomic<bool> *cancelled = nullptr;
    HttpResult result;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }

    // The first bytes of the answer: one buffer for all of it, taking huge
    // pages as it fills (see allowHugePages).
    void reserveAnswer()
    {
        curl_off_t announced = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const auto reserved = qsizetype(std::clamp<curl_off_t>(announced, 0, kLargestReservation));
        result.body.reserve(reserved + DataEnvelope::kReadPastEnd);
        allowHugePages(result.body.data(), std::size_t(result.body.capacity()));
    }

    static size_t onBody(char *data, size_t size, size_t count, void *self)
    {
        auto *transfer = static_cast<Transfer *>(self);
        if (transfer->result.body.isEmpty())
            transfer->reserveAnswer();
        transfer->result.body.append(data, qsizetype(size * count));
        return size * count;
    }

    // Keeps the reason phrase of the last status line (an interim "100
    // Continue" is followed by the real one).
    static size_t onHeader(char *data, size_t size, size_t count, void *self)
    {
        const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
        if (line.startsWith("HTTP/")) {
            const QList<QByteArray> parts = line.split(' ');
            static_cast<Transfer *>(self)->result.reasonPhrase =
                parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
        }
        return size * count;
    }

    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer *>(self)->cancelled->load() || s_stopAll.load() ? 1 : 0;
    }
};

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
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body->constData());
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    if (request.method != (request.body ? "POST" : "GET"))
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.constData());
}

curl_slist *headerList(const TransferRequest &request)
{
    // A header given with an empty value removes the one libcurl would add:
    // no "Expect: 100-continue" round trip, and no form Content-Type on a body.
    curl_slist *list = curl_slist_append(nullptr, "Expect:");
    bool hasContentType = false;
    for (const auto &[name, value] : request.headers) {
        hasContentType |= name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        list = curl_slist_append(list, QByteArray(name + ": " + value).constData());
    }
    if (request.body && !hasContentType)
        list = curl_slist_append(list, "Content-Type:");
    return list;
}

} // namespace

void stopAllTransfers()
{
    s_stopAll.store(true);
}

HttpResult performTransfer(const TransferRequest &request)
{
    initCurlOnce();
    Transfer transfer;
    transfer.cancelled = request.cancelled.get();
    CURL *h = transfer.handle;
    curl_easy_setopt(h, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_PROXY, ""); // never a proxy from the environment
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_blob trust{const_cast<char *>(request.trustedPem.constData()), size_t(request.trustedPem.size()),
                    CURL_BLOB_COPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &trust);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(request.timeoutSeconds));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(request.timeoutSeconds));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    setMethodAndBody(h, request);
    transfer.headers = headerList(request);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, transfer.headers);

    const CURLcode code = curl_easy_perform(h);
    HttpResult &result = transfer.result;
    result.error = networkError(code);
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    const char *contentType = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        result.contentType = contentType;
    if (code != CURLE_OK) {
        const QString detail = QString::fromUtf8(transfer.errorBuffer);
        result.errorText = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    }
    return std::move(result);
}
