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

// One sending: what goes to whom, kept for "Retry failed".
struct MyMailProvider::Sending
{
    Kind kind = Kind::Personalised;
    // Personalised: one per user, built when its turn comes (the content is
    // read afresh for each user) and kept as sent. Typed: the one message.
    QList<std::optional<MailMessage>> messages;
    QList<UserDetailsPtr> users;
    QList<MailAttachment> attachments;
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

MailMessage MyMailProvider::getMessage(const QString &content, const UserDetailsModel &user,
                                       const QString &sender) const
{
    MailMessage message;
    message.sender = sender;
    message.recipients = QStringList{user.Email.value_or(QString())};
    message.subject = m_subject;
    message.content = MailPlaceholders::fill(content, user.toJson());
    message.html = m_contentType == ContentType::HTML;
    return message;
}

MailMessage MyMailProvider::getMessageForMulitpleEmail(const QString &content, const QStringList &addresses,
                                                       const QString &sender) const
{
    MailMessage message;
    message.sender = sender;
    message.recipients = addresses;
    message.subject = m_subject;
    message.content = content;
    message.html = m_contentType == ContentType::HTML;
    return message;
}

QStringList MyMailProvider::customRecipients() const
{
    return m_customEmails.split(u',', Qt::SkipEmptyParts);
}

MyMailProvider::Preview MyMailProvider::preview(const UserDetailsModel &user) const
{
    return {getMessage(m_content, user, getAdminEmail()), MailPlaceholders::unknown(m_content, user.toJson())};
}

// ---- sending --------------------------------------------------------------

QCoro::Task<void> MyMailProvider::sendMail()
{
    auto sending = std::make_shared<Sending>();
    sending->kind = Kind::Personalised;
    sending->users = m_selectedUsers;
    sending->attachments = m_attachmentFiles;
    QList<SendLog::Entry> entries;
    QList<qsizetype> rows;
    for (const UserDetailsPtr &user : sending->users) {
        sending->messages.append(std::nullopt);
        entries.append({user->Email.value_or(QString()), user->Name.value_or(QString()), SendLog::State::Waiting,
                        QString(), int(rows.size())});
        rows.append(rows.size());
    }
    m_current = sending;
    m_sendLog.start(std::move(entries));
    return run(std::move(sending), std::move(rows));
}

QCoro::Task<void> MyMailProvider::sendMailUsingCustomEmails()
{
    auto sending = std::make_shared<Sending>();
    sending->kind = Kind::Typed;
    sending->attachments = m_attachmentFiles;
    const QStringList recipients = customRecipients();
    sending->messages.append(getMessageForMulitpleEmail(m_content, recipients, getAdminEmail()));
    QList<SendLog::Entry> entries;
    QList<qsizetype> rows;
    for (const QString &recipient : recipients) {
        entries.append({recipient, QString(), SendLog::State::Waiting, QString(), 0});
        rows.append(rows.size());
    }
    // Without a recipient the server is still asked, and says why it refuses.
    if (entries.isEmpty()) {
        entries.append({QString(), QString(), SendLog::State::Waiting, QString(), 0});
        rows.append(0);
    }
    m_current = sending;
    m_sendLog.start(std::move(entries));
    return run(std::move(sending), std::move(rows));
}

QCoro::Task<void> MyMailProvider::retryFailed()
{
    const QList<qsizetype> failed = m_sendLog.failedRows();
    if (!m_current || failed.isEmpty())
        return []() -> QCoro::Task<void> { co_return; }();
    for (qsizetype row : failed)
        m_sendLog.setResult(row, SendLog::State::Waiting, QString());
    return run(m_current, failed);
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
    const QString sender = account.user;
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
                report(sending, {recipient}, {rows.at(next)}, {false, kLineBreakRefusal});
                continue;
            }
            ready.append(rows.at(next));
            if (!recipient.isEmpty() || sending->kind == Kind::Personalised)
                recipients.append(recipient);
        }
        if (ready.isEmpty())
            continue;
        std::optional<MailMessage> &kept = sending->messages[message];
        if (!kept)
            kept = getMessage(m_content, *sending->users.at(message), sender);
        MailMessage outgoing = *kept;
        outgoing.recipients = recipients;
        const MailResult result = co_await mailer.send(std::move(outgoing));
        if (!self)
            break;
        report(sending, recipients, ready, result);
    }
    co_await mailer.close();
}

void MyMailProvider::report(const std::shared_ptr<Sending> &sending, const QStringList &recipients,
                            const QList<qsizetype> &rows, const MailResult &result)
{
    // A sending that another one has replaced in the log still gives its notices.
    if (sending == m_current) {
        for (qsizetype row : rows)
            m_sendLog.setResult(row, result.sent ? SendLog::State::Sent : SendLog::State::Failed,
                                result.sent ? QString() : result.report);
    }
    if (!result.sent) {
        m_prompts->notice({QStringLiteral("Error ouccured ") + result.report, Severity::Information, NoticeKind::Queue});
        return;
    }
    consolePrint(QStringLiteral("Message sent: ") + result.report);
    if (sending->kind == Kind::Typed) {
        m_prompts->notice({QStringLiteral("Email sent successfully"), Severity::Information, NoticeKind::Queue});
        return;
    }
    for (const QString &recipient : recipients)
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
