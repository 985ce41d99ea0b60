/*
 * Sends one message per ticked user, or one message to all typed addresses, through a single path.
 * sendMail() and sendMailUsingCustomEmails() copy the template, attachments and recipients into a
 * Sending and its log entries; start() fills the log, run() fetches the password, and sendRows()
 * sends and hands each outcome to report(). retryFailed() enters again at run() with the kept
 * Sending. The coroutines work on their own copies, so a newer sending does not change what an
 * older one sends.
 */
#include "MailSending.h"

#include "MailComposer.h"
#include "MailSettings.h"
#include "services/net/ApiConfig.h"
#include "services/net/ConsoleLog.h"
#include "services/mail/MailSender.h"
#include "services/changes/UiPrompts.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kLineBreakRefusal = QStringLiteral("The address holds a line break and was refused");

// An SMTP command ends at a line break, so an address that holds one cannot be passed on as a
// single command.
bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

// One sending: the template and the records it goes to, kept for "Retry
// failed". A message is made when its turn comes and let go once sent.
struct MailSending::Sending
{
    Kind kind = Kind::Personalised;
    MailComposer::Template mail;
    QList<UserDetailsPtr> users; // personalised: message i goes to users[i]
    QList<MailAttachment> attachments;

    // The index matters only for a personalised message; typed rows all carry 0. The recipients
    // are set from the caller's list so that they are the very texts report() later compares with
    // the refusals.
    MailMessage message(int index, const QStringList &recipients) const
    {
        MailMessage made = kind == Kind::Personalised ? mail.forUser(*users.at(index)) : mail.forAddresses(recipients);
        made.recipients = recipients;
        return made;
    }
};

MailSending::MailSending(UiPrompts *prompts, const MailSettings &settings, const MailRecipients &recipients,
                         const MailComposer &composer, QObject *parent)
    : QObject(parent), m_prompts(prompts), m_settings(settings), m_recipients(recipients), m_composer(composer)
{
}

MailSending::~MailSending() = default;

QCoro::Task<void> MailSending::sendChosen()
{
    const MailRecipients::SendingPlan plan = m_recipients.sendingPlan();
    if (plan.kind == Kind::None) {
        m_prompts->notice({QStringLiteral("Nothing was sent: ") + plan.description, Severity::Warning});
        co_return;
    }
    // Ticked users none of whom has an address: each gets its "skipped" row, without a question.
    if (plan.count == 0) {
        co_await sendMail();
        co_return;
    }
    // The window may close while the question is open, so this object is checked before it is used
    // again.
    QPointer<MailSending> self(this);
    // A named question: a temporary inside co_await is destroyed twice by this compiler.
    Question question{QStringLiteral("Send Mail"), plan.question};
    const bool send = co_await m_prompts->confirm(std::move(question));
    if (!self || !send)
        co_return;
    if (plan.kind == Kind::Personalised)
        co_await sendMail();
    else
        co_await sendMailUsingCustomEmails();
}

QCoro::Task<void> MailSending::sendMail()
{
    // Shared between m_current, which keeps it for a retry, and the running coroutine, which keeps
    // it alive even after another sending has replaced m_current.
    auto sending = std::make_shared<Sending>();
    sending->kind = Kind::Personalised;
    // This function is no coroutine: the template, users and attachments are copied during the
    // call itself, before anything is awaited, so later edits on the page do not reach this
    // sending.
    sending->mail = m_composer.currentTemplate();
    sending->users = m_recipients.selectedUsers();
    sending->attachments = m_composer.attachmentFiles();
    QList<SendLog::Entry> entries;
    for (const UserDetailsPtr &user : std::as_const(sending->users)) {
        const QString address = user->Email.value_or(QString());
        const bool none = address.trimmed().isEmpty();
        // The last field is the message number, here the user's index in sending->users. Skipped
        // users take a number too: if the second of three has no address, the others keep 0 and 2
        // and still find their own record.
        entries.append({address, user->Name.value_or(QString()), none ? SendLog::State::Skipped : SendLog::State::Waiting,
                        none ? QStringLiteral("no e-mail address") : QString(), int(entries.size())});
        if (none)
            m_prompts->notice({QStringLiteral("Not sent to %1: no e-mail address").arg(entries.last().name),
                               Severity::Warning, NoticeKind::Queue});
    }
    return start(std::move(sending), std::move(entries));
}

