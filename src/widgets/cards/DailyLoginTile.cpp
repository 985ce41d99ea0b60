#include "DailyLoginTile.h"

#include "models/DailyLoginModel.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/text/DailyLoginText.h"

#include <QGuiApplication>
#include <QPainter>

DailyLoginTile::DailyLoginTile(QObject *parent) : CardDelegate(parent), m_font(ThemeManager::font(FontRole::CardHeadline))
{
}

QSize DailyLoginTile::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The view stretches each card over its width.
    return {300, kCardHeight + kGap};
}

void DailyLoginTile::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant record = index.data(RecordRole);
    if (!record.canConvert<DailyLoginModel>())
        return;
    const DailyLoginText text = DailyLoginText::of(record.value<DailyLoginModel>());
    const QRect card(option.rect.left(), option.rect.top() + kGap / 2, option.rect.width(), kCardHeight);

    painter->save();
    paintCardFace(*painter, card, option.state & QStyle::State_HasFocus);

    painter->setFont(m_font);
    painter->setPen(ColorManager::of(ColourRole::OnDark));
    const QFontMetrics metrics(m_font);
    const QString columns[] = {text.date, text.time, text.margin};
    for (int i = 0; i < 3; ++i) {
        const int left = card.left() + card.width() * i / 3;
        const int right = card.left() + card.width() * (i + 1) / 3;
        const QRect cell(left + 4, card.top(), right - left - 8, card.height());
        painter->drawText(cell, Qt::AlignCenter, metrics.elidedText(columns[i], Qt::ElideRight, cell.width()));
    }
    painter->restore();
}
