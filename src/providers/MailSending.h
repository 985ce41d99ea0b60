#pragma once

#include "MailRecipients.h"
#include "SendLog.h"
#include "services/mail/SmtpSession.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class MailComposer;
class MailSettings;
class UiPrompts;

// The sending of mail: what "Send Mail" and "Retry failed" do, and the log of
// the current sending. A sending runs on a worker (MailSender): the window
// stays responsive. Its per-recipient notices are queued notices; the send
// log holds every result. runningChanged() says when a sending starts and ends.
class MailSending : public QObject
{
    Q_OBJECT

public:
    MailSending(UiPrompts *prompts, const MailSettings &settings, const MailRecipients &recipients,
                const MailComposer &composer, QObject *parent = nullptr);
    ~MailSending() override;

    // "Send Mail": the sending of the recipients' sendingPlan(), after the
    // operator confirmed its count; without a recipient nothing is sent and a
    // notice says why.
    QCoro::Task<void> sendChosen();
    // One personalised message per ticked user, in ticking order, over one
    // connection. The subject, content and attachments are taken when the
    // sending starts: every message, and a retry, is the one confirmed.
    // A user without an address is skipped, with a row that says so.
    QCoro::Task<void> sendMail();
    // One message to the addresses of customEmails; a refused address does
    // not stop the others. Without an address nothing is sent.
    QCoro::Task<void> sendMailUsingCustomEmails();
    // Sends again, over a new connection, to the recipients of the current
    // sending whose failure may pass (a lost connection, a timeout, a 4xx
    // reply, a refused login); a recipient that was sent to, or that the
    // server refused for good, is not sent to again.
    QCoro::Task<void> retryFailed();
    SendLog &sendLog() { return m_sendLog; }
    bool running() const { return m_running; }

Q_SIGNALS:
    void runningChanged(bool running);

private:
    using Kind = MailRecipients::SendingPlan::Kind;
    struct Sending;

    QCoro::Task<void> start(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries);
    QCoro::Task<void> run(std::shared_ptr<Sending> sending, QList<qsizetype> rows);
    QCoro::Task<void> sendRows(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries,
                               QList<qsizetype> rows, SmtpAccount account);
    void report(const Sending &sending, const QList<SendLog::Entry> &entries, const QList<qsizetype> &rows,
                const MailResult &result);
    void setRow(const Sending &sending, qsizetype row, SendLog::State state, QString reason = {},
                bool permanent = false);
    void setRunning(bool running);

    UiPrompts *m_prompts;
    const MailSettings &m_settings;
    const MailRecipients &m_recipients;
    const MailComposer &m_composer;
    SendLog m_sendLog;
    std::shared_ptr<Sending> m_current;
    bool m_running = false;
};
