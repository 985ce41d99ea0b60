/*
 * Offers the directory's users in an editable combo box with a search over the same list. One
 * model feeds both the box and the completer, and a delegate paints the box's popup rows in two
 * lines. The choice is held as a login id in m_shown, not as a row, because rows change when the
 * directory reloads. After a model reset the id is looked up again, and typed text that led to no
 * choice is replaced by the text of the current row.
 */
#include "UserPicker.h"

#include "widgets/cards/CardDelegate.h"
#include "providers/UserDirectory.h"
#include "services/text/OutsideText.h"

#include <QAbstractListModel>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

QString loginIdOf(const UserDetailsModel &user)
{
    return user.LoginId.value_or(QString());
}

// The name and the login id as shown: each isolated, so neither reorders the other.
QString shownName(const UserDetailsModel &user)
{
    return OutsideText::isolated(user.Name.value_or(QString()));
}

QString shownLoginId(const UserDetailsModel &user)
{
    return QStringLiteral(" (%1)").arg(OutsideText::isolated(loginIdOf(user)));
}

// The directory's full list; one line per user for the box and the search,
// the record for the two-line popup rows.
class UserChoiceModel : public QAbstractListModel
{
public:
    // The model keeps its own copy of the list, which shares its storage with the directory's
    // until one of them changes. The directory must outlive the model, which holds it by
    // reference.
    explicit UserChoiceModel(UserDirectory &directory, QObject *parent)
        : QAbstractListModel(parent), m_directory(directory), m_users(directory.allUserDetailsList())
    {
        QObject::connect(&directory, &UserDirectory::changed, this, [this] { follow(); });
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: rows have no children, so a valid parent has none.
        return parent.isValid() ? 0 : int(m_users.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.row() < 0 || index.row() >= m_users.size())
            return {};
        const UserDetailsModel &user = *m_users.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: // the box's own text, and what the typed search matches
            return shownName(user) + shownLoginId(user);
        case Qt::AccessibleTextRole:
            // Built from the raw fields, without the isolation that shownName and shownLoginId add
            // for the screen: this text is read aloud.
            return OutsideText::withoutBidiControls(
                QStringLiteral("%1 (%2)").arg(user.Name.value_or(QString()), loginIdOf(user)));
        case UserPicker::LoginIdRole:
            return loginIdOf(user);
        case RecordRole:
            return QVariant::fromValue(m_users.at(index.row()));
        default:
            return {};
        }
    }

private:
    // Tells a change within the records from a change of the list. Holding a copy keeps the old
    // storage alive, so an equal address means the very same list and not a new one at a reused
    // address. The rows then stay as they are and only their data is announced, which spares the
    // box a reset and the loss of its current row.
    void follow()
    {
        const QList<UserDetailsPtr> &all = m_directory.allUserDetailsList();
        if (all.constData() == m_users.constData() && all.size() == m_users.size()) {
            // An empty list has no last row to name in dataChanged.
            if (!m_users.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_users.size()) - 1));
            return;
        }
        beginResetModel();
        m_users = all;
        endResetModel();
    }

    UserDirectory &m_directory;
    QList<UserDetailsPtr> m_users;
};

// A popup row: the name, then " (" + LoginId + ")" below it, each line scaled
// down to fit the row's width.
class TwoLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {200, 2 * option.fontMetrics.height() + 10};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The delegate needs the name and the login id apart, so it takes the record instead of
        // the one-line display text.
        const UserDetailsPtr user = index.data(RecordRole).value<UserDetailsPtr>();
        if (!user)
            return;
        painter->save();
        const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        if (highlighted)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(highlighted ? option.palette.highlightedText().color() : option.palette.text().color());
        const QRect inner = option.rect.adjusted(8, 5, -8, -5);
        const int lineHeight = inner.height() / 2;
        drawFitted(painter, QRect(inner.left(), inner.top(), inner.width(), lineHeight), shownName(*user), option.font);
        drawFitted(painter, QRect(inner.left(), inner.top() + lineHeight, inner.width(), lineHeight),
                   shownLoginId(*user), option.font);
        painter->restore();
    }

