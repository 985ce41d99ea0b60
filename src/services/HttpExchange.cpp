#include "HttpExchange.h"

#include "ApiConfig.h"
#include "DeleteLater.h"
#include "RequestOwner.h"
#include "models/DataEnvelope.h"
#include "models/MemoryPages.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <coroutine>
#include <memory>

namespace {

// A Content-Length beyond this reserves no more: a server's word alone never
// takes more memory than this ahead of the bytes themselves.
constexpr qint64 kLargestReservation = 256 * 1024 * 1024;
constexpr qint64 kReadAhead = 4 * 1024 * 1024;

QPointer<QNetworkAccessManager> &sharedManager()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// One manager for the whole program. It goes while the application object
// still exists: its connection thread closes TLS sockets on the way out, and
// those need the application.
QNetworkAccessManager &network()
{
    QPointer<QNetworkAccessManager> &manager = sharedManager();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        qAddPostRoutine([] { delete sharedManager().data(); });
    }
    return *manager;
}

// Waits for the reply to finish and resumes inside its owner's scope, so a
// request that the resumed code starts belongs to the same owner.
struct Finished
{
    QNetworkReply *reply;
    QPointer<QObject> owner;

    bool await_ready() const { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [waiting, owner = owner] {
                const RequestOwnerScope scope(owner);
                waiting.resume();
            },
            Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

} // namespace

QString HttpResult::describe() const
{
    if (timedOut)
        return QStringLiteral("No answer within %1 s").arg(ApiConfig::current().requestTimeoutSeconds);
    if (error != QNetworkReply::NoError)
        return errorText;
    return QStringLiteral("Unexpected HTTP status %1 %2").arg(status).arg(QString::fromLatin1(reasonPhrase));
}

QCoro::Task<HttpResult> httpExchange(QByteArray method, QUrl url, HeaderList headers,
                                     std::optional<QByteArray> body)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(ApiConfig::current().requestTimeoutSeconds * 1000);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        body ? network().sendCustomRequest(request, method, *body) : network().sendCustomRequest(request, method));

    // The owner's end aborts the request from the event loop, never from
    // inside the owner's destructor.
    const QPointer<QObject> owner = RequestOwnerScope::current();
    auto abandoned = std::make_shared<bool>(false);
    if (owner) {
        QObject::connect(
            owner, &QObject::destroyed, reply.get(),
            [reply = reply.get(), abandoned] {
                *abandoned = true;
                reply->abort();
            },
            Qt::QueuedConnection);
    }
    // The answer is taken as it arrives, into one buffer sized from its
    // Content-Length: the reply never holds a second whole copy of a large answer.
    // Qt keeps at most this much of the answer waiting for us, so a large
    // answer moves straight into our buffer instead of piling up in Qt's.
    reply->setReadBufferSize(kReadAhead);
    auto answer = std::make_shared<QByteArray>();
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [reply = reply.get(), answer] {
        if (answer->isEmpty()) {
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            // Room for the JSON reader to look past the end, so it reads the
            // answer where it is; huge pages as it fills (see allowHugePages).
            const auto reserved = qsizetype(std::clamp<qint64>(announced, 0, kLargestReservation));
            answer->reserve(reserved + DataEnvelope::kReadPastEnd);
            allowHugePages(answer->data(), std::size_t(answer->capacity()));
        }
        // Read straight into the buffer: no chunk of its own to allocate and copy.
        const qsizetype held = answer->size();
        answer->resize(held + qsizetype(reply->bytesAvailable()));
        const qint64 read = reply->read(answer->data() + held, answer->size() - held);
        answer->resize(held + qsizetype(std::max<qint64>(read, 0)));
    });

    // Named first: g++ 12 destroys an aggregate's members twice inside co_await
    // (tests/toolchain/coawait_aggregates.cpp).
    Finished finished{reply.get(), owner};
    co_await finished;

    HttpResult result;
    result.error = reply->error();
    result.aborted = *abandoned;
    result.timedOut = !result.aborted && result.error == QNetworkReply::OperationCanceledError;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    result.contentType = reply->rawHeader("Content-Type");
    if (reply->isOpen()) // an aborted reply has nothing to read
        answer->append(reply->readAll());
    result.body = std::move(*answer);
    result.errorText = reply->errorString();
    co_return result;
}
