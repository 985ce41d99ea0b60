#include "UserListModel.h"

#include "providers/DashboardProvider.h"

UserListModel::UserListModel(DashboardProvider &provider, QObject *parent)
    : QAbstractListModel(parent), m_provider(provider), m_users(provider.userDetailsList())
{
    connect(&m_provider, &DashboardProvider::changed, this, &UserListModel::follow);
}

int UserListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_users.size());
}

QVariant UserListModel::data(const QModelIndex &index, int role) const
{
    const UserDetailsPtr user = userAt(index.row());
    if (!user)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return user->Name.value_or(QString());
    default:
        return {};
    }
}

UserDetailsPtr UserListModel::userAt(int row) const
{
    if (row < 0 || row >= m_users.size())
        return {};
    return m_users.at(row);
}

void UserListModel::follow()
{
    const QList<UserDetailsPtr> &shown = m_provider.userDetailsList();
    if (shown.constData() == m_users.constData() && shown.size() == m_users.size()) {
        // Same list: a record may have been edited in place; repaint the rows.
        if (!m_users.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_users.size()) - 1));
        return;
    }
    beginResetModel();
    m_users = shown;
    endResetModel();
}
