#pragma once

#include "AutoTradeDraft.h"
#include "CompanyDirectory.h"
#include "DailyLogins.h"
#include "UserDirectory.h"
#include "UserLogs.h"

#include <QObject>

class UiPrompts;

// Shared state of navigation and of the user pages, made of parts that each
// announce their own changes: a page listens only to the part it shows.
// - the shown page (pageIndex);
// - the user directory (userDirectory());
// - the pending auto-trade record (autoTrade());
// - the daily login report (dailyLogins()).
// - the user log file (userLogs()).
// - the equity companies (companies()).
class DashboardProvider : public QObject
{
    Q_OBJECT

public:
    explicit DashboardProvider(UiPrompts *prompts, QObject *parent = nullptr);

    int pageIndex() const { return m_pageIndex; }
    // Sets the shown page and notifies, also when the index is unchanged.
    void updatePageIndex(int index);

    UserDirectory &userDirectory() { return m_userDirectory; }
    AutoTradeDraft &autoTrade() { return m_autoTrade; }
    DailyLogins &dailyLogins() { return m_dailyLogins; }
    UserLogs &userLogs() { return m_userLogs; }
    CompanyDirectory &companies() { return m_companies; }

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

Q_SIGNALS:
    void pageIndexChanged(int index);

private:
    int m_pageIndex = 0;
    UserDirectory m_userDirectory;
    AutoTradeDraft m_autoTrade;
    DailyLogins m_dailyLogins;
    UserLogs m_userLogs; // after m_userDirectory, which it reads
    CompanyDirectory m_companies;
};
