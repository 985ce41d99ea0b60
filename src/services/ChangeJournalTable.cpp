#include "ChangeJournalTable.h"

#include <QFile>

#include <algorithm>

namespace {

QString valuesText(const JournalValues &values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (const auto &[name, value] : values)
        parts.append(name + QStringLiteral(": ") + value);
    return parts.join(QStringLiteral("; "));
}

} // namespace

ChangeJournalTable::ChangeJournalTable(QObject *parent) : QAbstractTableModel(parent) {}

QString ChangeJournalTable::load(const QString &filePath)
{
    beginResetModel();
    m_bytes.clear();
    m_lineStarts.clear();
    m_shown.clear();
    m_recent.clear();
    m_all.clear();
    QString error;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly))
        m_bytes = file.readAll();
    else if (file.exists())
        error = QStringLiteral("The change journal %1 cannot be read: %2").arg(filePath, file.errorString());
    // Whole lines only: a tail without its newline is a write cut short.
    qsizetype start = 0;
    while (start < m_bytes.size()) {
        const qsizetype newline = m_bytes.indexOf('\n', start);
        if (newline < 0)
            break;
        if (newline > start)
            m_lineStarts.append(start);
        start = newline + 1;
    }
    m_lineStarts.append(start); // where the last whole line ends
    for (qsizetype line = m_lineStarts.size() - 2; line >= 0; --line)
        m_shown.append(line);
    endResetModel();
    return error;
}

const JournalEntry &ChangeJournalTable::entryAtLine(qsizetype line) const
{
    if (!m_all.empty())
        return m_all[size_t(line)];
    if (const JournalEntry *cached = m_recent.object(line))
        return *cached;
    const qsizetype begin = m_lineStarts[line];
    const qsizetype end = m_bytes.indexOf('\n', begin);
    auto *entry = new JournalEntry(
        ChangeJournal::parse(QByteArrayView(m_bytes).sliced(begin, end - begin)).value_or(JournalEntry{}));
    m_recent.insert(line, entry);
    return *entry;
}

void ChangeJournalTable::parseAll() const
{
    if (!m_all.empty() || m_lineStarts.size() < 2)
        return;
    std::vector<JournalEntry> all;
    all.reserve(size_t(m_lineStarts.size() - 1));
    for (qsizetype line = 0; line + 1 < m_lineStarts.size(); ++line)
        all.push_back(entryAtLine(line));
    m_all = std::move(all);
    m_recent.clear();
}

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
    beginResetModel();
    m_shown.clear();
    const bool everything = page.isEmpty() && operation.isEmpty() && text.isEmpty();
    if (!everything)
        parseAll();
    for (qsizetype line = m_lineStarts.size() - 2; line >= 0; --line)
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
    parseAll();
    QList<JournalEntry> shown;
    shown.reserve(m_shown.size());
    for (const qsizetype line : m_shown)
        shown.append(entryAtLine(line));
    return shown;
}
