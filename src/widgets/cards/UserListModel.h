#pragma once

#include "RecordListModel.h"
#include "models/UserDetailsModel.h"

class UserDirectory;

// The users shown on USER REPORT (the directory's userDetailsList), one row
// per user, named by the user's name; a screen reader hears the whole card
// (AccessibleTextRole). UserDetailTile paints them.
class UserListModel : public RecordListModel<UserDetailsPtr>
{
public:
    explicit UserListModel(UserDirectory &directory, QObject *parent = nullptr);

    // The record of a row; null for a row out of range.
    UserDetailsPtr userAt(int row) const { return recordAt(row); }

    QVariant data(const QModelIndex &index, int role) const override;
};
