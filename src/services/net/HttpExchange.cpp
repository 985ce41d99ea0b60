#include "HttpExchange.h"

#include "ApiConfig.h"
#include "services/async/DeleteLater.h"
#include "RequestOwner.h"
#include "TransferEngine.h"
#include "TrustStore.h"

#include <QFutureWatcher>
#include <QPointer>

#include <atomic>
#include <coroutine>
#include <memory>

namespace {

// Waits for the transfer and resumes inside its owner's scope, so a request
// that the resumed code starts belongs to the same owner.
struct Transferred
{
    QFutureWatcher<HttpResult> *watcher;
    QFuture<HttpResult> future;
    QPointer<QObject> owner;

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        QObject::connect(
            watcher, &QFutureWatcherBase::finished, watcher,
            [waiting, owner = owner] {
                const RequestOwnerScope scope(owner);
                waiting.resume();
            },
            Qt::SingleShotConnection);
        watcher->setFuture(future); // after connecting: an early end is still heard
    }
    // Moved out: a copy would share the body with the future's store, and
    // the first change to the body would then copy the whole answer.
    HttpResult await_resume() { return future.takeResult(); }
};

std::atomic<int> s_waiting{0};

// Counts one request from its start until its answer is handed over.
struct WaitingExchange
{
    WaitingExchange() { ++s_waiting; }
    ~WaitingExchange() { --s_waiting; }
    WaitingExchange(const WaitingExchange &) = delete;
    WaitingExchange &operator=(const WaitingExchange &) = delete;
};

} // namespace

int httpExchangesWaiting()
{
    return s_waiting.load();
}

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
    return httpExchange(std::move(method), url.toEncoded(), std::move(headers), std::move(body));
}

QCoro::Task<HttpResult> httpExchange(QByteArray method, QByteArray encodedUrl, HeaderList headers,
                                     std::optional<QByteArray> body)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    TransferRequest request;
    request.method = std::move(method);
    request.url = std::move(encodedUrl);
    request.headers = std::move(headers);
    request.body = std::move(body);
    request.authorities = TrustStore::trustedCertificates();
    request.timeoutSeconds = ApiConfig::current().requestTimeoutSeconds;
    request.deadline = TransferClock::now() + std::chrono::seconds(request.timeoutSeconds);
    request.cancelled = cancelled;

    // The owner's end stops the transfer at once.
    const QPointer<QObject> owner = RequestOwnerScope::current();
    // Deleted through the event loop: the coroutine resumes from its signal.
    DeleteLaterPtr<QFutureWatcher<HttpResult>> watcher(new QFutureWatcher<HttpResult>);
    if (owner)
        QObject::connect(owner, &QObject::destroyed, watcher.get(), [cancelled] {
            cancelled->store(true);
            wakeTransfers();
        });

    const WaitingExchange waiting;
    QFuture<HttpResult> running = startTransfer(std::move(request));
    // Named first: g++ 12 destroys an aggregate's members twice inside co_await
    // (tests/toolchain/coawait_aggregates.cpp).
    Transferred transferred{watcher.get(), running, owner};
    HttpResult result = co_await transferred;
    result.aborted = cancelled->load();
    if (result.aborted)
        result.timedOut = false;
    co_return result;
}
