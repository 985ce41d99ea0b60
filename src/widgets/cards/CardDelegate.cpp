#include "CardDelegate.h"

#include "resources/ColorManager.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

const CardAction *CardDelegate::actionAt(const QRect &itemRect, const QModelIndex &index, QPoint at) const
{
    for (const CardAction &action : m_actions) {
        if (action.hitArea(itemRect, index).contains(at))
            return &action;
    }
    return nullptr;
}

bool CardDelegate::triggerKey(const QModelIndex &index, int key)
{
    if (!index.isValid())
        return false;
    for (const CardAction &action : m_actions) {
        if (action.keys.contains(key)) {
            Q_EMIT actionRequested(action.id, index);
            return true;
        }
    }
    return false;
}

QString CardDelegate::keyHelp() const
{
    QStringList parts;
    for (const CardAction &action : m_actions) {
        QStringList keys;
        for (int key : action.keys)
            keys << QKeySequence(key).toString();
        parts << keys.join(QStringLiteral(" or ")) + QStringLiteral(": ") + action.accessibleText;
    }
    return parts.join(QStringLiteral("; "));
}

bool CardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const CardAction *action = actionAt(option.rect, index, mouse->position().toPoint());
    if (!action)
        return false;
    Q_EMIT actionRequested(action->id, index);
    return true;
}

bool CardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const CardAction *action = actionAt(option.rect, index, event->pos());
    const QString tip = action ? action->tooltip : textTipAt(option.rect, index, event->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

QString CardDelegate::textTipAt(const QRect &, const QModelIndex &, QPoint) const
{
    return {};
}

QString CardDelegate::fullTextTip(const QString &text)
{
    // Markup makes the tooltip wrap; the text itself is escaped, so it shows as written.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void CardDelegate::paintCardFace(QPainter &painter, const QRect &card, bool focused)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(focused ? QPen(ColorManager::deepOrange(), 2) : Qt::NoPen);
    painter.setBrush(ColorManager::balck255());
    painter.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}
