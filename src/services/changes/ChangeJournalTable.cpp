/*
 * Shows a journal file as a table, newest entry first, without parsing the whole file up front.
 * load finds the lines in the last megabyte at once and leaves the rest to a worker, whose result
 * is added below them. Lines are kept as offsets and lengths, and an entry is parsed when a cell
 * needs it. Filtering by a value and shownEntries first wait for the worker and parse everything.
 * m_lines holds every known line, while m_shown holds the indexes into it that pass the filter.
 */
#include "ChangeJournalTable.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>

namespace {

// Two values read like "id: 1; size: 30".
QString valuesText(const JournalValues &values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (const auto &[name, value] : values)
        parts.append(name + QStringLiteral(": ") + value);
    return parts.join(QStringLiteral("; "));
}

} // namespace

ChangeJournalTable::ChangeJournalTable(QObject *parent)
    : QAbstractTableModel(parent), m_olderWatcher(new QFutureWatcher<Lines>(this))
{
    // complete() may already have taken this result before the signal arrives; the flag keeps the
    // same lines from being added twice.
    connect(m_olderWatcher, &QFutureWatcher<Lines>::finished, this, [this] {
        if (m_waitingForOlder)
            takeOlderLines(m_olderWatcher->result());
    });
}

QString ChangeJournalTable::load(const QString &filePath)
{
    // Takes in a pending result for the previous file first; otherwise it would later be added to
    // the lines of the new one.
    complete();
    beginResetModel();
    m_file.close();
    m_lines.clear();
    m_shown.clear();
    m_recent.clear();
    m_all.clear();
    QString error;
    m_file.setFileName(filePath);
    if (!m_file.open(QIODevice::ReadOnly)) {
        // A journal that does not exist yet is no error: the table is just empty.
        if (m_file.exists())
            error = QStringLiteral("The change journal %1 cannot be read: %2").arg(filePath, m_file.errorString());
        endResetModel();
        return error;
    }
    // The newest lines now; the ones before them from a worker.
    constexpr qint64 newestSize = 1 << 20;
    const qint64 size = m_file.size();
    // A file of 3 MiB is read from offset 2097152; one of up to 1 MiB is read whole, and no worker
    // starts.
    const qint64 newestFrom = std::max<qint64>(0, size - newestSize);
    const Lines newest = findLines(m_file, newestFrom, size);
    error = newest.error;
    // findLines gives file order, so the lines are reversed: index 0 is the newest.
    m_lines.assign(newest.lines.rbegin(), newest.lines.rend());
    for (qsizetype line = 0; line < qsizetype(m_lines.size()); ++line)
        m_shown.append(line);
    // The worker stops where the oldest line found here begins, so the line that straddles
    // newestFrom falls to it, with no gap or overlap. If no whole line was found, it scans up to
    // `size`.
    const qint64 olderEnd = m_lines.empty() ? size : m_lines.back().start;
    if (newestFrom > 0 && error.isEmpty()) {
        m_waitingForOlder = true;
        // The worker opens the file itself, since m_file and its read position stay in use by
        // bytesBetween.
        m_older = QtConcurrent::run([filePath, olderEnd] {
            QFile file(filePath);
            if (!file.open(QIODevice::ReadOnly))
                return Lines{{}, QStringLiteral("The change journal %1 cannot be read: %2").arg(filePath, file.errorString())};
            return findLines(file, 0, olderEnd);
        });
        m_olderWatcher->setFuture(m_older);
    }
    endResetModel();
    return error;
}

