#include "MyMailProvider.h"

#include "models/RecordError.h"
#include "services/ApiConfig.h"
#include "services/ConsoleLog.h"
#include "services/HttpExchange.h"
#include "services/MailPlaceholders.h"
#include "services/MailSender.h"
#include "services/UiPrompts.h"
#include "services/api_services.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

const QString kLineBreakRefusal = QStringLiteral("The address holds a line break and was refused");

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

qint64 idOf(const UserDetailsPtr &user)
{
    return user->userId.value_or(0);
}

const QString kUsersQuery = QStringLiteral("the users");

// The user list as the mail page reads it: its own plain GET.
QCoro::Task<QList<UserDetailsPtr>> fetchMailUsers()
{
    const std::optional<QUrl> url = api_services::userListUrl();
    if (!url) {
        const QString text = QStringLiteral("The back-end settings are missing or unusable (apiBaseUrl, apiToken)");
        consolePrint(QStringLiteral("Mail: cannot load the user list: ") + text);
        throw ApiException("Failed to Load API", FailureReason::settings(text));
    }
    const QByteArray method = "GET";
    HttpResult answer = co_await httpExchange(method, *url, HeaderList(), std::nullopt);
    if (answer.aborted)
        throw RequestAborted();
    if (answer.status == 0) {
        consolePrint(redactSecrets(QStringLiteral("Mail: cannot load the user list: ") + answer.describe()));
        throw ApiException("Failed to Load API", FailureReason::of(answer, *url, QStringLiteral("back end"), false));
    }
    try {
        co_return api_services::decodeUserDetailsList(std::move(answer.body), answer.contentType);
    } catch (const RecordError &error) {
        consolePrint(QStringLiteral("Mail: cannot read the user list: %1").arg(QString::fromUtf8(error.what())));
        // An answer that is no list says best why: its status, when that was not success.
        throw ApiException("Failed to Load API", answer.status == 200 ? FailureReason::unreadable()
                                                     : FailureReason::of(answer, *url, QStringLiteral("back end"), false));
    }
}

} // namespace

// What every message of a sending is made from, taken when it starts.
struct MyMailProvider::Template
{
    QString sender;
    QString subject;
    QString content;
    bool html = false;

    MailMessage forUser(const UserDetailsModel &user) const
    {
        const auto escape = html ? MailPlaceholders::Escape::Html : MailPlaceholders::Escape::None;
        return {sender, QStringList{user.Email.value_or(QString())}, subject,
                MailPlaceholders::fill(content, user.toJson(), escape), html};
    }

    MailMessage forAddresses(const QStringList &addresses) const
    {
        return {sender, addresses, subject, content, html};
    }
};

// One sending: the template and the records it goes to, kept for "Retry
// failed". A message is made when its turn comes and let go once sent.
struct MyMailProvider::Sending
{
    SendingPlan::Kind kind = SendingPlan::Kind::Personalised;
    Template mail;
    QList<UserDetailsPtr> users; // personalised: message i goes to users[i]
    QList<MailAttachment> attachments;

    MailMessage message(int index, const QStringList &recipients) const
    {
        MailMessage made = kind == SendingPlan::Kind::Personalised ? mail.forUser(*users.at(index))
                                                                   : mail.forAddresses(recipients);
        made.recipients = recipients;
        return made;
    }
};

MyMailProvider::MyMailProvider(UiPrompts *prompts, QObject *parent)
    : MyMailProvider(prompts, MailPreferences(), parent)
{
}

MyMailProvider::MyMailProvider(UiPrompts *prompts, MailPreferences preferences, QObject *parent)
    : QObject(parent), m_prompts(prompts), m_preferences(std::move(preferences))
{
    // Ticked users still in a new list stay ticked, as their new records.
    m_users.onStored([this](bool) {
        QList<UserDetailsPtr> kept;
        for (const UserDetailsPtr &user : m_users.value()) {
            if (checkUserInSelectedList(idOf(user)))
                kept.append(user);
        }
        m_selectedUsers = std::move(kept);
    });
    connect(&m_users, &LoadState::stored, this, &MyMailProvider::changed);
}

MyMailProvider::~MyMailProvider() = default;

// ---- user list ------------------------------------------------------------

QCoro::Task<void> MyMailProvider::getAllUser()
{
    QCoro::Task<QList<UserDetailsPtr>> fetching = fetchMailUsers();
    try {
        co_await m_users.load(kUsersQuery, kUsersQuery, std::move(fetching));
    } catch (const RequestAborted &) {
        throw;
    } catch (const std::exception &) {
        // Logged above and recorded in userFetches(): the page says why.
    }
}

void MyMailProvider::updateUserList(std::optional<QList<UserDetailsPtr>> list)
{
    m_users.store(list.value_or(QList<UserDetailsPtr>()), kUsersQuery, kUsersQuery);
}

