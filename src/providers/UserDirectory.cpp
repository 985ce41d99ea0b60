/*
 * Keeps the fetched users next to the users currently shown and announces each change to
 * listeners. A fetch runs through m_users, whose stored callback rebuilds the lower-cased names
 * and the shown list before changed() goes out. Searching and focusing replace only the shown
 * list, by way of updateTradeData(), and each of the two ends the other. The message and location
 * updates go straight to api_services and touch neither list.
 */
#include "UserDirectory.h"

#include "models/storage/TextBlocks.h"

#include "services/changes/ReadinessChecks.h"
#include "services/changes/UiPrompts.h"
#include "services/net/api_services.h"

namespace {

// A user without "Name" has the empty name: only the empty query finds it.
// The names share a few blocks instead of one allocation each (see TextBlocks).
QList<UserDetailsPtr> focused(const RecordFocus &focus, const QList<UserDetailsPtr> &users)
{
    return focus.pick(users, [](const UserDetailsPtr &user) {
        return user ? ReadinessChecks::userKey(*user) : QString();
    });
}

QStringList lowerCaseNames(const QList<UserDetailsPtr> &users)
{
    QStringList names;
    names.reserve(users.size());
    TextBlocks blocks;
    // Each user gets an entry, even one without a name, so that index i means the same user in
    // both lists; searchUser() relies on this.
    for (const UserDetailsPtr &user : users)
        names.append(user->Name ? blocks.lowered(*user->Name) : QString());
    return names;
}

} // namespace

UserDirectory::UserDirectory(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
    // Both lists are in place before anyone hears of a new answer.
    m_users.onStored([this](bool) {
        m_allLowerNames = lowerCaseNames(m_users.value());
        m_userDetailsList = m_focus.active() ? focused(m_focus, m_users.value()) : m_users.value();
        // A reload ends a search but keeps a focus, so emptyText() cannot quote a query that the
        // new list was never filtered by.
        m_searchQuery.clear();
    });
    connect(&m_users, &LoadState::stored, this, &UserDirectory::changed);
}

QCoro::Task<void> UserDirectory::getUserDetailsListnew()
{
    QCoro::Task<QList<UserDetailsPtr>> fetching = api_services::getUserDetailsList();
    const QString query = QStringLiteral("the users");
    co_await m_users.load(query, query, std::move(fetching));
}

void UserDirectory::updateTradeData(QList<UserDetailsPtr> users)
{
    m_userDetailsList = std::move(users);
    Q_EMIT changed();
}

QString UserDirectory::emptyText() const
{
    if (!m_users.hasValue() || !m_userDetailsList.isEmpty())
        return QString();
    if (m_focus.active())
        return QStringLiteral("None of the users pointed at (%1) is listed now.").arg(m_focus.why);
    // With neither focus nor search, only an empty answer from the back end is explained; a list
    // emptied through updateTradeData() gets no text.
    if (m_searchQuery.isEmpty())
        return m_users.value().isEmpty() ? QStringLiteral("The back end has no users.") : QString();
    return QStringLiteral("No user's name contains \u201C%1\u201D.").arg(m_searchQuery);
}

void UserDirectory::focusUsers(QString why, const QStringList &keys)
{
    m_focus = RecordFocus::of(std::move(why), keys);
    m_searchQuery.clear();
    // The focus stays set even if no key matches now, and the stored callback applies it again to
    // the next answer.
    updateTradeData(focused(m_focus, m_users.value()));
}

void UserDirectory::clearFocus()
{
    // Going on without a focus would replace a search's result with the full list.
    if (!m_focus.active())
        return;
    m_focus.clear();
    updateTradeData(m_users.value());
}

void UserDirectory::searchUser(const QString &query)
{
    m_focus.clear();
    m_searchQuery = query;
    const bool fromAll = !m_users.value().isEmpty();
    const QList<UserDetailsPtr> &source = fromAll ? m_users.value() : m_userDetailsList;
    if (query.isEmpty()) {
        updateTradeData(source); // every name contains the empty text
        return;
    }
    const QStringList names = fromAll ? m_allLowerNames : lowerCaseNames(source);
    const QString needle = query.toLower();
    // Collected aside, because source may refer to the very list that updateTradeData() replaces.
    QList<UserDetailsPtr> found;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (names.at(i).contains(needle))
            found.append(source.at(i));
    }
    updateTradeData(std::move(found));
}

QCoro::Task<bool> UserDirectory::updateCommanMsg(QString message)
{
    return api_services::updateCommanMsg(std::move(message));
}

// A coroutine, so a missing id raises when the task is awaited, like a failed request.
QCoro::Task<bool> UserDirectory::updateUserMsg(std::optional<qint64> userId, QString message)
{
    // Sending to a made-up id could change another user's message.
    if (!userId)
        throw ApiException("The user has no id");
    QCoro::Task<bool> sending = api_services::updateUserMsg(*userId, std::move(message));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> UserDirectory::updateIsLocal(qint64 userId, int location)
{
    return api_services::updateTradeLocation(userId, location);
}

void UserDirectory::forgetServerData()
{
    m_users.discard();
}
