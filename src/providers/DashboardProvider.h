#pragma once

#include "models/IsAutoModel.h"
#include "models/UserDetailsModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

class UiPrompts;

// Shared state of the USER REPORT family of pages and of navigation: the
// shown page, the user directory, the pending auto-trade record, daily logins,
// log files and equity companies. Every change ends with changed().
class DashboardProvider : public QObject
{
    Q_OBJECT

public:
    explicit DashboardProvider(UiPrompts *prompts, QObject *parent = nullptr);

    // --- navigation
    int pageIndex() const { return m_pageIndex; }
    // Sets the shown page and notifies, also when the index is unchanged.
    void updatePageIndex(int index);

    // --- user directory
    // Every user of the last successful fetch, in the back end's order.
    const QList<UserDetailsPtr> &allUserDetailsList() const { return m_allUserDetailsList; }
    // The users shown on USER REPORT: all of them, or the last search's result.
    // Both lists hold the same record objects, so an in-place edit shows in both.
    const QList<UserDetailsPtr> &userDetailsList() const { return m_userDetailsList; }
    // Fetches all users; on success both lists become the answer. A failure
    // leaves both lists as they were, shows nothing and propagates, so a
    // dialog awaiting the reload stays open.
    QCoro::Task<void> getUserDetailsListnew();
    void updateTradeData(QList<UserDetailsPtr> users);
    // Shows the users whose name contains the query, ignoring case; always
    // searches all users, so the empty query brings every user back.
    void searchUser(const QString &query);

    // --- auto-trade settings of one user
    // The pending record of the last auto-trade dialog opened.
    const IsAutoModel &isAutoModel() const { return m_isAutoModel; }
    void getIsAutoModel(const UserDetailsModel &user);
    void updateIsAutoModel(IsAutoModel model);
    // Sends the settings; a green notice when the back end took them.
    QCoro::Task<void> submitIsAuto(IsAutoModel model);
    // Sends the trade location (1 local, 0 server); a notice when the back end
    // took it. Failures show nothing and are not passed on.
    QCoro::Task<void> updateIsLocal(qint64 userId, int location);

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    int m_pageIndex = 0;
    QList<UserDetailsPtr> m_allUserDetailsList;
    // The names of m_allUserDetailsList lower-cased once per fetch, so a
    // search over many users compares without converting every name again.
    QStringList m_allLowerNames;
    QList<UserDetailsPtr> m_userDetailsList;
    IsAutoModel m_isAutoModel;
};
