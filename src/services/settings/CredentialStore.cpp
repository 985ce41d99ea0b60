/*
 * Reads, writes and removes secrets through keychain jobs, each wrapped in a coroutine. Every
 * operation follows the same path: makeJob configures a job, runToEnd starts it and waits for its
 * finished signal, and the job's error code is then turned into a result or a
 * CredentialStoreError.
 */
#include "CredentialStore.h"

#include "services/async/DeleteLater.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>

#include <memory>

namespace {

// Jobs report completion from a queued call: delete them through the event loop.
template<typename Job>
using JobPtr = DeleteLaterPtr<Job>;

template<typename Job>
JobPtr<Job> makeJob(const QString &service, const QString &key)
{
    JobPtr<Job> job(new Job(service));
    // The pointer owns the job, and its error and text are read after it has finished. A job that
    // deleted itself would be gone by then and be deleted twice.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Never returns, so callers can go on as if the job had succeeded. The message reads like:
// Credential store: cannot read "apiToken": followed by the job's own error text.
[[noreturn]] void fail(const char *operation, const QString &key, const QKeychain::Job &job)
{
    throw CredentialStoreError(QStringLiteral("Credential store: cannot %1 \"%2\": %3")
                                   .arg(QLatin1String(operation), key, job.errorString())
                                   .toStdString());
}

// Listens before starting, so a job that finishes at once is not missed.
QCoro::Task<> runToEnd(QKeychain::Job &job)
{
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(finished);
}

} // namespace

CredentialStore::CredentialStore(QString service) : m_service(std::move(service))
{
}

// The key is taken by value because the coroutine still needs it after the await, for the error
// message.
QCoro::Task<std::optional<QString>> CredentialStore::read(QString key) const
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await runToEnd(*job);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail("read", key, *job);
    co_return job->textData();
}

QCoro::Task<void> CredentialStore::write(QString key, QString value) const
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await runToEnd(*job);
    if (job->error() != QKeychain::NoError)
        fail("store", key, *job);
}

QCoro::Task<void> CredentialStore::remove(QString key) const
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await runToEnd(*job);
    // An entry that was not there leaves the store in the wanted state, so it counts as success.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("remove", key, *job);
}