// Finds whole, non-empty lines, without their newlines. In "ab\ncd\nef" a scan from 0 gives {0, 2}
// and {3, 2} and drops the tail "ef"; a scan from 1 gives only {3, 2}, as it cannot know where the
// first line began.
ChangeJournalTable::Lines ChangeJournalTable::findLines(QFile &file, qint64 from, qint64 to)
{
    constexpr qint64 pieceSize = 1 << 20;
    std::vector<char> piece(static_cast<size_t>(pieceSize));
    Lines found;
    found.lines.reserve(size_t((to - from) / 256 + 1));
    if (!file.seek(from))
        return {{}, QStringLiteral("The change journal %1 cannot be read: %2").arg(file.fileName(), file.errorString())};
    qint64 pieceStart = from;
    // Inside a line: it begins before `from` and belongs to the part before.
    qint64 lineStart = from == 0 ? 0 : -1;
    while (pieceStart < to) {
        const qint64 got = file.read(piece.data(), std::min(pieceSize, to - pieceStart));
        if (got < 0)
            return {{}, QStringLiteral("The change journal %1 cannot be read: %2").arg(file.fileName(), file.errorString())};
        if (got == 0)
            break;
        const char *begin = piece.data();
        const char *end = begin + got;
        for (const char *at = begin; at < end;) {
            const auto *newline = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
            if (!newline)
                break;
            // Positions are offsets in the file, not in the piece, so a line that spans two pieces
            // is still measured correctly.
            const qint64 newlineAt = pieceStart + (newline - begin);
            // Whole lines only: a tail without its newline is a write cut short.
            if (lineStart >= 0 && newlineAt > lineStart)
                found.lines.push_back({lineStart, newlineAt - lineStart});
            lineStart = newlineAt + 1;
            at = newline + 1;
        }
        pieceStart += got;
    }
    return found;
}

// Blocks until the worker is done, then adds its lines in this call instead of waiting for the
// signal.
void ChangeJournalTable::complete() const
{
    if (!m_waitingForOlder)
        return;
    m_older.waitForFinished();
    takeOlderLines(m_older.result());
}

// Const because reading methods reach it through complete(); the cast is needed to emit signals.
// completed() follows in each case, after readFailed() when the scan failed.
void ChangeJournalTable::takeOlderLines(const Lines &older) const
{
    m_waitingForOlder = false;
    auto *self = const_cast<ChangeJournalTable *>(this);
    if (!older.error.isEmpty())
        Q_EMIT self->readFailed(older.error);
    if (!older.lines.empty())
        insertOlderRows(older.lines);
    Q_EMIT self->completed();
}

// Older lines go to the end, so existing indexes, including the keys of m_recent, stay valid. With
// 100 lines known and 50 older ones, the new rows are 100 to 149.
void ChangeJournalTable::insertOlderRows(const std::vector<Line> &older) const
{
    auto *self = const_cast<ChangeJournalTable *>(this);
    const auto first = qsizetype(m_lines.size());
    const auto count = qsizetype(older.size());
    // Only the unfiltered list can be shown before every line is known.
    self->beginInsertRows({}, int(m_shown.size()), int(m_shown.size() + count - 1));
    m_lines.insert(m_lines.end(), older.rbegin(), older.rend());
    for (qsizetype line = first; line < first + count; ++line)
        m_shown.append(line);
    self->endInsertRows();
}

QByteArray ChangeJournalTable::bytesBetween(qint64 start, qint64 end) const
{
    if (!m_file.seek(start))
        return {};
    return m_file.read(end - start);
}

// Looks in the full list, then in the cache, and only then reads the file. A line that cannot be
// parsed gives an empty entry, so its row remains. The cache owns what it holds and may drop it on
// a later insert, so use the reference before the next call.
const JournalEntry &ChangeJournalTable::entryAtLine(qsizetype line) const
{
    if (!m_all.empty())
        return m_all[size_t(line)];
    if (const JournalEntry *cached = m_recent.object(line))
        return *cached;
    const Line &at = m_lines[size_t(line)];
    auto *entry = new JournalEntry(ChangeJournal::parse(bytesBetween(at.start, at.start + at.length)).value_or(JournalEntry{}));
    m_recent.insert(line, entry);
    return *entry;
}

