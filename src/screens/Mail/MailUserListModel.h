#pragma once

#include "models/UserDetailsModel.h"

#include <QAbstractListModel>

class MailRecipients;

// The users of the mail page, one checkable row each with Name, Email and
// Broker on three lines (an absent value shows as empty text). Ticking a row
// adds the user to the ticked ones, clearing removes it; the tick shows
// whether a user with the row's userId is ticked.
class MailUserListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Name, e-mail and broker as one text, for the search field.
    static constexpr int SearchRole = Qt::UserRole + 1;

    explicit MailUserListModel(MailRecipients &mail, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void follow();

    MailRecipients &m_mail;
    QList<UserDetailsPtr> m_users;
};
