/*
 * Paints one trade as a dark rounded card of six text rows, using the record and the running
 * balance that the model supplies for the index. TradeReportText::Tile turns both into finished
 * texts and tones, and paint only places them, leaving the rows below the first to spread. The
 * fonts are made once in the constructor and shared by measuring and drawing. No state is kept
 * between cards.
 */
#include "PLReportContainer.h"

#include "resources/ThemeManager.h"
#include "widgets/cards/TradeListModel.h"
#include "providers/TradeReportText.h"
#include "resources/ColorManager.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

// The font is borrowed, not owned, and has to live until spread returns; paint passes the
// delegate's own members.
struct Part
{
    QString text;
    QColor colour;
    const QFont *font;
};

// Parts over the row's width: the first at the left, the last at the right,
// the free space shared equally between neighbours.
void spread(QPainter *painter, const QRect &row, const QList<Part> &parts)
{
    // The widths are added up first, as the gap has to be known before the first part is drawn.
    int used = 0;
    for (const Part &part : parts)
        used += QFontMetrics(*part.font).horizontalAdvance(part.text);
    const int gaps = int(parts.size()) - 1;
    // In a row of 300, parts of 60, 50, 70 and 40 use 220, and the 80 left over three gaps give 26
    // each, with 2 pixels remaining at the right. A single part has no gap, which avoids a
    // division by zero; parts wider than the row get gap 0 and run past its right edge.
    const int gap = gaps > 0 ? std::max(0, (row.width() - used) / gaps) : 0;
    int x = row.left();
    for (const Part &part : parts) {
        const int width = QFontMetrics(*part.font).horizontalAdvance(part.text);
        painter->setFont(*part.font);
        painter->setPen(part.colour);
        painter->drawText(QRect(x, row.top(), width + 1, row.height()), Qt::AlignLeft | Qt::AlignVCenter, part.text);
        x += width + gap;
    }
}

} // namespace

PLReportContainer::PLReportContainer(QObject *parent)
    : CardDelegate(parent), m_title(ThemeManager::font(FontRole::CardTitle)),
      m_plain(ThemeManager::font(FontRole::CardText)), m_strong(ThemeManager::font(FontRole::CardStrong))
{
}

// Every card has the same height, so neither the option nor the index is looked at. kGap is part
// of the height, and paint leaves that much of it empty.
QSize PLReportContainer::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The view stretches each card over its width.
    return {300, kCardHeight + kGap};
}

void PLReportContainer::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An index without a trade record is left blank. This return comes before painter->save(), so
    // the two stay paired.
    const QVariant record = index.data(RecordRole);
    if (!record.canConvert<TradeHistoryModel>())
        return;
    const double balance = index.data(TradeListModel::BalanceRole).toDouble();
    const TradeReportText::Tile tile = TradeReportText::Tile::of(record.value<TradeHistoryModel>(), balance);
    // Half the gap lies above the card and the rest below, so neighbouring cards stand kGap apart.
    const QRect card(option.rect.left(), option.rect.top() + kGap / 2, option.rect.width() - 4, kCardHeight);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(focused ? QPen(ColorManager::deepOrange(), 2) : Qt::NoPen);
    painter->setBrush(ColorManager::balck255());
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    const QRect inner = card.adjusted(16, 10, -16, -10);
    // Whole-number division: up to 5 pixels can stay unused below the sixth row.
    const int rowHeight = inner.height() / 6;
    auto row = [&](int n) { return QRect(inner.left(), inner.top() + n * rowHeight, inner.width(), rowHeight); };
    const QColor white = ColorManager::of(ColourRole::OnDark);

    // Row 1: the instrument; a green dot and the quantity at the right.
    const QRect first = row(0);
    painter->setFont(m_title);
    painter->setPen(white);
    // The quantity is measured first because the name and the dot are placed from it. The name is
    // elided to end 20 pixels before it, which leaves room for the dot.
    const int qtyWidth = QFontMetrics(m_plain).horizontalAdvance(tile.qty);
    painter->drawText(first.adjusted(0, 0, -(qtyWidth + 20), 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(m_title).elidedText(tile.instrument, Qt::ElideRight, first.width() - qtyWidth - 20));
    painter->setFont(m_plain);
    painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter, tile.qty);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ColorManager::green());
    // The centre lies 10 pixels left of the quantity and the radius is 5. With the right edge at
    // 280 and a quantity 30 wide, the dot covers 235 to 245, between a name ending at 230 and a
    // quantity starting at 250.
    painter->drawEllipse(QPointF(first.right() - qtyWidth - 5 - 5, first.center().y() + 0.5), 5, 5);

    spread(painter, row(1),
           {{tile.buyTime, white, &m_plain}, {tile.buyPrice, white, &m_plain}, {tile.buyValue, white, &m_plain},
            {QStringLiteral("BUY"), ColorManager::green(), &m_strong}});
    spread(painter, row(2),
           {{tile.sellTime, white, &m_plain}, {tile.sellPrice, white, &m_plain}, {tile.sellValue, white, &m_plain},
            {QStringLiteral("SELL"), ColorManager::red(), &m_strong}});
    // With just two parts, the single gap takes all the free space and pushes the figure to the
    // right edge.
    spread(painter, row(3),
           {{QStringLiteral("Points Gain"), white, &m_strong}, {tile.points.text, ColorManager::of(tile.points.tone), &m_strong}});
    spread(painter, row(4),
           {{QStringLiteral("Gross P&L"), white, &m_strong}, {tile.grossPL.text, ColorManager::of(tile.grossPL.tone), &m_strong}});
    spread(painter, row(5),
           {{QStringLiteral("Balance Amount"), white, &m_strong}, {tile.balance.text, ColorManager::of(tile.balance.tone), &m_strong}});
    // The view uses the same painter for the next card, so pen, brush, font and antialiasing are
    // put back.
    painter->restore();
}
