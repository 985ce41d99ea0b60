#pragma once

#include "LoadState.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class UiPrompts;
class UserDirectory;

// USER LOG FILE's state: the segment, the chosen user, the day, the file
// name fixed by "GET", and the fetched log with its decoded text. It lives as
// long as the application, so everything but the shown text survives leaving
// the page.
class UserLogs : public QObject
{
    Q_OBJECT

public:
    UserLogs(UserDirectory &directory, UiPrompts *prompts, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    QString selectedSectionType() const { return m_selectedSectionType; }
    std::optional<QString> selectedLogUser() const { return m_selectedLogUser; }
    std::optional<QString> logUserPrefix() const { return m_logUserPrefix; }
    std::optional<QString> logUserBroker() const { return m_logUserBroker; }
    std::optional<QDate> selectedDate() const { return m_selectedDate; }
    std::optional<QString> fileName() const { return m_fileName; }
    // Whether any answer has come from the log server. The answer itself is
    // let go once decoded: the log is held once, as logText.
    bool hasLogResponse() const { return m_hasLogResponse; }
    const QString &logText() const { return m_log.value(); }
    // Download is offered only for a real log.
    bool canDownload() const;
    // What a GET asked for: the shown log belongs to it.
    struct Query
    {
        QString loginId;
        QDate date;
        QString section;
    };
    // The fetches of the log: busy, the query of the shown log, the newest one's failure.
    const LoadState &fetches() const { return m_log; }
    // "No log of <user> for dd-MM-yyyy (BANKNIFTY)" after an answer that
    // holds no log; the empty text otherwise.
    QString emptyText() const;

    void updateSelectedSecrionType(QString section);
    // The first user of the full list with this LoginId gives the file name's
    // prefix (userId "_" FirstName) and the broker; no such user unsets both.
    void updateSelectedLoguser(QString loginId);
    // The date picker: opens on the chosen day (today when none), offers
    // 1 January 2000 to today; a cancelled picker changes nothing.
    QCoro::Task<void> selectDateNow();
    void updateselectedDate(QDate date);
    void updateFileName(QString name);
    // Asks the log server for fileName in the user's folder of the segment
    // and keeps the decoded answer. True when this fetch's answer was kept;
    // false when nothing was asked (no user; a broker or first name that
    // cannot be part of a path on the log server, which an error notice
    // names), a newer fetch overtook it, or it failed (recorded in
    // fetches(); what is shown stays).
    QCoro::Task<bool> getUserLogFileString();
    // Decodes the last answer into logText (nothing: the empty text).
    void updateLogText(std::optional<QByteArray> response);

    // "GET": without a date nothing happens; otherwise fixes fileName, fetches
    // and decodes the answer this fetch kept.
    QCoro::Task<void> get();

    // Saves the text as UTF-8 to fileName + ".txt" in the selected segment's
    // folder, replacing an older file only once all of it is written. True on
    // success, false on any failure.
    QCoro::Task<bool> writeJsonToFile(QString text);
    // "Download": the whole log, then the green or red notice.
    QCoro::Task<void> download();
    // The lines the viewer's filter kept, as fileName + "_filtered.txt",
    // with the same notices.
    QCoro::Task<void> downloadLines(QString lines);

    // Downloads/ORVIX/User Logs/<segment>; empty when the platform names no
    // Downloads folder or the segment is not one folder name.
    QString logFolder() const;
    // The file name as one path component: "/", "\", ":", the characters
    // Windows refuses (<>"|?*) and control characters become "_", and so
    // does every "..", so no name reaches outside the folder. Direction
    // controls are removed.
    static QString safeFileName(QString name);

Q_SIGNALS:
    void changed();

private:
    // The notice for a user whose broker or first name cannot be one folder
    // or file name on the log server; nullopt when both can.
    std::optional<QString> unusableLogPath(const QString &fileName) const;
    QCoro::Task<bool> save(QString name, QString text);
    QCoro::Task<void> saveWithNotice(QString name, QString text);

    UserDirectory &m_directory;
    UiPrompts *m_prompts;
    Loadable<QString, Query> m_log;
    QString m_selectedSectionType = QStringLiteral("BANKNIFTY");
    std::optional<QString> m_selectedLogUser;
    std::optional<QString> m_logUserPrefix;
    std::optional<QString> m_logUserFirstName;
    std::optional<QString> m_logUserBroker;
    std::optional<QDate> m_selectedDate;
    std::optional<QString> m_fileName;
    bool m_hasLogResponse = false;
    bool m_answerWasEmpty = false; // the shown answer held no log
};