void MyMailProvider::updateSelectedUsers()
{
    m_selectedUsers = {};
    Q_EMIT changed();
}

bool MyMailProvider::checkIfAllUsersArePresent() const
{
    return m_selectedUsers.size() == m_users.value().size();
}

bool MyMailProvider::checkUserInSelectedList(qint64 userId) const
{
    return std::any_of(m_selectedUsers.begin(), m_selectedUsers.end(),
                       [userId](const UserDetailsPtr &user) { return idOf(user) == userId; });
}

UserDetailsPtr MyMailProvider::findUser(qint64 userId) const
{
    const auto found = std::find_if(m_users.value().begin(), m_users.value().end(),
                                    [userId](const UserDetailsPtr &user) { return idOf(user) == userId; });
    return found == m_users.value().end() ? nullptr : *found;
}

void MyMailProvider::addSelectedUser(qint64 userId)
{
    if (UserDetailsPtr user = findUser(userId); user && !checkUserInSelectedList(userId))
        m_selectedUsers.append(user);
    Q_EMIT changed();
}

void MyMailProvider::removeSelectedUser(qint64 userId)
{
    const UserDetailsPtr user = findUser(userId);
    if (!user)
        return;
    m_selectedUsers.removeOne(user);
    Q_EMIT changed();
}

void MyMailProvider::selectAllUsers()
{
    m_selectedUsers = m_users.value();
    Q_EMIT changed();
}

void MyMailProvider::unSelectedAllUsers()
{
    m_selectedUsers.clear();
    Q_EMIT changed();
}

// ---- composer -------------------------------------------------------------

void MyMailProvider::updateContentType(ContentType type)
{
    m_contentType = type;
    Q_EMIT changed();
}

void MyMailProvider::updateCustomEmails(QString text)
{
    m_customEmails = std::move(text);
    Q_EMIT changed();
}

QCoro::Task<void> MyMailProvider::selectFiles()
{
    QPointer<MyMailProvider> self(this);
    const QStringList paths = co_await m_prompts->pickFiles();
    if (!self)
        co_return;
    QList<MailAttachment> files;
    for (const QString &path : paths)
        files.append({path, QFileInfo(path).fileName()});
    updateAttachmentFiles(std::move(files));
}

void MyMailProvider::updateAttachmentFiles(QList<MailAttachment> files)
{
    m_attachmentFiles = std::move(files);
    QStringList names;
    for (const MailAttachment &file : m_attachmentFiles)
        names.append(file.name);
    m_attachment = names.join(u',');
    Q_EMIT changed();
}

QCoro::Task<void> MyMailProvider::checkAttachmentIsEmptyOrNot()
{
    if (!m_attachment.isEmpty()) {
        QPointer<MyMailProvider> self(this);
        Question question{QString(), QStringLiteral("Do You Want to Change Attachment ?")};
        const bool change = co_await m_prompts->confirm(std::move(question));
        if (!self || !change)
            co_return;
    }
    co_await selectFiles();
}

MyMailProvider::Template MyMailProvider::currentTemplate() const
{
    return {getAdminEmail(), m_subject, m_content, m_contentType == ContentType::HTML};
}

MailMessage MyMailProvider::getMessage(const QString &content, const UserDetailsModel &user,
                                       const QString &sender) const
{
    Template mail = currentTemplate();
    mail.sender = sender;
    mail.content = content;
    return mail.forUser(user);
}

MailMessage MyMailProvider::getMessageForMulitpleEmail(const QString &content, const QStringList &addresses,
                                                       const QString &sender) const
{
    return Template{sender, m_subject, content, m_contentType == ContentType::HTML}.forAddresses(addresses);
}

QStringList MyMailProvider::customRecipients() const
{
    return m_customEmails.split(u',', Qt::SkipEmptyParts);
}

namespace {

bool hasAddress(const UserDetailsPtr &user)
{
    return !user->Email.value_or(QString()).trimmed().isEmpty();
}

QString counted(qsizetype n, const QString &one, const QString &many)
{
    return n == 1 ? QStringLiteral("1 ") + one : QStringLiteral("%1 ").arg(n) + many;
}

} // namespace

