#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class ChipRow;
class CustomTextField;
class QSpacerItem;
class UserPicker;
class LogViewer;
class QPushButton;
class UserDirectory;
class UserLogs;

// USER LOG FILE: the segment chips, the user, the day, "GET" and
// "Download", and below them the fetched log in a viewer with search and a
// line filter. The holder keeps everything but the "Select Date" field's
// text and the shown log, which is emptied each time the page opens.
class UserLogFile : public QWidget
{
    Q_OBJECT

public:
    UserLogFile(UserLogs &logs, UserDirectory &directory, QWidget *parent = nullptr);

    LogViewer *viewer() const { return m_viewer; }

private:
    QWidget *buildControls();
    QCoro::Task<void> pickDate();
    void sync();

    UserLogs &m_logs;
    UserDirectory &m_directory;
    ChipRow *m_chips = nullptr;
    UserPicker *m_userPicker = nullptr;
    QSpacerItem *m_bottomSpace = nullptr;
    CustomTextField *m_dateField = nullptr;
    QPushButton *m_getButton = nullptr;
    QPushButton *m_downloadButton = nullptr;
    LogViewer *m_viewer = nullptr;
    QString m_shownText; // the text the viewer holds (shared, not copied)
};
