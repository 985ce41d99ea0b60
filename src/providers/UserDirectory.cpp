#include "UserDirectory.h"

#include "models/TextBlocks.h"

#include "resources/ColorManager.h"
#include "services/UiPrompts.h"
#include "services/api_services.h"

namespace {

// A user without "Name" has the empty name: only the empty query finds it.
// The names share a few blocks instead of one allocation each (see TextBlocks).
QStringList lowerCaseNames(const QList<UserDetailsPtr> &users)
{
    QStringList names;
    names.reserve(users.size());
    TextBlocks blocks;
    for (const UserDetailsPtr &user : users)
        names.append(user->Name ? blocks.lowered(*user->Name) : QString());
    return names;
}

} // namespace

UserDirectory::UserDirectory(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
}

QCoro::Task<void> UserDirectory::getUserDetailsListnew()
{
    std::optional<QList<UserDetailsPtr>> users;
    try {
        QCoro::Task<QList<UserDetailsPtr>> fetching = api_services::getUserDetailsList();
        users = co_await m_fetches.run(std::move(fetching));
    } catch (const RequestAborted &) {
        throw;
    } catch (const std::exception &) {
        m_prompts->notice(QStringLiteral("Could not load the users; the list shows what it held before."),
                          ColorManager::red(), NoticeKind::Replace);
        throw;
    }
    if (!users)
        co_return; // a newer fetch decides what is shown
    // Both lists are in place before anyone hears of the change.
    m_allLowerNames = lowerCaseNames(*users);
    m_allUserDetailsList = std::move(*users);
    updateTradeData(m_allUserDetailsList);
}

void UserDirectory::updateTradeData(QList<UserDetailsPtr> users)
{
    m_userDetailsList = std::move(users);
    Q_EMIT changed();
}

void UserDirectory::searchUser(const QString &query)
{
    const bool fromAll = !m_allUserDetailsList.isEmpty();
    const QList<UserDetailsPtr> &source = fromAll ? m_allUserDetailsList : m_userDetailsList;
    if (query.isEmpty()) {
        updateTradeData(source); // every name contains the empty text
        return;
    }
    const QStringList names = fromAll ? m_allLowerNames : lowerCaseNames(source);
    const QString needle = query.toLower();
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