MyMailProvider::SendingPlan MyMailProvider::sendingPlan() const
{
    using Kind = SendingPlan::Kind;
    if (const qsizetype ticked = m_selectedUsers.size()) {
        const qsizetype messages = std::count_if(m_selectedUsers.begin(), m_selectedUsers.end(), hasAddress);
        QString description = QStringLiteral("Personalised: ") +
                              counted(ticked, QStringLiteral("ticked user"), QStringLiteral("ticked users"));
        if (const qsizetype without = ticked - messages)
            description += QStringLiteral(", %1 without an e-mail address (skipped)").arg(without);
        if (!customRecipients().isEmpty())
            description += QStringLiteral(" (the addresses in To are not used)");
        return {Kind::Personalised, messages, description,
                QStringLiteral("Send ") +
                    counted(messages, QStringLiteral("personalised message?"), QStringLiteral("personalised messages?"))};
    }
    if (const qsizetype addresses = customRecipients().size()) {
        const QString count = counted(addresses, QStringLiteral("typed address"), QStringLiteral("typed addresses"));
        return {Kind::Typed, addresses, QStringLiteral("One message to ") + count,
                QStringLiteral("Send one message to ") + count + u'?'};
    }
    return {Kind::None, 0, QStringLiteral("No recipient: tick users in the list or type addresses in To"), QString()};
}

MyMailProvider::Preview MyMailProvider::preview(const UserDetailsModel &user) const
{
    return {currentTemplate().forUser(user), MailPlaceholders::unknown(m_content, user.toJson())};
}

MyMailProvider::Preview MyMailProvider::previewTyped() const
{
    return {currentTemplate().forAddresses(customRecipients()), {}};
}

// ---- sending --------------------------------------------------------------

QCoro::Task<void> MyMailProvider::sendChosen()
{
    const SendingPlan plan = sendingPlan();
    if (plan.kind == SendingPlan::Kind::None) {
        m_prompts->notice({QStringLiteral("Nothing was sent: ") + plan.description, Severity::Warning});
        co_return;
    }
    // Ticked users none of whom has an address: each gets its "skipped" row, without a question.
    if (plan.count == 0) {
        co_await sendMail();
        co_return;
    }
    QPointer<MyMailProvider> self(this);
    // A named question: a temporary inside co_await is destroyed twice by this compiler.
    Question question{QStringLiteral("Send Mail"), plan.question};
    const bool send = co_await m_prompts->confirm(std::move(question));
    if (!self || !send)
        co_return;
    if (plan.kind == SendingPlan::Kind::Personalised)
        co_await sendMail();
    else
        co_await sendMailUsingCustomEmails();
}

QCoro::Task<void> MyMailProvider::sendMail()
{
    auto sending = std::make_shared<Sending>();
    sending->kind = SendingPlan::Kind::Personalised;
    sending->mail = currentTemplate();
    sending->users = m_selectedUsers;
    sending->attachments = m_attachmentFiles;
    QList<SendLog::Entry> entries;
    for (const UserDetailsPtr &user : std::as_const(sending->users)) {
        const QString address = user->Email.value_or(QString());
        const bool none = address.trimmed().isEmpty();
        entries.append({address, user->Name.value_or(QString()), none ? SendLog::State::Skipped : SendLog::State::Waiting,
                        none ? QStringLiteral("no e-mail address") : QString(), int(entries.size())});
        if (none)
            m_prompts->notice({QStringLiteral("Not sent to %1: no e-mail address").arg(entries.last().name),
                               Severity::Warning, NoticeKind::Queue});
    }
    return start(std::move(sending), std::move(entries));
}

QCoro::Task<void> MyMailProvider::sendMailUsingCustomEmails()
{
    const QStringList recipients = customRecipients();
    if (recipients.isEmpty()) {
        m_prompts->notice({QStringLiteral("Nothing was sent: no address in To"), Severity::Warning});
        return []() -> QCoro::Task<void> { co_return; }();
    }
    auto sending = std::make_shared<Sending>();
    sending->kind = SendingPlan::Kind::Typed;
    sending->mail = currentTemplate();
    sending->attachments = m_attachmentFiles;
    QList<SendLog::Entry> entries;
    for (const QString &recipient : recipients)
        entries.append({recipient, QString(), SendLog::State::Waiting, QString(), 0});
    return start(std::move(sending), std::move(entries));
}

QCoro::Task<void> MyMailProvider::start(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries)
{
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (entries.at(row).state == SendLog::State::Waiting)
            rows.append(row);
    }
    m_current = sending;
    m_sendLog.start(std::move(entries));
    if (rows.isEmpty())
        return []() -> QCoro::Task<void> { co_return; }();
    return run(std::move(sending), std::move(rows));
}

QCoro::Task<void> MyMailProvider::retryFailed()
{
    const QList<qsizetype> rows = m_sendLog.retryableRows();
    if (!m_current || rows.isEmpty()) {
        if (m_sendLog.failedCount() > 0)
            m_prompts->notice({QStringLiteral("Nothing to retry: every failure in the log is permanent"),
                               Severity::Warning});
        return []() -> QCoro::Task<void> { co_return; }();
    }
    for (qsizetype row : rows)
        m_sendLog.setResult(row, SendLog::State::Waiting, QString());
    return run(m_current, rows);
}

