/*
 * Serves the directory's user list as rows and builds the spoken text itself; other roles go to
 * RecordListModel. The directory is held by reference and must outlive the model's use of it.
 */
#include "UserListModel.h"

#include "providers/UserDirectory.h"
#include "services/async/Clock.h"
#include "services/text/UserCardText.h"

UserListModel::UserListModel(UserDirectory &directory, QObject *parent)
    : RecordListModel(
          [&directory]() -> const QList<UserDetailsPtr> & { return directory.userDetailsList(); },
          [](const UserDetailsPtr &user) { return user->Name.value_or(QString()); }, parent)
{
    connect(&directory, &UserDirectory::changed, this, [this] { follow(); });
}

QVariant UserListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::AccessibleTextRole)
        return RecordListModel::data(index, role);
    // Built on each request, so it is worded for the present time.
    const UserDetailsPtr user = userAt(index.row());
    return user ? UserCardText::of(*user, Clock::now()).spoken() : QVariant();
}
