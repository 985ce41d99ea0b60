/*
 * Builds the parts behind the user pages around one UiPrompts and forwards forgetServerData() to
 * four of them, leaving m_autoTrade as it is.
 */
#include "DashboardProvider.h"

DashboardProvider::DashboardProvider(UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_userDirectory(prompts), m_dailyLogins(prompts), m_userLogs(m_userDirectory, prompts),
      m_companies(prompts)
{
}

void DashboardProvider::updatePageIndex(int index)
{
    m_pageIndex = index;
    Q_EMIT pageIndexChanged(index);
}

void DashboardProvider::forgetServerData()
{
    m_userDirectory.forgetServerData();
    m_dailyLogins.forgetServerData();
    m_userLogs.forgetServerData();
    m_companies.forgetServerData();
}
