#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class ChipRow;
class LoadStatusView;
class QLabel;
class CustomTextField;
class QSpacerItem;
class UserPicker;
class LogViewer;
class QPushButton;
class UserDirectory;
class UserLogs;

// USER LOG FILE: the segment chips, the user, the day, "GET" and
// "Download", and below them the fetched log in a viewer with search and a
// line filter. The holder keeps everything but the shown log, which is
// emptied each time the page opens; the kept day is shown in "Select Date",
// since it is what GET sends. Under the controls the page says what is
// missing before GET, and whether the log is loading, failed or was empty.
class UserLogFile : public QWidget
{
    Q_OBJECT

public:
    UserLogFile(UserLogs &logs, UserDirectory &directory, QWidget *parent = nullptr);

    LogViewer *viewer() const { return m_viewer; }
    LoadStatusView *loadStatus() const { return m_status; }
    CustomTextField *dateField() const { return m_dateField; }

    // What GET does: fetches, or says what is missing first.
    void get();

private:
    QWidget *buildControls();
    QCoro::Task<void> pickDate();
    void redraw();

    UserLogs &m_logs;
    UserDirectory &m_directory;
    ChipRow *m_chips = nullptr;
    UserPicker *m_userPicker = nullptr;
    QSpacerItem *m_bottomSpace = nullptr;
    CustomTextField *m_dateField = nullptr;
    QPushButton *m_getButton = nullptr;
    QPushButton *m_downloadButton = nullptr;
    LogViewer *m_viewer = nullptr;
    LoadStatusView *m_status = nullptr;
    QLabel *m_hint = nullptr;
    QString m_shownText; // the text the viewer holds (shared, not copied)
};