private:
    // Takes the font by value, so shrinking a long name leaves the login id's line at full size.
    static void drawFitted(QPainter *painter, const QRect &area, const QString &text, QFont font)
    {
        const int width = QFontMetrics(font).horizontalAdvance(text);
        if (width > area.width() && width > 0) {
            // A font set in pixels reports a point size of -1, so its pixel size is scaled
            // instead. Text 300 wide in an area of 150 turns a 10 point font into 5; the size does
            // not fall below 1.
            const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
            const qreal scaled = qMax<qreal>(1.0, size * area.width() / width);
            if (font.pointSizeF() > 0)
                font.setPointSizeF(scaled);
            else
                font.setPixelSize(qMax(1, int(scaled)));
        }
        painter->setFont(font);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
};

} // namespace

UserPicker::UserPicker(UserDirectory &directory, QWidget *parent)
    : QComboBox(parent), m_search(new QCompleter(this))
{
    setObjectName(QStringLiteral("userPicker"));
    setAccessibleName(QStringLiteral("User"));
    setEditable(true);
    // Without this, pressing Enter on unknown text would add it to the list as an item.
    setInsertPolicy(QComboBox::NoInsert);
    // Measuring every item would walk the whole list: size by a text length instead.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(22);
    setMaxVisibleItems(10);

    auto *popup = new QListView(this);
    popup->setUniformItemSizes(true); // rows are not measured one by one
    setView(popup);
    auto *model = new UserChoiceModel(directory, this);
    setModel(model);
    setItemDelegate(new TwoLineDelegate(this));

    // Sharing the model means one reset renews the box and the search together. Matches are looked
    // for anywhere in the display text, which holds both name and login id.
    m_search->setModel(model);
    m_search->setCaseSensitivity(Qt::CaseInsensitive);
    m_search->setFilterMode(Qt::MatchContains);
    m_search->setCompletionMode(QCompleter::PopupCompletion);
    m_search->setMaxVisibleItems(10);
    setCompleter(m_search);
    if (auto *results = qobject_cast<QListView *>(m_search->popup()))
        results->setUniformItemSizes(true);
    lineEdit()->setPlaceholderText(QStringLiteral("Choose a user"));
    lineEdit()->setAccessibleName(QStringLiteral("User"));
    lineEdit()->setAccessibleDescription(QStringLiteral("Type part of a name and choose the user from the list"));

    // QComboBox emits activated only for a choice made by the user, so showLoginId can move the
    // current row without loginIdChosen going out.
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (row < 0)
            return;
        m_shown = itemData(row, LoginIdRole).toString();
        Q_EMIT loginIdChosen(*m_shown);
    });
    // Typed text that chose nobody gives way to the shown choice again.
    connect(lineEdit(), &QLineEdit::editingFinished, this,
            [this] { QTimer::singleShot(0, this, [this] { restoreText(); }); });
    // Connected after setModel, so the box has already dropped its current row when the id is
    // looked up again. A user who moved from row 5 to row 8 is still found.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showLoginId(m_shown); });
    // A combo box selects the first row of a model it is given; this takes that back, so no user
    // appears chosen at the start.
    setCurrentIndex(-1);
}

void UserPicker::showLoginId(const std::optional<QString> &loginId)
{
    // Kept even when no user has the id: the box then shows no choice, but a later reload that
    // brings the user will show it.
    m_shown = loginId;
    // The first match wins if several users share an id, and the empty text finds the first user
    // without one.
    setCurrentIndex(loginId ? findData(*loginId, LoginIdRole, Qt::MatchExactly) : -1);
    restoreText();
}

std::optional<QString> UserPicker::shownLoginId() const
{
    // Answers from the current row and not from m_shown, which may hold an id that is not in the
    // list.
    if (currentIndex() < 0)
        return std::nullopt;
    return itemData(currentIndex(), LoginIdRole).toString();
}

void UserPicker::restoreText()
{
    const QString shown = currentIndex() < 0 ? QString() : itemText(currentIndex());
    // Setting the text moves the cursor to the end, so text that is already right is left alone.
    if (lineEdit()->text() != shown)
        setEditText(shown);
}
