#include "UserListModel.h"

#include "CardDelegate.h"
#include "providers/UserDirectory.h"

UserListModel::UserListModel(UserDirectory &directory, QObject *parent)
    : QAbstractListModel(parent), m_directory(directory), m_users(directory.userDetailsList())
{
    connect(&m_directory, &UserDirectory::changed, this, &UserListModel::follow);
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
    case RecordRole:
        return QVariant::fromValue(user);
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
    const QList<UserDetailsPtr> &shown = m_directory.userDetailsList();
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
