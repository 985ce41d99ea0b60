/*
 * Accepts requests from other threads and runs them on one thread that owns the libcurl handles.
 * start puts a request in m_queued and wakes the thread; run moves it to m_waiting, then to
 * m_running once it is in the multi handle. It ends when it completes, is cancelled, passes its
 * deadline or the engine stops. m_mutex guards the queue, the stop flag and m_wakeable; the lists,
 * the trust and the connections belong to the thread and need no lock. The engine is made on first
 * use and, once stopped, takes no more requests.
 */
#include "TransferEngine.h"

#include "CurlLibrary.h"
#include "CurlTrust.h"

#include <QCoreApplication>

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr long kConnectionsPerHost = 6; // as browsers keep them
constexpr long kKeptConnections = 24;
// The longest the thread sleeps with nothing to do; it wakes at once for work.
constexpr int kLongestWaitMs = 3600 * 1000;

struct Queued
{
    TransferRequest request;
    QPromise<HttpResult> promise;
};

QFuture<HttpResult> finishedAtOnce(HttpResult result)
{
    QPromise<HttpResult> promise;
    promise.start();
    promise.addResult(std::move(result));
    promise.finish();
    return promise.future();
}

QFuture<HttpResult> abortedAtOnce()
{
    HttpResult result;
    result.error = QNetworkReply::OperationCanceledError;
    result.aborted = true;
    result.errorText = QStringLiteral("The request was stopped");
    return finishedAtOnce(std::move(result));
}

// No transfer can start (libcurl is missing): every request fails with the reason.
QFuture<HttpResult> failedAtOnce(const QString &reason)
{
    HttpResult result;
    result.error = QNetworkReply::UnknownNetworkError;
    result.errorText = reason;
    return finishedAtOnce(std::move(result));
}

int millisecondsUntil(TransferClock::time_point when)
{
    // The cast drops fractions, so 2.9 ms left gives 2, and a deadline already past gives 0, which
    // makes the poll return at once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - TransferClock::now()).count();
    return int(std::clamp<long long>(left, 0, kLongestWaitMs));
}

class TransferEngine
{
public:
    TransferEngine() : m_thread([this] { run(); }) {}

    QFuture<HttpResult> start(TransferRequest request);
    void wake();
    void stop();
    void setIdleLifetime(std::chrono::milliseconds lifetime) { m_idleLifetimeMs = lifetime.count(); }

private:
    void run();
    bool takeQueued();
    bool startWaiting();
    void endCancelledAndLate();
    void collectFinished();
    void noteEnded();
    void closeConnectionsWhenIdle();
    int waitMilliseconds() const;
    void abortEverything();
    std::unique_ptr<CurlTransfer> takeRunning(CURL *handle);
    void replaceConnections();
    void replaceTrust(const QList<QSslCertificate> &authorities);

    // Shared with the threads that start and cancel requests.
    std::mutex m_mutex;
    std::vector<Queued> m_queued;
    bool m_stopping = false;
    // Same handle as m_multi, published under the mutex for start, wake and stop; null until run
    // has made the first one, and again before the last is freed.
    CURLM *m_wakeable = nullptr; // the multi handle the thread waits on
    std::atomic<long long> m_idleLifetimeMs{60 * 1000};

    // The transfer thread's own.
    std::unique_ptr<CurlTrust> m_trust;
    CURLSH *m_sessions = nullptr; // TLS sessions, made under m_trust
    CURLM *m_multi = nullptr;     // the connections, made under m_trust
    // Set when a transfer joins the multi handle and cleared with a new handle, so an idle thread
    // replaces it once and not on every turn.
    bool m_connectionsMayBeOpen = false;
    TransferClock::time_point m_idleSince;
    std::deque<std::unique_ptr<CurlTransfer>> m_waiting;
    std::vector<std::unique_ptr<CurlTransfer>> m_running;

    std::thread m_thread; // last: starts once everything above is in place
};

QFuture<HttpResult> TransferEngine::start(TransferRequest request)
{
    QPromise<HttpResult> promise;
    QFuture<HttpResult> future = promise.future();
    // The stop check and the push share one lock: a request either gets in before the stop and is
    // ended by abortEverything, or is refused here. While m_wakeable is still null no wake-up is
    // needed, since run takes the queue before its first sleep.
    const std::lock_guard lock(m_mutex);
    if (m_stopping)
        return abortedAtOnce();
    m_queued.push_back({std::move(request), std::move(promise)});
    if (m_wakeable)
        curl().multi_wakeup(m_wakeable);
    return future;
}

