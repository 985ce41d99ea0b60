#pragma once

#include "LoadState.h"
#include "RecordFocus.h"
#include "models/UserDetailsModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class UiPrompts;

// The user directory: every user of the last successful fetch, the users
// shown on USER REPORT, and the changes an operator makes to users. Both
// lists hold the same record objects, so an in-place edit shows in both.
class UserDirectory : public QObject
{
    Q_OBJECT

public:
    explicit UserDirectory(UiPrompts *prompts, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    // Every user of the last successful fetch, in the back end's order.
    const QList<UserDetailsPtr> &allUserDetailsList() const { return m_users.value(); }
    // The users shown: all of them, or the last search's result.
    const QList<UserDetailsPtr> &userDetailsList() const { return m_userDetailsList; }

    // Fetches all users; the newest fetch's answer becomes both lists. A
    // failure leaves both lists as they were, is recorded in fetches() and
    // propagates, so a dialog awaiting the reload learns of it.
    QCoro::Task<void> getUserDetailsListnew();
    void updateTradeData(QList<UserDetailsPtr> users);
    // A record of the lists was edited in place: listeners redraw it.
    void recordEdited() { Q_EMIT changed(); }
    // Shows the users whose name contains the query, ignoring case; always
    // searches all users, so the empty query brings every user back.
    void searchUser(const QString &query);
    // The search the shown users answer; empty: every user.
    const QString &searchQuery() const { return m_searchQuery; }
    // Shows only the users with these keys (ReadinessChecks::userKey), again
    // after every reload, until a search or clearFocus().
    void focusUsers(QString why, const QStringList &keys);
    void clearFocus();
    // What the shown users have in common; empty when all are shown.
    const QString &focusText() const { return m_focus.why; }
    // Why no user is shown: the search found nobody, or the back end has
    // none; the empty text while users are shown or none were loaded.
    QString emptyText() const;
    // The fetches of the list: busy, when loaded, the newest one's failure.
    const LoadState &fetches() const { return m_users; }

    // Changes: true when the back end confirmed with 200, false for another
    // success status; a failed request raises.
    QCoro::Task<bool> updateCommanMsg(QString message);
    // A record without an id addresses nobody: raises without sending.
    QCoro::Task<bool> updateUserMsg(std::optional<qint64> userId, QString message);
    QCoro::Task<bool> updateIsLocal(qint64 userId, int location);

Q_SIGNALS:
    // Either list changed, or a record in them was edited in place.
    void changed();

private:
    UiPrompts *m_prompts;
    Loadable<QList<UserDetailsPtr>> m_users;
    // The names of every user lower-cased once per fetch, so a
    // search over many users compares without converting every name again.
    QStringList m_allLowerNames;
    QList<UserDetailsPtr> m_userDetailsList;
    QString m_searchQuery; // the search shown; empty: every user
    RecordFocus m_focus;
};
