#include "MasterDataTile.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "widgets/controls/PageParts.h"
#include "services/text/MasterDataRows.h"
#include "services/text/OutsideText.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int kPadding = 16;

void drawLine(QPainter &painter, const QRect &area, const QString &text, const QFont &font, const QColor &colour)
{
    painter.setFont(font);
    painter.setPen(colour);
    // Lines show names and instruments from the back end.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(OutsideText::isolated(text), Qt::ElideRight, area.width()));
}

} // namespace

MasterDataTile::MasterDataTile(Buttons buttons, QObject *parent)
    : CardDelegate(parent), m_titleFont(ThemeManager::font(FontRole::CardHeadline)), m_lineFont(ThemeManager::font(FontRole::CardSmall)),
      m_deleteIcon(svgIcon(QStringLiteral(":/assets/images/deleteicon.svg"), ColorManager::of(ColourRole::CardIcon))),
      m_editIcon(svgIcon(QStringLiteral(":/assets/images/moreicon.svg"), ColorManager::of(ColourRole::CardIcon))), m_buttons(buttons)
{
    const CardAction edit{Edit, QStringLiteral("Edit"), {Qt::Key_Return, Qt::Key_Enter, Qt::Key_E},
                          QStringLiteral("edit"), [](const QRect &item, const QModelIndex &) { return editButton(item); }};
    const CardAction remove{Delete, QStringLiteral("Delete"), {Qt::Key_Delete}, QStringLiteral("delete"),
                            [](const QRect &item, const QModelIndex &) { return deleteButton(item); }};
    setActions(buttons == EditOnly ? QList<CardAction>{edit} : QList<CardAction>{remove, edit});
}

QColor MasterDataTile::markColour()
{
    return ColorManager::of(ColourRole::Mark);
}

QRect MasterDataTile::cardRect(const QRect &itemRect)
{
    return QRect(itemRect.left(), itemRect.top() + kGap / 2, itemRect.width(), kCardHeight);
}

QRect MasterDataTile::editButton(const QRect &itemRect)
{
    const QRect card = cardRect(itemRect);
    return QRect(card.right() - kPadding / 2 - kButtonSize, card.center().y() - kButtonSize / 2, kButtonSize,
                 kButtonSize);
}

QRect MasterDataTile::deleteButton(const QRect &itemRect)
{
    return editButton(itemRect).translated(-kButtonSize - 4, 0);
}

QSize MasterDataTile::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {300, kCardHeight + kGap};
}

void MasterDataTile::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant record = index.data(RecordRole);
    if (!record.canConvert<MasterDataRow>())
        return;
    const MasterDataRow row = record.value<MasterDataRow>();
    const QRect card = cardRect(option.rect);

    painter->save();
    paintCardFace(*painter, card, option.state & QStyle::State_HasFocus);

    const int textRight = (m_buttons == EditOnly ? editButton(option.rect) : deleteButton(option.rect)).left() - 8;
    const QRect text(card.left() + kPadding, card.top() + 8, textRight - card.left() - kPadding, card.height() - 16);
    drawLine(*painter, QRect(text.left(), text.top(), text.width(), 24), row.title, m_titleFont, ColorManager::of(ColourRole::OnDark));
    drawLine(*painter, QRect(text.left(), text.top() + 24, text.width(), 20), row.subtitle, m_lineFont,
             ColorManager::of(ColourRole::CardSubtitle));
    if (!row.mark.isEmpty())
        drawLine(*painter, QRect(text.left(), text.top() + 44, text.width(), 20), QStringLiteral("⚠ ") + row.mark,
                 m_lineFont, markColour());

    const int iconSize = 22;
    for (const CardAction &action : actions()) {
        const QRect area = action.hitArea(option.rect, index);
        const QIcon *icon = action.id == Delete ? &m_deleteIcon : &m_editIcon;
        const QRect iconRect(area.center().x() - iconSize / 2 + 1, area.center().y() - iconSize / 2 + 1, iconSize,
                             iconSize);
        icon->paint(painter, iconRect);
    }
    painter->restore();
}
