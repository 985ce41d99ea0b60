/*
 * Keeps the user list, the ticks on it and the typed addresses, and works out from them what a
 * sending would do. A new list comes in through getAllUser() or updateUserList(); both go through
 * m_users, whose callback carries the ticks over to the new records and whose signal is passed on
 * as changed(). Ticks are matched by user id. sendingPlan() turns to the typed addresses only when
 * nobody is ticked.
 */
#include "MailRecipients.h"

#include "models/decode/RecordError.h"
#include "services/net/ConsoleLog.h"
#include "services/net/HttpExchange.h"
#include "services/net/api_services.h"

#include <algorithm>

namespace {

qint64 idOf(const UserDetailsPtr &user)
{
    // A record without an id counts as id 0, so the lookups by id cannot tell such records apart.
    return user->userId.value_or(0);
}

bool hasAddress(const UserDetailsPtr &user)
{
    // An address of blanks only counts as none. sendMail() in MailSending applies the same test,
    // so the planned count matches the rows that are not skipped.
    return !user->Email.value_or(QString()).trimmed().isEmpty();
}

QString counted(qsizetype n, const QString &one, const QString &many)
{
    // Zero takes the plural: 0 gives "0 ticked users", 1 gives "1 ticked user".
    return n == 1 ? QStringLiteral("1 ") + one : QStringLiteral("%1 ").arg(n) + many;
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
    // Decoding is tried whatever the HTTP status. The status matters only when the body is no
    // list: a 500 with an error page is reported by its status, a 200 with the same page as
    // unreadable.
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

MailRecipients::MailRecipients(QObject *parent) : QObject(parent)
{
    // Ticked users still in a new list stay ticked, as their new records.
    m_users.onStored([this](bool) {
        // Built beside the old ticks, because checkUserInSelectedList() still reads them during
        // the loop. The result follows the order of the new list: ticks 7, 3 and a new list 3, 5,
        // 7 give 3, 7.
        QList<UserDetailsPtr> kept;
        for (const UserDetailsPtr &user : m_users.value()) {
            if (checkUserInSelectedList(idOf(user)))
                kept.append(user);
        }
        m_selectedUsers = std::move(kept);
    });
    connect(&m_users, &LoadState::stored, this, &MailRecipients::changed);
}

QCoro::Task<void> MailRecipients::getAllUser()
{
    QCoro::Task<QList<UserDetailsPtr>> fetching = fetchMailUsers();
    try {
        // A list that arrives is announced through the stored signal, so nothing is emitted here.
        co_await m_users.load(kUsersQuery, kUsersQuery, std::move(fetching));
    } catch (const RequestAborted &) {
        // An abort goes on to the caller, unlike the failures swallowed below.
        throw;
    } catch (const std::exception &) {
        // Logged above and recorded in userFetches(): the page says why.
    }
}

void MailRecipients::updateUserList(std::optional<QList<UserDetailsPtr>> list)
{
    // No list is stored as an empty one, which leaves the ticks nothing to match.
    m_users.store(list.value_or(QList<UserDetailsPtr>()), kUsersQuery, kUsersQuery);
}

void MailRecipients::updateSelectedUsers()
{
    m_selectedUsers = {};
    Q_EMIT changed();
}

bool MailRecipients::checkIfAllUsersArePresent() const
{
    // Comparing sizes is enough because ticks are taken from the list itself. An empty list
    // without ticks also gives true.
    return m_selectedUsers.size() == m_users.value().size();
}

bool MailRecipients::checkUserInSelectedList(qint64 userId) const
{
    return std::any_of(m_selectedUsers.begin(), m_selectedUsers.end(),
                       [userId](const UserDetailsPtr &user) { return idOf(user) == userId; });
}

UserDetailsPtr MailRecipients::findUser(qint64 userId) const
{
    const auto found = std::find_if(m_users.value().begin(), m_users.value().end(),
                                    [userId](const UserDetailsPtr &user) { return idOf(user) == userId; });
    return found == m_users.value().end() ? nullptr : *found;
}

void MailRecipients::addSelectedUser(qint64 userId)
{
    // An unknown or already ticked id adds nothing, which keeps a user from getting the message
    // twice; changed() is emitted all the same.
    if (UserDetailsPtr user = findUser(userId); user && !checkUserInSelectedList(userId))
        m_selectedUsers.append(user);
    Q_EMIT changed();
}

void MailRecipients::removeSelectedUser(qint64 userId)
{
    const UserDetailsPtr user = findUser(userId);
    if (!user)
        return;
    // Removes by the list's own record, which works because a newly stored list replaces the
    // ticked records with its own.
    m_selectedUsers.removeOne(user);
    Q_EMIT changed();
}

void MailRecipients::selectAllUsers()
{
    // Any earlier ticking order is replaced by the order of the list.
    m_selectedUsers = m_users.value();
    Q_EMIT changed();
}

void MailRecipients::unSelectedAllUsers()
{
    m_selectedUsers.clear();
    Q_EMIT changed();
}

void MailRecipients::forgetServerData()
{
    m_users.discard();
}

void MailRecipients::updateCustomEmails(QString text)
{
    m_customEmails = std::move(text);
    Q_EMIT changed();
}

QStringList MailRecipients::customRecipients() const
{
    // "a,,b" gives two recipients. Blanks around a piece stay part of it.
    return m_customEmails.split(u',', Qt::SkipEmptyParts);
}

MailRecipients::SendingPlan MailRecipients::sendingPlan() const
{
    using Kind = SendingPlan::Kind;
    // Ticks win over typed addresses. With 4 users ticked, one of them without an address,
    // messages is 3: the description names 4 ticked users and 1 skipped, and the question asks
    // about 3. If none has an address the kind is still Personalised with count 0, a case
    // sendChosen() handles by itself.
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
    // Here the count is of addresses, not messages: three addresses still make one message.
    if (const qsizetype addresses = customRecipients().size()) {
        const QString count = counted(addresses, QStringLiteral("typed address"), QStringLiteral("typed addresses"));
        return {Kind::Typed, addresses, QStringLiteral("One message to ") + count,
                QStringLiteral("Send one message to ") + count + u'?'};
    }
    return {Kind::None, 0, QStringLiteral("No recipient: tick users in the list or type addresses in To"), QString()};
}