void TransferEngine::wake()
{
    const std::lock_guard lock(m_mutex);
    if (m_wakeable)
        curl().multi_wakeup(m_wakeable);
}

void TransferEngine::stop()
{
    {
        // The lock must be released before the join, because the thread needs it to see
        // m_stopping. The id check below keeps the thread from joining itself, and joinable lets a
        // later call skip the join.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_wakeable)
            curl().multi_wakeup(m_wakeable);
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void TransferEngine::run()
{
    replaceConnections();
    while (takeQueued()) {
        startWaiting();
        int running = 0;
        curl().multi_perform(m_multi, &running);
        // Finished transfers are collected before deadlines are checked, so an answer that
        // completed in this turn counts even if its deadline has just passed.
        collectFinished();
        endCancelledAndLate();
        if (startWaiting())
            continue; // started again on a new connection, or after the old trust's requests ended
        closeConnectionsWhenIdle();
        curl().multi_poll(m_multi, nullptr, 0, waitMilliseconds(), nullptr);
    }
    abortEverything();
    {
        // Cleared before the cleanup, so that start and wake cannot touch a freed handle.
        const std::lock_guard lock(m_mutex);
        m_wakeable = nullptr;
    }
    curl().multi_cleanup(m_multi);
    curl().share_cleanup(m_sessions);
}

// Moves the new requests to the waiting line; false once the engine stops.
bool TransferEngine::takeQueued()
{
    std::vector<Queued> queued;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        queued.swap(m_queued);
    }
    for (Queued &next : queued)
        m_waiting.push_back(std::make_unique<CurlTransfer>(std::move(next.request), std::move(next.promise)));
    return true;
}

// Requests start in the order they came. One made under another trust waits
// until the running ones have ended, then starts on fresh connections.
// True when one started.
bool TransferEngine::startWaiting()
{
    bool started = false;
    while (!m_waiting.empty()) {
        CurlTransfer &next = *m_waiting.front();
        // The line is strictly first come, first served: if A runs under the old trust and B, made
        // under a new one, is at the front, a C that matches the old trust waits behind B too.
        // Otherwise a steady flow of old-trust requests could hold B back.
        if (!m_trust || !m_trust->isMadeFrom(next.authorities())) {
            if (!m_running.empty())
                return started;
            replaceTrust(next.authorities());
        }
        next.prepare(*m_trust, m_sessions);
        curl().multi_add_handle(m_multi, next.handle());
        m_connectionsMayBeOpen = true;
        m_running.push_back(std::move(m_waiting.front()));
        m_waiting.pop_front();
        started = true;
    }
    return started;
}

void TransferEngine::endCancelledAndLate()
{
    const auto now = TransferClock::now();
    const auto ended = [now](const std::unique_ptr<CurlTransfer> &transfer) {
        return transfer->isCancelled() || transfer->deadline() <= now;
    };
    const auto finish = [](CurlTransfer &transfer) {
        // A request both cancelled and late ends as aborted, not as timed out.
        if (transfer.isCancelled())
            transfer.finishAborted();
        else
            transfer.finishTimedOut();
    };
    for (auto it = m_running.begin(); it != m_running.end();) {
        if (!ended(*it)) {
            ++it;
            continue;
        }
        // The handle must leave the multi handle before erase destroys its transfer; transfers in
        // m_waiting are not in it.
        curl().multi_remove_handle(m_multi, (*it)->handle());
        finish(**it);
        it = m_running.erase(it);
        noteEnded();
    }
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (ended(*it)) {
            finish(**it);
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
}

void TransferEngine::collectFinished()
{
    int left = 0;
    while (CURLMsg *message = curl().multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Copied out first, because removing the handle invalidates the message.
        CURL *handle = message->easy_handle;
        const CURLcode code = message->data.result;
        curl().multi_remove_handle(m_multi, handle);
        std::unique_ptr<CurlTransfer> transfer = takeRunning(handle);
        if (!transfer)
            continue;
        if (transfer->startsAfresh()) {
            transfer->restartOnNewConnection();
            // To the front, so it starts again ahead of newer requests; the second startWaiting in
            // run can pick it up in the same turn.
            m_waiting.push_front(std::move(transfer));
        } else {
            transfer->finish(code);
        }
    }
}

std::unique_ptr<CurlTransfer> TransferEngine::takeRunning(CURL *handle)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [handle](const auto &transfer) { return transfer->handle() == handle; });
    if (it == m_running.end())
        return nullptr;
    std::unique_ptr<CurlTransfer> transfer = std::move(*it);
    m_running.erase(it);
    noteEnded();
    return transfer;
}

