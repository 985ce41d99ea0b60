#include "DailyLoginListModel.h"

#include "CardDelegate.h"
#include "providers/DailyLogins.h"
#include "services/DailyLoginText.h"

DailyLoginListModel::DailyLoginListModel(DailyLogins &logins, QObject *parent)
    : QAbstractListModel(parent), m_logins(logins), m_rows(logins.dailyLoginList())
{
    connect(&m_logins, &DailyLogins::changed, this, &DailyLoginListModel::follow);
}

int DailyLoginListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DailyLoginListModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const DailyLoginModel &login = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const DailyLoginText text = DailyLoginText::of(login);
        return QStringList{text.date, text.time, text.margin}.join(QStringLiteral(", "));
    }
    case RecordRole:
        return QVariant::fromValue(login);
    default:
        return {};
    }
}

void DailyLoginListModel::follow()
{
    // The holder also notifies when only the chosen user changed: same rows, nothing to redo.
    const QList<DailyLoginModel> &rows = m_logins.dailyLoginList();
    if (rows.constData() == m_rows.constData() && rows.size() == m_rows.size())
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}
