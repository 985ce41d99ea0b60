#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class CardListView;
class DailyLoginListModel;
class DailyLoginTile;
class DailyLogins;
class DateRangeFields;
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
// The page is built afresh on every visit: it starts with no user chosen and
// empty date fields, while the range and the rows of the last search stay in
// the holder. Opening the page sends nothing (no user is chosen then); only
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

    // What "Search" does: searches, or says what is missing.
    void search();
    QCoro::Task<void> searchAndTell();

private:
    QWidget *buildControls(UserDirectory &directory, UiPrompts &prompts);
    void buildList();
    void showChoice();

    DailyLogins &m_logins;
    UserPicker *m_picker = nullptr;
    DateRangeFields *m_dates = nullptr;
    QLabel *m_hint = nullptr;
    CardListView *m_list = nullptr;
    DailyLoginListModel *m_model = nullptr;
    DailyLoginTile *m_tile = nullptr;
    // "Search" was pressed without both days: the hint asks for them.
    bool m_askForDays = false;
    bool m_answerWasEmpty = false; // the last search found no logins
};
