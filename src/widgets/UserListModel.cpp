#include "UserListModel.h"

#include "providers/UserDirectory.h"

UserListModel::UserListModel(UserDirectory &directory, QObject *parent)
    : RecordListModel(
          [&directory]() -> const QList<UserDetailsPtr> & { return directory.userDetailsList(); },
          [](const UserDetailsPtr &user) { return user->Name.value_or(QString()); }, parent)
{
    connect(&directory, &UserDirectory::changed, this, [this] { follow(); });
}