QCoro::Task<void> MailSending::sendMailUsingCustomEmails()
{
    const QStringList recipients = m_recipients.customRecipients();
    if (recipients.isEmpty()) {
        m_prompts->notice({QStringLiteral("Nothing was sent: no address in To"), Severity::Warning});
        // A plain function has to return a task, so this one is finished at once. The lambda
        // captures nothing, so the coroutine does not depend on it.
        return []() -> QCoro::Task<void> { co_return; }();
    }
    auto sending = std::make_shared<Sending>();
    sending->kind = Kind::Typed;
    sending->mail = m_composer.currentTemplate();
    sending->attachments = m_composer.attachmentFiles();
    QList<SendLog::Entry> entries;
    // Every row gets message number 0, which makes sendRows() gather them all into one message.
    for (const QString &recipient : recipients)
        entries.append({recipient, QString(), SendLog::State::Waiting, QString(), 0});
    return start(std::move(sending), std::move(entries));
}

QCoro::Task<void> MailSending::start(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries)
{
    // Collected before the entries are moved into the log. With the second of three users skipped,
    // the rows are 0 and 2.
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (entries.at(row).state == SendLog::State::Waiting)
            rows.append(row);
    }
    // Set together with the log, since setRow() takes m_current as the owner of the rows shown.
    // This also happens when every row was skipped and nothing is run.
    m_current = sending;
    m_sendLog.start(std::move(entries));
    if (rows.isEmpty())
        return []() -> QCoro::Task<void> { co_return; }();
    return run(std::move(sending), std::move(rows));
}

QCoro::Task<void> MailSending::retryFailed()
{
    const QList<qsizetype> rows = m_sendLog.retryableRows();
    if (!m_current || rows.isEmpty()) {
        // With no failure in the log there is nothing to explain, so the call ends without a
        // notice.
        if (m_sendLog.failedCount() > 0)
            m_prompts->notice({QStringLiteral("Nothing to retry: every failure in the log is permanent"),
                               Severity::Warning});
        return []() -> QCoro::Task<void> { co_return; }();
    }
    // Reset before run() copies the entries. The message numbers stay as they were, so each row
    // still leads to its user in the kept Sending, and the text sent is the original one.
    for (qsizetype row : rows)
        m_sendLog.setResult(row, SendLog::State::Waiting, QString());
    return run(m_current, rows);
}

QCoro::Task<void> MailSending::run(std::shared_ptr<Sending> sending, QList<qsizetype> rows)
{
    QPointer<MailSending> self(this);
    // The rows as they stand now: a later sending restarts the log.
    const QList<SendLog::Entry> entries = m_sendLog.entries();
    // Set before the first co_await, so running() is already true while the password is being
    // read.
    setRunning(true);
    SmtpAccount account;
    account.host = m_settings.getHost();
    account.user = m_settings.getAdminEmail();
    account.idleTimeoutSeconds = ApiConfig::current().requestTimeoutSeconds;
    try {
        account.password = co_await m_settings.getAdminPassword();
    } catch (const CredentialStoreError &error) {
        // Sent with no password, the server's refusal says why; the log says where.
        consolePrint(QString::fromUtf8(error.what()));
    }
    // This object may be gone after the wait for the password; then nothing is sent and no member
    // may be touched.
    if (!self)
        co_return;
    co_await sendRows(std::move(sending), entries, std::move(rows), std::move(account));
    if (self)
        setRunning(false);
}

