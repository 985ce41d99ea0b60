#pragma once

#include <QObject>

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

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    int m_pageIndex = 0;
};
