#pragma once

#include "LoadState.h"
#include "models/UserDetailsModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

// Who a mail goes to: the users with the ticked ones (in ticking order) and
// the addresses typed in To, and what "Send Mail" makes of them. changed()
// follows every change of the list, the ticks or the typed addresses.
class MailRecipients : public QObject
{
    Q_OBJECT

public:
    explicit MailRecipients(QObject *parent = nullptr);

    const QList<UserDetailsPtr> &users() const { return m_users.value(); }
    const QList<UserDetailsPtr> &selectedUsers() const { return m_selectedUsers; }
    const QString &customEmails() const { return m_customEmails; }

    // Loads the user list (plain GET of the user list). The answer replaces
    // the list and keeps the ticks of users still in it; a failure is logged,
    // keeps the list and the ticks as they were and is recorded in
    // userFetches().
    QCoro::Task<void> getAllUser();
    const LoadState &userFetches() const { return m_users; }
    void updateUserList(std::optional<QList<UserDetailsPtr>> list);
    void updateSelectedUsers();
    bool checkIfAllUsersArePresent() const;
    bool checkUserInSelectedList(qint64 userId) const;
    void addSelectedUser(qint64 userId);
    void removeSelectedUser(qint64 userId);
    void selectAllUsers();
    void unSelectedAllUsers();
    // The users came from a back end no longer in use: they go (and the
    // ticks with them), and a load still running for it is dropped.
    void forgetServerData();

    void updateCustomEmails(QString text);
    // The recipients of customEmails: split at ",", empty pieces dropped.
    QStringList customRecipients() const;

    // What "Send Mail" does: ticked users get one personalised message each
    // (typed addresses are then not used); otherwise the typed addresses get
    // one message together.
    struct SendingPlan
    {
        enum class Kind { None, Personalised, Typed };
        Kind kind = Kind::None;
        qsizetype count = 0;  // messages to send (ticked users with an address), or typed addresses
        QString description;  // "Personalised: 3 ticked users, 1 without an e-mail address (skipped)"
        QString question;     // "Send 3 personalised messages?"
    };
    SendingPlan sendingPlan() const;

Q_SIGNALS:
    void changed();

private:
    UserDetailsPtr findUser(qint64 userId) const;

    Loadable<QList<UserDetailsPtr>> m_users;
    QList<UserDetailsPtr> m_selectedUsers;
    QString m_customEmails;
};