void TransferEngine::noteEnded()
{
    if (m_running.empty())
        m_idleSince = TransferClock::now();
}

// Connections nobody used for the idle lifetime close with their multi handle.
void TransferEngine::closeConnectionsWhenIdle()
{
    if (!m_connectionsMayBeOpen || !m_running.empty() || !m_waiting.empty())
        return;
    // Only the connections go: m_sessions is kept, so a later connection can still resume a TLS
    // session.
    if (TransferClock::now() - m_idleSince >= std::chrono::milliseconds(m_idleLifetimeMs.load()))
        replaceConnections();
}

int TransferEngine::waitMilliseconds() const
{
    TransferClock::time_point next = TransferClock::now() + std::chrono::milliseconds(kLongestWaitMs);
    for (const auto &transfer : m_running)
        next = std::min(next, transfer->deadline());
    for (const auto &transfer : m_waiting)
        next = std::min(next, transfer->deadline());
    // With nothing to run, the end of the idle lifetime is the next event: 20 s after the last
    // transfer, with a lifetime of 60 s, the wait is 40,000 ms. With no connections open it is the
    // full hour.
    if (m_connectionsMayBeOpen && m_running.empty() && m_waiting.empty())
        next = std::min(next, m_idleSince + std::chrono::milliseconds(m_idleLifetimeMs.load()));
    return millisecondsUntil(next);
}

void TransferEngine::abortEverything()
{
    {
        // m_stopping is already set, so nothing can join the queue after this, and every accepted
        // request gets an end.
        const std::lock_guard lock(m_mutex);
        for (Queued &next : m_queued)
            m_waiting.push_back(std::make_unique<CurlTransfer>(std::move(next.request), std::move(next.promise)));
        m_queued.clear();
    }
    for (auto &transfer : m_running) {
        curl().multi_remove_handle(m_multi, transfer->handle());
        transfer->finishAborted();
    }
    for (auto &transfer : m_waiting)
        transfer->finishAborted();
    m_running.clear();
    m_waiting.clear();
}

// A new multi handle: the old one's connections close with it.
void TransferEngine::replaceConnections()
{
    // Callers make sure that m_running is empty, as running transfers are attached to the old
    // handle.
    CURLM *multi = curl().multi_init();
    curl().multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    curl().multi_setopt(multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
    CURLM *old = m_multi;
    {
        // The new handle is published before the old one is freed, so no other thread can wake a
        // freed one.
        const std::lock_guard lock(m_mutex);
        m_wakeable = m_multi = multi;
        // A wake-up sent to the old handle would be lost: look at everything once more.
        curl().multi_wakeup(multi);
    }
    if (old)
        curl().multi_cleanup(old);
    m_connectionsMayBeOpen = false;
}

// The new trust's store, and connections and TLS sessions made under it alone.
void TransferEngine::replaceTrust(const QList<QSslCertificate> &authorities)
{
    // The old connections close before the sessions and the certificate store they were made under
    // are let go.
    replaceConnections();
    if (m_sessions)
        curl().share_cleanup(m_sessions);
    m_sessions = curl().share_init();
    curl().share_setopt(m_sessions, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    m_trust = std::make_unique<CurlTrust>(authorities);
}

std::atomic<TransferEngine *> s_engine{nullptr};
std::atomic<bool> s_stopped{false};

// The engine, started with the first transfer; none when libcurl cannot be used.
TransferEngine *engine()
{
    static std::once_flag made;
    // Runs once even if libcurl cannot be loaded: s_engine then stays null, and startTransfer asks
    // loadCurl again for the reason.
    std::call_once(made, [] {
        if (loadCurl())
            return;
        s_engine = new TransferEngine; // kept to the end; its thread ends at exit (stopAllTransfers)
        if (QCoreApplication::instance())
            qAddPostRoutine(stopAllTransfers);
    });
    return s_engine.load();
}

} // namespace

QFuture<HttpResult> startTransfer(TransferRequest request)
{
    if (s_stopped.load())
        return abortedAtOnce();
    if (TransferEngine *running = engine())
        return running->start(std::move(request));
    return failedAtOnce(loadCurl().value_or(QString()));
}

void wakeTransfers()
{
    // Reads s_engine directly: without an engine there is nothing to wake, and none is made for
    // it.
    if (TransferEngine *running = s_engine.load())
        running->wake();
}

void stopAllTransfers()
{
    s_stopped.store(true);
    if (TransferEngine *running = s_engine.load())
        running->stop();
}

void setIdleConnectionLifetime(std::chrono::milliseconds lifetime)
{
    if (TransferEngine *running = engine())
        running->setIdleLifetime(lifetime);
}
