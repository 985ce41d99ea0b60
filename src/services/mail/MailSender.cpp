/*
 * Runs one SMTP session on a pool of a single thread. Each call queues a job that shares ownership
 * of the Worker, so jobs run in the order they were queued and the session and the builder need no
 * lock. close() queues the end of the session behind the messages before it.
 */
#include "MailSender.h"

#include "MimeBuilder.h"
#include "services/net/TrustStore.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <optional>

// Lives on the worker thread while it sends.
struct MailSender::Worker
{
    QList<MailAttachment> attachments;
    std::unique_ptr<SmtpSession> session;
    std::optional<MimeBuilder> builder;
    QString attachmentError;

    MailResult send(const MailMessage &message)
    {
        if (!session)
            return {false, QStringLiteral("The connection is closed"), false, {}};
        if (!builder && attachmentError.isEmpty()) {
            try {
                builder.emplace(attachments);
            } catch (const MailBuildError &error) {
                // Remembered, so every later message fails with the same text and the files are
                // not read again.
                attachmentError = QString::fromStdString(error.what());
            }
        }
        if (!attachmentError.isEmpty())
            return {false, attachmentError, false, {}};
        return session->send(message.sender, message.recipients, builder->build(message));
    }
};

MailSender::MailSender(SmtpAccount account, QList<MailAttachment> attachments)
    : m_worker(std::make_shared<Worker>())
{
    m_pool.setMaxThreadCount(1);
    m_worker->attachments = std::move(attachments);
    m_worker->session = std::make_unique<SmtpSession>(std::move(account), TrustStore::trustedOrSystem());
}

MailSender::~MailSender()
{
    // After close() the worker may already have reset the session, so it must not be touched from
    // here.
    if (!m_closing)
        m_worker->session->cancel();
    m_pool.waitForDone();
}

QCoro::Task<MailResult> MailSender::send(MailMessage message)
{
    QFuture<MailResult> sending = QtConcurrent::run(&m_pool, [worker = m_worker, message = std::move(message)] {
        return worker->send(message);
    });
    co_return co_await sending;
}

QCoro::Task<void> MailSender::close()
{
    m_closing = true;
    // Destroying the session says QUIT, which may block, so it happens on the worker.
    QFuture<void> closing = QtConcurrent::run(&m_pool, [worker = m_worker] { worker->session.reset(); });
    co_await closing;
}
