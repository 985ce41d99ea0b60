#include "SmtpSession.h"

#include "CurlInit.h"

#include <QUrl>

#include <curl/curl.h>

#include <algorithm>

namespace {

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// A reply code of 400 or more: the server refused a step.
bool isRefusal(const QString &reply)
{
    return reply.size() >= 3 && reply.at(0) >= u'4' && reply.at(0) <= u'5';
}

// Failures after which the connection (or the login) cannot go on.
bool endsSession(CURLcode code)
{
    switch (code) {
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
        return true;
    default:
        return false;
    }
}

size_t readUpload(char *buffer, size_t size, size_t count, void *data)
{
    auto *upload = static_cast<SmtpSession::Upload *>(data);
    const qsizetype left = upload->bytes->size() - upload->offset;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    std::copy_n(upload->bytes->constData() + upload->offset, n, buffer);
    upload->offset += n;
    return size_t(n);
}

} // namespace

// The easy handle with what its callbacks fill in.
struct SmtpSession::Curl
{
    CURL *handle = curl_easy_init();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Replies of the server during the current message: the lines of the
    // reply being read, the last complete one and the last refusal.
    QStringList replyLines;
    QString lastReply;
    QString lastRefusal;
    const std::atomic<bool> *cancelled = nullptr;

    ~Curl() { curl_easy_cleanup(handle); }

    void startMessage()
    {
        errorBuffer[0] = '\0';
        replyLines.clear();
        lastReply.clear();
        lastRefusal.clear();
    }

    // Only what the server sends is looked at; what the client sends (which
    // holds the AUTH exchange) is dropped unread.
    static int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        if (type == CURLINFO_HEADER_IN)
            static_cast<Curl *>(self)->readReply(QString::fromUtf8(data, qsizetype(size)).trimmed());
        return 0;
    }

    // "250-..." continues a reply, "250 ..." ends it.
    void readReply(const QString &line)
    {
        if (line.isEmpty())
            return;
        replyLines.append(line);
        if (line.size() > 3 && line.at(3) == u'-')
            return;
        QString reply = replyLines.takeLast();
        for (QString &earlier : replyLines)
            reply += u' ' + earlier.mid(4);
        replyLines.clear();
        lastReply = reply;
        if (isRefusal(reply))
            lastRefusal = reply;
    }

    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Curl *>(self)->cancelled->load() ? 1 : 0;
    }

    QString describe(CURLcode code) const
    {
        if (!lastRefusal.isEmpty())
            return lastRefusal;
        const QString detail = QString::fromUtf8(errorBuffer);
        return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    }
};

SmtpSession::SmtpSession(SmtpAccount account, QByteArray trustedPem)
    : m_account(std::move(account)), m_trustedPem(std::move(trustedPem))
{
    initCurlOnce();
    m_curl = std::make_unique<Curl>();
    m_curl->cancelled = &m_cancelled;
    CURL *h = m_curl->handle;
    const QByteArray url = urlFor(m_account.host);
    const QByteArray user = m_account.user.toUtf8();
    const QByteArray password = m_account.password.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_blob trust{m_trustedPem.data(), size_t(m_trustedPem.size()), CURL_BLOB_COPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &trust);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(m_account.idleTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_account.idleTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(m_account.idleTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_curl->errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Curl::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, m_curl.get());
    // The server's replies reach onDebug; nothing is printed.
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Curl::onDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, m_curl.get());
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
}

SmtpSession::~SmtpSession() = default;

QByteArray SmtpSession::urlFor(const QString &host)
{
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    // "name:port" and "[v6]:port" carry their port; a bare name or address does not.
    const QUrl parsed = QUrl::fromUserInput(QStringLiteral("smtp://") + host);
    const bool hasPort = parsed.isValid() && parsed.port() > 0;
    url.setHost(hasPort ? parsed.host() : host);
    url.setPort(hasPort ? parsed.port() : SmtpAccount::kSubmissionPort);
    return url.toEncoded();
}

MailResult SmtpSession::failSession(QString reason)
{
    m_sessionError = reason;
    return {false, std::move(reason)};
}

MailResult SmtpSession::send(const QString &sender, const QStringList &recipients, const QByteArray &message)
{
    // An address with a line break could add an SMTP command: never sent.
    for (const QString &address : recipients) {
        if (holdsLineBreak(address))
            return {false, QStringLiteral("The address holds a line break and was refused")};
    }
    if (holdsLineBreak(sender))
        return {false, QStringLiteral("The sender address holds a line break and was refused")};
    if (!m_sessionError.isEmpty())
        return {false, m_sessionError};
    if (m_cancelled)
        return failSession(QStringLiteral("The sending was stopped"));

    CURL *h = m_curl->handle;
    const QByteArray from = '<' + sender.toUtf8() + '>';
    curl_slist *rcpt = nullptr;
    for (const QString &address : recipients)
        rcpt = curl_slist_append(rcpt, ('<' + address.toUtf8() + '>').constData());
    Upload upload{&message, 0};
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    m_curl->startMessage();
    const CURLcode code = curl_easy_perform(h);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
    curl_slist_free_all(rcpt);

    if (code == CURLE_OK)
        return {true, m_curl->lastReply};
    const QString reason = m_curl->describe(code);
    // A refusal of this message's sender, recipients or content leaves the
    // session usable; anything else (no reply at all, a refused login, TLS,
    // a server that closes with 421) ends it.
    const bool refusedMessage = !m_curl->lastRefusal.isEmpty() && !m_curl->lastRefusal.startsWith(u"421");
    if (endsSession(code) || !refusedMessage)
        return failSession(reason);
    return {false, reason};
}
