#pragma once

#include "MailMessage.h"
#include "SmtpSession.h"

#include <QThreadPool>

#include <QCoro/QCoroTask>

#include <memory>

// Sends the messages of one sending over one SMTP connection, on a worker
// thread of its own: the window is never blocked by the exchange. Messages go
// out one after another in the order they are handed over. The attachments
// are read once, by the first message, and go with every message.
//
// Made on the UI thread; the trust is taken from the process's TLS trust
// (TrustStore) at that moment.
class MailSender
{
public:
    MailSender(SmtpAccount account, QList<MailAttachment> attachments);
    // Stops a running exchange at its next step and waits for the worker.
    ~MailSender();
    MailSender(const MailSender &) = delete;
    MailSender &operator=(const MailSender &) = delete;

    // Builds and sends one message. Never throws: a failure is a result.
    QCoro::Task<MailResult> send(MailMessage message);
    // Says goodbye to the server and closes the connection.
    QCoro::Task<void> close();

private:
    struct Worker;
    QThreadPool m_pool;
    std::shared_ptr<Worker> m_worker;
    bool m_closing = false;
};