void ChangeJournalTable::parseAll() const
{
    // Must come first: m_all needs one entry for each line, and complete() can lengthen m_lines.
    complete();
    if (!m_all.empty() || m_lines.empty())
        return;
    std::vector<JournalEntry> all(m_lines.size());
    // Oldest first, a run of lines of about a megabyte at a time.
    constexpr qint64 runSize = 1 << 20;
    for (auto first = qsizetype(m_lines.size()) - 1; first >= 0;) {
        qsizetype last = first;
        const qint64 runStart = m_lines[size_t(first)].start;
        while (last > 0 && m_lines[size_t(last - 1)].start + m_lines[size_t(last - 1)].length - runStart <= runSize)
            --last;
        const QByteArray bytes =
            bytesBetween(runStart, m_lines[size_t(last)].start + m_lines[size_t(last)].length);
        for (qsizetype line = first; line >= last; --line) {
            const Line &at = m_lines[size_t(line)];
            // If the read came back short, lines beyond its end get an empty text and so an empty
            // entry.
            const qint64 offset = at.start - runStart;
            const QByteArrayView text =
                offset + at.length <= bytes.size() ? QByteArrayView(bytes).sliced(offset, at.length) : QByteArrayView();
            all[size_t(line)] = ChangeJournal::parse(text).value_or(JournalEntry{});
        }
        first = last - 1;
    }
    // Stored only when complete, because entryAtLine takes a non-empty m_all as covering every
    // line.
    m_all = std::move(all);
    m_recent.clear();
}

// An empty criterion matches everything, and the others must all hold. The text may occur in any
// one cell, in upper or lower case.
bool ChangeJournalTable::matches(const JournalEntry &entry, const QString &page, const QString &operation,
                                 const QString &text)
{
    if (!page.isEmpty() && entry.change.page != page)
        return false;
    if (!operation.isEmpty() && entry.change.operation != operation)
        return false;
    if (text.isEmpty())
        return true;
    const QStringList shown = cells(entry);
    return std::any_of(shown.cbegin(), shown.cend(),
                       [&text](const QString &cell) { return cell.contains(text, Qt::CaseInsensitive); });
}

void ChangeJournalTable::setFilter(QString page, QString operation, QString text)
{
    // parseAll and complete can insert rows and emit signals, which must not happen inside a model
    // reset. As they also end the wait for older lines, no unfiltered rows can join a filtered
    // list later.
    const bool everything = page.isEmpty() && operation.isEmpty() && text.isEmpty();
    // Every line is known, and parsed for a filter, before the rows change.
    if (!everything)
        parseAll();
    else
        complete();
    beginResetModel();
    m_shown.clear();
    for (qsizetype line = 0; line < qsizetype(m_lines.size()); ++line)
        if (everything || matches(entryAtLine(line), page, operation, text))
            m_shown.append(line);
    endResetModel();
}

int ChangeJournalTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ChangeJournalTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The tooltip repeats the cell's text, so a value too long for its column can be read in full.
QVariant ChangeJournalTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return cells(entryAtLine(m_shown[index.row()])).value(index.column());
}

QVariant ChangeJournalTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnTitles().value(section);
}

QStringList ChangeJournalTable::columnTitles()
{
    return {QStringLiteral("Time (UTC)"), QStringLiteral("Account"),   QStringLiteral("Deployment"),
            QStringLiteral("Page"),       QStringLiteral("Operation"), QStringLiteral("Record"),
            QStringLiteral("Sent"),       QStringLiteral("Before"),    QStringLiteral("Outcome"),
            QStringLiteral("Reason")};
}

// The order must follow columnTitles(), since data() picks a cell by its column number. The text
// filter searches these same strings.
QStringList ChangeJournalTable::cells(const JournalEntry &entry)
{
    return {entry.time,
            entry.account,
            entry.profile.isEmpty() ? entry.deployment : entry.profile + QStringLiteral(" — ") + entry.deployment,
            entry.change.page,
            entry.change.operation,
            entry.change.target,
            valuesText(entry.change.sent),
            valuesText(entry.change.before),
            entry.outcome,
            entry.reason};
}

QList<JournalEntry> ChangeJournalTable::shownEntries() const
{
    // With no filter set, this can still append older rows to m_shown, so it has to run before the
    // size is taken and the loop starts.
    parseAll();
    QList<JournalEntry> shown;
    shown.reserve(m_shown.size());
    for (const qsizetype line : m_shown)
        shown.append(entryAtLine(line));
    return shown;
}