QCoro::Task<void> MyMailProvider::run(std::shared_ptr<Sending> sending, QList<qsizetype> rows)
{
    QPointer<MyMailProvider> self(this);
    // The rows as they stand now: a later sending restarts the log.
    const QList<SendLog::Entry> entries = m_sendLog.entries();
    setSending(true);
    SmtpAccount account;
    account.host = getHost();
    account.user = getAdminEmail();
    account.idleTimeoutSeconds = ApiConfig::current().requestTimeoutSeconds;
    try {
        account.password = co_await getAdminPassword();
    } catch (const CredentialStoreError &error) {
        // Sent with no password, the server's refusal says why; the log says where.
        consolePrint(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    co_await sendRows(std::move(sending), entries, std::move(rows), std::move(account));
    if (self)
        setSending(false);
}

QCoro::Task<void> MyMailProvider::sendRows(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries,
                                           QList<qsizetype> rows, SmtpAccount account)
{
    QPointer<MyMailProvider> self(this);
    MailSender mailer(std::move(account), sending->attachments);
    qsizetype next = 0;
    while (next < rows.size()) {
        // The rows of one message: one user, or every typed address.
        const int message = entries.at(rows.at(next)).message;
        QList<qsizetype> ready;
        QStringList recipients;
        for (; next < rows.size() && entries.at(rows.at(next)).message == message; ++next) {
            const QString &recipient = entries.at(rows.at(next)).recipient;
            if (holdsLineBreak(recipient)) {
                report(*sending, entries, {rows.at(next)}, {false, kLineBreakRefusal, true, {}});
                continue;
            }
            ready.append(rows.at(next));
            recipients.append(recipient);
        }
        if (ready.isEmpty())
            continue;
        const MailResult result = co_await mailer.send(sending->message(message, recipients));
        if (!self)
            break;
        report(*sending, entries, ready, result);
    }
    co_await mailer.close();
}

void MyMailProvider::setRow(const Sending &sending, qsizetype row, SendLog::State state, QString reason,
                            bool permanent)
{
    // A sending that another one has replaced in the log still gives its notices.
    if (&sending == m_current.get())
        m_sendLog.setResult(row, state, std::move(reason), permanent);
}

void MyMailProvider::report(const Sending &sending, const QList<SendLog::Entry> &entries,
                            const QList<qsizetype> &rows, const MailResult &result)
{
    QStringList delivered;
    for (qsizetype row : rows) {
        const QString &recipient = entries.at(row).recipient;
        const auto refusal = std::find_if(result.refused.begin(), result.refused.end(),
                                          [&](const MailResult::Refusal &r) { return r.recipient == recipient; });
        if (refusal != result.refused.end()) {
            setRow(sending, row, SendLog::State::Failed, refusal->reply, refusal->permanent);
            m_prompts->notice({QStringLiteral("Error ouccured ") + refusal->reply, Severity::Warning, NoticeKind::Queue});
        } else if (result.sent) {
            setRow(sending, row, SendLog::State::Sent);
            delivered.append(recipient);
        } else {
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
    if (sending.kind == SendingPlan::Kind::Typed) {
        const QString text = result.refused.isEmpty()
                                 ? QStringLiteral("Email sent successfully")
                                 : QStringLiteral("Email sent to %1 of %2 addresses").arg(delivered.size()).arg(rows.size());
        m_prompts->notice({text, Severity::Information, NoticeKind::Queue});
        return;
    }
    for (const QString &recipient : std::as_const(delivered))
        m_prompts->notice({QStringLiteral("Email send to ") + recipient, Severity::Information, NoticeKind::Queue});
}

void MyMailProvider::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged(sending);
}

// ---- settings -------------------------------------------------------------

std::optional<QString> MyMailProvider::getStringFromSharedPref(SharedPrefKeys key) const
{
    return m_preferences.stored(key);
}

QString MyMailProvider::getHost() const
{
    return m_preferences.host();
}

QString MyMailProvider::getAdminEmail() const
{
    return m_preferences.adminEmail();
}

QCoro::Task<QString> MyMailProvider::getAdminPassword() const
{
    return m_preferences.password();
}

QCoro::Task<bool> MyMailProvider::storeSharePreference(SharedPrefKeys key, QString text)
{
    QPointer<MyMailProvider> self(this);
    const bool stored = co_await m_preferences.store(key, std::move(text));
    if (stored && self)
        Q_EMIT changed();
    co_return stored;
}

QCoro::Task<bool> MyMailProvider::clearSharedPrefs()
{
    QPointer<MyMailProvider> self(this);
    const bool cleared = co_await m_preferences.clear();
    if (cleared && self)
        Q_EMIT changed();
    co_return cleared;
}

QString MyMailProvider::resetNotice()
{
    return QStringLiteral("Mail settings reset to the defaults");
}

void MyMailProvider::forgetServerData()
{
    m_users.discard();
}
