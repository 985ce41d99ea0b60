#include "LogUserPicker.h"

#include "providers/UserDirectory.h"

#include <QAbstractListModel>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

namespace {

constexpr int LoginIdRole = Qt::UserRole + 1;
constexpr int TwoLineRole = Qt::UserRole + 2;

// Popup rows: the name, then " (LoginId)" below it.
class TwoLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = index.data(TwoLineRole).toString();
    }
};

} // namespace

// The users as choices. Texts are made once per list, not per keystroke.
class UserChoiceModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setUsers(const QList<UserDetailsPtr> &users)
    {
        beginResetModel();
        m_loginIds.clear();
        m_names.clear();
        m_texts.clear();
        m_loginIds.reserve(users.size());
        m_names.reserve(users.size());
        m_texts.reserve(users.size());
        for (const UserDetailsPtr &user : users) {
            const QString login = user->LoginId.value_or(QString());
            const QString name = user->Name.value_or(QString());
            m_loginIds.append(login);
            m_names.append(name);
            m_texts.append(name + QStringLiteral(" (") + login + u')');
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_texts.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_texts.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::AccessibleTextRole:
            return m_texts.at(index.row());
        case TwoLineRole:
            return m_names.at(index.row()) + QStringLiteral("\n (") + m_loginIds.at(index.row()) + u')';
        case LoginIdRole:
            return m_loginIds.at(index.row());
        default:
            return {};
        }
    }

    int rowOf(const QString &loginId) const { return int(m_loginIds.indexOf(loginId)); }

private:
    QStringList m_loginIds;
    QStringList m_names;
    QStringList m_texts;
};

LogUserPicker::LogUserPicker(UserDirectory &directory, QWidget *parent)
    : QComboBox(parent), m_directory(directory), m_model(new UserChoiceModel(this))
{
    setObjectName(QStringLiteral("logUserPicker"));
    setAccessibleName(QStringLiteral("User"));
    setEditable(true);
    setStyleSheet(QStringLiteral(
        "QComboBox { color: white; background: transparent; border: 1px solid white; border-radius: 5px;"
        " padding: 4px 8px; }"
        "QComboBox QLineEdit { color: white; background: transparent; }"
        "QAbstractItemView { background: #1d1e22; color: white; selection-background-color: #FF5722; }"));
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setPlaceholderText(QStringLiteral("Select User"));
    // Measuring every item for the width would walk all users.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(22);
    setModel(m_model);
    setItemDelegate(new TwoLineDelegate(this));
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);

    auto *completer = new QCompleter(m_model, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    if (auto *list = qobject_cast<QListView *>(completer->popup()))
        list->setUniformItemSizes(true);
    setCompleter(completer);

    connect(this, &QComboBox::activated, this, [this](int row) {
        if (row < 0)
            return;
        m_selected = itemData(row, LoginIdRole).toString();
        Q_EMIT userChosen(*m_selected);
    });
    connect(&m_directory, &UserDirectory::changed, this, &LogUserPicker::reload);
    reload();
}

void LogUserPicker::reload()
{
    // The directory also announces searches on USER REPORT: only a new full list is read again.
    const QList<UserDetailsPtr> &users = m_directory.allUserDetailsList();
    if (m_modelFilled && users.constData() == m_users.constData() && users.size() == m_users.size())
        return;
    m_users = users;
    m_modelFilled = true;
    m_model->setUsers(users);
    setSelectedLoginId(m_selected);
}

void LogUserPicker::setSelectedLoginId(const std::optional<QString> &loginId)
{
    m_selected = loginId;
    const int row = loginId ? m_model->rowOf(*loginId) : -1;
    if (row != currentIndex())
        setCurrentIndex(row);
    if (row < 0)
        lineEdit()->clear();
}
