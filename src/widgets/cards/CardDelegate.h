#pragma once

#include <QList>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// The record behind a list row: models of card lists answer this role with
// their record, so a card paints the same under a sort or filter proxy.
inline constexpr int RecordRole = Qt::UserRole + 1;

// One thing a card lets the operator do: where to click, the tooltip there,
// the keys that do the same on the current card, and how a screen reader
// names it.
struct CardAction
{
    int id;
    QString tooltip;
    QList<int> keys;
    QString accessibleText;
    // The action's area inside the card's item rectangle.
    std::function<QRect(const QRect &itemRect, const QModelIndex &index)> hitArea;
};

// Base of the delegates that paint one record as a card. A subclass paints
// and lists its actions; this class turns clicks, tooltips and keys into
// actionRequested, from the one table of actions.
class CardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    const QList<CardAction> &actions() const { return m_actions; }
    // Runs the action bound to the key on the row; false when none is.
    bool triggerKey(const QModelIndex &index, int key);
    // The actions' keys and names, for the list's accessible description.
    QString keyHelp() const;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void actionRequested(int action, const QModelIndex &index);

protected:
    void setActions(QList<CardAction> actions) { m_actions = std::move(actions); }
    // A card's dark rounded face, outlined in deep orange while it has the focus.
    static void paintCardFace(QPainter &painter, const QRect &card, bool focused);
    // The tooltip where no action is: the full text of a text the card shows
    // cut short (see fullTextTip), or empty for none.
    virtual QString textTipAt(const QRect &itemRect, const QModelIndex &index, QPoint at) const;
    // A tooltip holding a text as it is: never read as markup, wrapped when long.
    static QString fullTextTip(const QString &text);
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    const CardAction *actionAt(const QRect &itemRect, const QModelIndex &index, QPoint at) const;

    QList<CardAction> m_actions;
};
