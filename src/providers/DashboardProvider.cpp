#include "DashboardProvider.h"

#include "services/UiPrompts.h"
#include "services/api_services.h"

#include <nlohmann/json.hpp>

#include <QColor>

DashboardProvider::DashboardProvider(UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_prompts(prompts)
{
}

void DashboardProvider::updatePageIndex(int index)
{
    m_pageIndex = index;
    Q_EMIT changed();
}

namespace {

// A user without "Name" has the empty name: only the empty query finds it.
QStringList lowerCaseNames(const QList<UserDetailsPtr> &users)
{
    QStringList names;
    names.reserve(users.size());
    for (const UserDetailsPtr &user : users)
        names.append(user->Name ? user->Name->toLower() : QString());
    return names;
}

} // namespace

QCoro::Task<void> DashboardProvider::getUserDetailsListnew()
{
    // A failure propagates before anything is stored, so both lists stay.
    QList<UserDetailsPtr> users = co_await api_services::getUserDetailsList();
    // Both lists are in place before anyone hears of the change.
    m_allLowerNames = lowerCaseNames(users);
    m_allUserDetailsList = std::move(users);
    updateTradeData(m_allUserDetailsList);
}

void DashboardProvider::updateTradeData(QList<UserDetailsPtr> users)
{
    m_userDetailsList = std::move(users);
    Q_EMIT changed();
}

void DashboardProvider::searchUser(const QString &query)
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

void DashboardProvider::getIsAutoModel(const UserDetailsModel &user)
{
    updateIsAutoModel(IsAutoModel::fromUserDetails(user));
}

void DashboardProvider::updateIsAutoModel(IsAutoModel model)
{
    m_isAutoModel = std::move(model);
    Q_EMIT changed();
}

QCoro::Task<void> DashboardProvider::submitIsAuto(IsAutoModel model)
{
    const bool stored = co_await api_services::updateAutoTrade(model.toJson());
    if (stored)
        m_prompts->notice(QStringLiteral("update successfully!"), QColor(0xFF4CAF50u), NoticeKind::Replace);
}

QCoro::Task<void> DashboardProvider::updateIsLocal(qint64 userId, int location)
{
    bool stored = false;
    try {
        stored = co_await api_services::updateTradeLocation(userId, location);
    } catch (const std::exception &) {
        co_return; // the request client has already printed the error
    }
    if (stored)
        m_prompts->notice(QStringLiteral("Updated Succesfully"), std::nullopt, NoticeKind::Replace);
}
