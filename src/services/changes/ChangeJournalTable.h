#pragma once

#include "ChangeJournal.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QCache>
#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The change journal as a table, newest first. Opening reads the newest
// megabyte and shows its lines at once; the lines before it are found on a
// worker (reading the file in pieces through one buffer: one buffer the size
// of the file costs more in fresh memory than the reading itself) and added
// below them when found, so a journal of 100,000 changes shows its first
// frame at once. A row is read and parsed when it is first shown. The file
// stays open: the journal only grows at its end, so the lines found keep
// their places. A filter or an export waits for every line, parses them all
// once and keeps them. A line cut short is not a row.
class ChangeJournalTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Time, Account, Deployment, Page, Operation, Target, Sent, Before, Outcome, Reason, ColumnCount };

    explicit ChangeJournalTable(QObject *parent = nullptr);

    // Reads the journal; the reason when it cannot be read (a missing file is an empty journal).
    QString load(const QString &filePath);
    // Every line of the file is a row (the older lines are found after load).
    bool isComplete() const { return !m_older.isRunning() && !m_waitingForOlder; }
    // Waits for the older lines, if they are still being found.
    void complete() const;


    // Keeps the changes of `page` and `operation` (empty: any) whose texts
    // contain `text`, ignoring case.
    void setFilter(QString page, QString operation, QString text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QStringList columnTitles();
    // A row's cells as the view and the spreadsheet show them.
    static QStringList cells(const JournalEntry &entry);
    // The entries shown, newest first (every line parsed): for an export.
    QList<JournalEntry> shownEntries() const;

Q_SIGNALS:
    // The older lines were added below the newest, or could not be read (readFailed first).
    void completed();
    void readFailed(const QString &reason);

private:
    struct Line
    {
        qint64 start;
        qint64 length; // without its newline
    };
    struct Lines
    {
        std::vector<Line> lines; // oldest first
        QString error;
    };

    // The whole lines that begin in [from, to) of `file` (the part of a line
    // before `from` is skipped when `from` is inside a line).
    static Lines findLines(QFile &file, qint64 from, qint64 to);
    void takeOlderLines(const Lines &older) const;
    void insertOlderRows(const std::vector<Line> &older) const;
    const JournalEntry &entryAtLine(qsizetype line) const;
    QByteArray bytesBetween(qint64 start, qint64 end) const;
    void parseAll() const;
    static bool matches(const JournalEntry &entry, const QString &page, const QString &operation, const QString &text);

    mutable QFile m_file;
    // Lines, newest first; every member below changes in const functions only
    // to take in lines the worker found, which the view sees as rows added.
    mutable std::vector<Line> m_lines;
    mutable QList<qsizetype> m_shown; // line numbers, newest first
    mutable QCache<qsizetype, JournalEntry> m_recent{4000};
    mutable std::vector<JournalEntry> m_all; // every line parsed, once a filter needed them
    mutable QFuture<Lines> m_older;
    mutable bool m_waitingForOlder = false;
    QFutureWatcher<Lines> *m_olderWatcher;
};
