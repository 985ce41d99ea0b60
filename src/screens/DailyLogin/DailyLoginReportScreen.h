#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class CardListView;
class DailyLoginListModel;
class DailyLoginTile;
class DailyLogins;
class DateRangeFields;
class LoadStatusView;
class QLabel;
class QPushButton;
class UiPrompts;
class UserDirectory;
class UserPicker;

// DAILY LOGIN REPORT: the logins of one user over at most 30 days. A line with
// the user drop-down, the "From Date" / "To Date" fields and "Search"; under
// it a thin bar while a search runs, a hint while no user is chosen, the
// header band and one card per login.
//
// The page is built afresh on every visit: it starts with no user chosen,
// while the range and the rows of the last search stay in the holder; the
// date fields show the kept range, since it is what Search sends. Under the
// controls the page says what the rows are: loading, failed with Retry, the
// rows of an earlier search after a failed one, or why there are none. Opening the page sends nothing (no user is chosen then); only
// "Search" with a user and both days searches.
class DailyLoginReportScreen : public QWidget
{
    Q_OBJECT

public:
    // The directory gives the users of the drop-down (USER REPORT loads them).
    DailyLoginReportScreen(DailyLogins &logins, UserDirectory &directory, UiPrompts &prompts,
                           QWidget *parent = nullptr);

    UserPicker *userPicker() const { return m_picker; }
    DateRangeFields *dateFields() const { return m_dates; }
    CardListView *listView() const { return m_list; }
    DailyLoginListModel *listModel() const { return m_model; }
    LoadStatusView *loadStatus() const { return m_status; }

    // What "Search" does: searches, or says what is missing.
    void search();
    QCoro::Task<void> searchAndTell();

private:
    QWidget *buildControls(UserDirectory &directory, UiPrompts &prompts);
    void buildList();
    void redraw();

    DailyLogins &m_logins;
    UserPicker *m_picker = nullptr;
    DateRangeFields *m_dates = nullptr;
    QLabel *m_hint = nullptr;
    LoadStatusView *m_status = nullptr;
    CardListView *m_list = nullptr;
    DailyLoginListModel *m_model = nullptr;
    DailyLoginTile *m_tile = nullptr;
    // "Search" was pressed without both days: the hint asks for them.
    bool m_askForDays = false;
};
