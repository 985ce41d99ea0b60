/*
 * Presents the users of a MailRecipients as checkable rows and hands ticks back to it. The rows
 * are a held list, replaced when the source's list differs, while the tick state is asked from the
 * source on every read. A tick goes out through setData(), and the repaint comes back through the
 * source's changed signal and follow().
 */
#include "MailUserListModel.h"

#include "providers/MailRecipients.h"
#include "services/text/OutsideText.h"

MailUserListModel::MailUserListModel(MailRecipients &mail, QObject *parent)
    : QAbstractListModel(parent), m_mail(mail), m_users(mail.users())
{
    connect(&m_mail, &MailRecipients::changed, this, &MailUserListModel::follow);
}

void MailUserListModel::follow()
{
    // A new list resets the rows; a tick only repaints them (the scroll stays).
    if (m_users != m_mail.users()) {
        // The list is swapped between the two reset calls, so views drop their old indexes before
        // the row count changes.
        beginResetModel();
        m_users = m_mail.users();
        endResetModel();
    } else if (!m_users.isEmpty()) {
        // The guard for an empty list matters: the last row would be -1, which gives no valid
        // index.
        Q_EMIT dataChanged(index(0), index(int(m_users.size()) - 1), {Qt::CheckStateRole});
    }
}

int MailUserListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_users.size());
}

QVariant MailUserListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_users.size())
        return {};
    const UserDetailsModel &user = *m_users.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QStringList{OutsideText::isolated(user.Name.value_or(QString())),
                           OutsideText::isolated(user.Email.value_or(QString())),
                           OutsideText::isolated(user.Broker.value_or(QString()))}
            .join(u'\n');
    case Qt::ToolTipRole:
        return data(index, Qt::DisplayRole);
    case SearchRole:
        // Unlike the displayed text, this one is left without the isolation, so a search compares
        // with the plain values.
        return QStringList{user.Name.value_or(QString()), user.Email.value_or(QString()), user.Broker.value_or(QString())}
            .join(u'\n');
    case Qt::CheckStateRole:
        return m_mail.checkUserInSelectedList(user.userId.value_or(0)) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool MailUserListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_users.size())
        return false;
    // A user without an id is ticked as id 0, the same fallback that data() uses to read the tick.
    const qint64 userId = m_users.at(index.row())->userId.value_or(0);
    if (value.value<Qt::CheckState>() == Qt::Checked)
        m_mail.addSelectedUser(userId);
    else
        m_mail.removeSelectedUser(userId);
    return true;
}

Qt::ItemFlags MailUserListModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}
