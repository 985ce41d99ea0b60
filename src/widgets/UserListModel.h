#pragma once

#include "models/UserDetailsModel.h"

#include <QAbstractListModel>
#include <QList>

class UserDirectory;

// The users shown on USER REPORT (the directory's userDetailsList), one row
// per user, each record under RecordRole. Rows are painted on demand by
// UserDetailTile.
class UserListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit UserListModel(UserDirectory &directory, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The record of a row; null for a row out of range.
    UserDetailsPtr userAt(int row) const;

private:
    void follow();

    UserDirectory &m_directory;
    QList<UserDetailsPtr> m_users;
};
