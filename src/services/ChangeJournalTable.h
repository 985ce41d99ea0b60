#pragma once

#include "ChangeJournal.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QCache>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The change journal as a table, newest first. The file is read whole and
// only its line starts are found at once; a row is parsed when it is first
// shown, so a journal of 100,000 changes opens at once. A filter parses
// every line once and keeps them. A line cut short is not a row.
class ChangeJournalTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Time, Account, Deployment, Page, Operation, Target, Sent, Before, Outcome, Reason, ColumnCount };

    explicit ChangeJournalTable(QObject *parent = nullptr);

    // Reads the journal; the reason when it cannot be read (a missing file is an empty journal).
    QString load(const QString &filePath);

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

private:
    const JournalEntry &entryAtLine(qsizetype line) const;
    void parseAll() const;
    static bool matches(const JournalEntry &entry, const QString &page, const QString &operation, const QString &text);

    QByteArray m_bytes;
    QList<qsizetype> m_lineStarts; // of whole lines, oldest first; one more entry marks the end
    QList<qsizetype> m_shown;      // line numbers, newest first
    mutable QCache<qsizetype, JournalEntry> m_recent{4000};
    mutable std::vector<JournalEntry> m_all; // every line parsed, once a filter needed them
};
