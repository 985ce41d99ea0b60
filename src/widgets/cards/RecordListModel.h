#pragma once

#include "CardDelegate.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>

// One row per record of a holder's list, each record under RecordRole (for
// the card painters) and its text under DisplayRole and AccessibleTextRole
// (for screen readers and tests). The model keeps its own copy of the list
// (shared, not copied) so the view never reads a list the holder is
// replacing; call follow() when the holder announces a change.
template<class Record>
class RecordListModel : public QAbstractListModel
{
public:
    using Rows = std::function<const QList<Record> &()>;
    using Text = std::function<QString(const Record &)>;

    RecordListModel(Rows rows, Text text, QObject *parent)
        : QAbstractListModel(parent), m_source(std::move(rows)), m_text(std::move(text)), m_rows(m_source())
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.row() < 0 || index.row() >= m_rows.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return m_text(m_rows.at(index.row()));
        case RecordRole:
            return QVariant::fromValue(m_rows.at(index.row()));
        default:
            return {};
        }
    }

    // The record of a row; a default record for a row out of range.
    Record recordAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : Record(); }

    // A new list resets the rows; the same list (records edited in place, or
    // another field of the holder changed) repaints them.
    void follow()
    {
        const QList<Record> &rows = m_source();
        if (rows.constData() == m_rows.constData() && rows.size() == m_rows.size()) {
            if (!m_rows.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
            return;
        }
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    Rows m_source;
    Text m_text;
    QList<Record> m_rows;
};