QCoro::Task<void> MailSending::sendRows(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries,
                                           QList<qsizetype> rows, SmtpAccount account)
{
    // The parameters are taken by value and live in the coroutine, so the loop can end and the
    // mailer can close even when this object is gone.
    QPointer<MailSending> self(this);
    MailSender mailer(std::move(account), sending->attachments);
    qsizetype next = 0;
    // Each pass handles one message. Typed rows 0, 1, 2 share number 0 and go in one pass;
    // personalised rows 0 and 2 have different numbers and take two. The inner loop moves next
    // past every row it looks at, so the outer loop ends even when a pass sends nothing.
    while (next < rows.size()) {
        // The rows of one message: one user, or every typed address.
        const int message = entries.at(rows.at(next)).message;
        QList<qsizetype> ready;
        QStringList recipients;
        for (; next < rows.size() && entries.at(rows.at(next)).message == message; ++next) {
            const QString &recipient = entries.at(rows.at(next)).recipient;
            if (holdsLineBreak(recipient)) {
                // Reported as not sent and permanent, without a refusal list: the row fails with
                // this reason and gives one notice, while the other addresses of the message still
                // go out.
                report(*sending, entries, {rows.at(next)}, {false, kLineBreakRefusal, true, {}});
                continue;
            }
            ready.append(rows.at(next));
            recipients.append(recipient);
        }
        // Every address of this message was refused above, so there is nobody to send it to.
        if (ready.isEmpty())
            continue;
        const MailResult result = co_await mailer.send(sending->message(message, recipients));
        if (!self)
            break;
        report(*sending, entries, ready, result);
    }
    // Reached after the break as well, so the mailer is closed on both ways out of the loop.
    co_await mailer.close();
}

void MailSending::setRow(const Sending &sending, qsizetype row, SendLog::State state, QString reason,
                            bool permanent)
{
    // A sending that another one has replaced in the log still gives its notices.
    if (&sending == m_current.get())
        m_sendLog.setResult(row, state, std::move(reason), permanent);
}

void MailSending::report(const Sending &sending, const QList<SendLog::Entry> &entries,
                            const QList<qsizetype> &rows, const MailResult &result)
{
    QStringList delivered;
    for (qsizetype row : rows) {
        const QString &recipient = entries.at(row).recipient;
        // A refusal of the single recipient comes before the result of the whole message, because
        // a message can be sent although some of its addresses were refused.
        const auto refusal = std::find_if(result.refused.begin(), result.refused.end(),
                                          [&](const MailResult::Refusal &r) { return r.recipient == recipient; });
        if (refusal != result.refused.end()) {
            setRow(sending, row, SendLog::State::Failed, refusal->reply, refusal->permanent);
            m_prompts->notice({QStringLiteral("Error ouccured ") + refusal->reply, Severity::Warning, NoticeKind::Queue});
        } else if (result.sent) {
            setRow(sending, row, SendLog::State::Sent);
            delivered.append(recipient);
        } else {
            // Not refused by name and not sent: the row takes the reason of the whole message and
            // whether that is permanent.
            setRow(sending, row, SendLog::State::Failed, result.report, result.permanent);
        }
    }
    if (!result.sent) {
        // One notice for a message: the refusals above said it per recipient.
        if (result.refused.isEmpty())
            m_prompts->notice({QStringLiteral("Error ouccured ") + result.report, Severity::Warning, NoticeKind::Queue});
        return;
    }
    consolePrint(QStringLiteral("Message sent: ") + result.report);
    if (sending.kind == Kind::Typed) {
        // Counts the addresses handed to the mailer. Of four typed, one with a line break and one
        // refused by the server, the text says 2 of 3.
        const QString text = result.refused.isEmpty()
                                 ? QStringLiteral("Email sent successfully")
                                 : QStringLiteral("Email sent to %1 of %2 addresses").arg(delivered.size()).arg(rows.size());
        m_prompts->notice({text, Severity::Information, NoticeKind::Queue});
        return;
    }
    for (const QString &recipient : std::as_const(delivered))
        m_prompts->notice({QStringLiteral("Email send to ") + recipient, Severity::Information, NoticeKind::Queue});
}

void MailSending::setRunning(bool running)
{
    // Emits only on a real change, so listeners get no repeated signal.
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}
