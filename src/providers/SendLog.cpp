#include "SendLog.h"

#include <algorithm>

void SendLog::start(QList<Entry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_done = 0;
    for (const Entry &entry : m_entries)
        m_done += entry.state != State::Waiting;
    endResetModel();
    Q_EMIT progressChanged();
}

void SendLog::setResult(qsizetype row, State state, QString reason, bool permanent)
{
    Entry &entry = m_entries[row];
    // A row that waits again (a retry) is no longer done.
    m_done += int(state != State::Waiting) - int(entry.state != State::Waiting);
    entry.state = state;
    entry.reason = std::move(reason);
    entry.permanent = state == State::Failed && permanent;
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
    Q_EMIT progressChanged();
}

qsizetype SendLog::failedCount() const
{
    return failedRows().size();
}

QList<qsizetype> SendLog::failedRows() const
{
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).state == State::Failed)
            rows.append(row);
    }
    return rows;
}

QList<qsizetype> SendLog::retryableRows() const
{
    QList<qsizetype> rows = failedRows();
    rows.removeIf([this](qsizetype row) { return m_entries.at(row).permanent; });
    return rows;
}

QString SendLog::progressText() const
{
    QString text = QStringLiteral("%1 of %2").arg(m_done).arg(m_entries.size());
    if (const qsizetype failed = failedCount())
        text += QStringLiteral(" \u00b7 %1 failed").arg(failed);
    const auto skipped = std::count_if(m_entries.begin(), m_entries.end(),
                                       [](const Entry &entry) { return entry.state == State::Skipped; });
    if (skipped > 0)
        text += QStringLiteral(" \u00b7 %1 skipped").arg(skipped);
    return text;
}

QString SendLog::lineText(const Entry &entry)
{
    const QString address = entry.recipient.isEmpty() ? (entry.name.isEmpty() ? QStringLiteral("(no recipient)") : entry.name)
                            : entry.name.isEmpty()      ? entry.recipient
                                                        : QStringLiteral("%1 <%2>").arg(entry.name, entry.recipient);
    switch (entry.state) {
    case State::Waiting:
        return address + QStringLiteral(" \u2014 waiting");
    case State::Sent:
        return address + QStringLiteral(" \u2014 sent");
    case State::Failed:
        return address + (entry.permanent ? QStringLiteral(" \u2014 failed (permanent): ")
                                          : QStringLiteral(" \u2014 failed (temporary): ")) + entry.reason;
    case State::Skipped:
        return address + QStringLiteral(" \u2014 skipped: ") + entry.reason;
    }
    return address;
}

int SendLog::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SendLog::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return lineText(entry);
    case Qt::ToolTipRole:
        return entry.reason;
    case StateRole:
        return QVariant::fromValue(entry.state);
    case ReasonRole:
        return entry.reason;
    case RecipientRole:
        return entry.recipient;
    default:
        return {};
    }
}
