#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// Named values of a change: what was sent, what the record held before.
using JournalValues = QList<std::pair<QString, QString>>;

// What a page says about a change before it is sent: where it was made,
// what it does, the record it targets, the values sent and, where the
// console had them, the values held before.
struct ChangeRecord
{
    QString page;      // "CONFIGURATION"
    QString operation; // "update lot size"
    QString target;    // "BANKNIFTY lot size (id 1)"
    JournalValues sent;
    JournalValues before; // empty: not known
};

// One line of the journal: the change, who made it where and when, and how it ended.
struct JournalEntry
{
    QString time;       // UTC, ISO 8601 with milliseconds
    QString account;    // the operating-system account
    QString deployment; // the back end the change went to
    ChangeRecord change;
    QString outcome; // "stored", "not confirmed", "failed", "uncertain"
    QString reason;  // why, for any outcome but "stored"
    QString profile; // the name of the deployment profile in use ("Production")
};

// A journal that could not be written, with the reason.
class JournalError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The change journal: every change the console sends, one JSON object per
// line, appended to a file only its owner may read or write. Each line is
// written with one append under an exclusive lock and flushed to disk
// (fsync) before append returns, so two consoles interleave only whole
// lines, and a tail cut short by a writer that died is cut back to the last
// whole line before the next one is added. Values are stored with the
// current token and cookie replaced by "***": a journal never holds a secret.
class ChangeJournal
{
public:
    explicit ChangeJournal(QString filePath);

    const QString &filePath() const { return m_filePath; }

    // Creates the folder and the file (owner-only) when missing; throws
    // JournalError when the file cannot be opened for appending.
    void checkWritable() const;
    // Appends the entry; throws JournalError when it is not on disk.
    void append(const JournalEntry &entry) const;

    // The line of an entry, its final newline included.
    static QByteArray lineOf(const JournalEntry &entry);
    // The entry of a line; nullopt for a line that is not one (cut short).
    static std::optional<JournalEntry> parse(QByteArrayView line);

    // The journal the console writes: set at start; until then the default.
    static ChangeJournal &current();
    static void setCurrent(std::shared_ptr<ChangeJournal> journal);
    // "change-journal.jsonl" in the console's data folder.
    static QString defaultPath();

    // The fields the console fills in itself.
    static QString operatingSystemAccount();
    // The back end's address without user name, password, query or fragment.
    static QString deploymentName();
    // The name of the deployment profile in use.
    static QString profileName();
    // The pages and operations that make changes, for the view's filters.
    static QStringList knownPages();
    static QStringList knownOperations();

private:
    QString m_filePath;
};
