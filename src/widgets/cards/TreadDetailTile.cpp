#include "TreadDetailTile.h"

#include "models/TradeDataModel.h"
#include "providers/TradeProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/text/TradeTileText.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 8;
constexpr int kRows = 5;
constexpr int kDotRadius = 10;

struct Cell
{
    QString text;
    QColor colour = ColorManager::of(ColourRole::OnDark);
    const QFont *font = nullptr;
};

// Paints one row of cells where spreadRow puts them.
void paintRow(QPainter *painter, const QRect &row, const QList<Cell> &cells)
{
    QList<int> widths;
    for (const Cell &cell : cells)
        widths.append(QFontMetrics(*cell.font).horizontalAdvance(cell.text));
    const TreadDetailTile::RowSlots spread = TreadDetailTile::spreadRow(widths, row);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells.at(i);
        const QRect &slot = spread.cells.at(i);
        const bool last = cells.size() > 1 && i == cells.size() - 1;
        painter->setFont(*cell.font);
        painter->setPen(cell.colour);
        const QString text = spread.crowded
                                 ? QFontMetrics(*cell.font).elidedText(cell.text, Qt::ElideRight, slot.width())
                                 : cell.text;
        painter->drawText(slot, (last ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
}

} // namespace

TreadDetailTile::RowSlots TreadDetailTile::spreadRow(const QList<int> &textWidths, const QRect &row)
{
    RowSlots spread;
    int used = 0;
    for (const int width : textWidths)
        used += width;
    const int count = int(textWidths.size());
    spread.crowded = used > row.width();
    const int gaps = std::max(1, count - 1);
    const int gap = spread.crowded ? 0 : (row.width() - used) / gaps;
    int x = row.left();
    for (int i = 0; i < count; ++i) {
        const bool last = count > 1 && i == count - 1;
        const int room = last ? row.right() + 1 - x
                              : std::min(row.right() + 1 - x,
                                         spread.crowded ? row.width() / count : textWidths.at(i) + gap);
        const QRect slot(x, row.top(), std::max(0, room), row.height());
        spread.cells.append(slot);
        x += spread.crowded ? slot.width() : textWidths.at(i) + gap;
    }
    return spread;
}

QColor TreadDetailTile::amber()
{
    return ColorManager::of(ColourRole::Warning);
}

TreadDetailTile::TreadDetailTile(const TradeProvider &provider, QObject *parent)
    : CardDelegate(parent), m_provider(provider), m_plain(ThemeManager::font(FontRole::CardText)),
      m_semiBold(ThemeManager::font(FontRole::CardStrong)), m_instrument(ThemeManager::font(FontRole::CardTitle))
{
    setActions({{Take, QStringLiteral("Show this trade's window"), {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space},
                 QStringLiteral("take the trade's instrument and times"),
                 [](const QRect &itemRect, const QModelIndex &) { return cardRect(itemRect); }}});
}

QRect TreadDetailTile::cardRect(const QRect &itemRect)
{
    return {itemRect.left(), itemRect.top() + kGap / 2, itemRect.width(), kCardHeight};
}

QSize TreadDetailTile::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {300, kCardHeight + kGap}; // the view stretches each card over its width
}

void TreadDetailTile::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant record = index.data(RecordRole);
    if (!record.canConvert<TradeDataModel>())
        return;
    const TradeTileText text = TradeTileText::of(record.value<TradeDataModel>(), index.row());
    const QRect card = cardRect(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(focused ? QPen(ColorManager::deepOrange(), 2) : Qt::NoPen);
    painter->setBrush(ColorManager::balck255());
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    const QRect inner = card.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const auto row = [&inner](int n) {
        const int top = inner.top() + inner.height() * n / kRows;
        return QRect(inner.left(), top, inner.width(), inner.top() + inner.height() * (n + 1) / kRows - top);
    };
    const QColor green = ColorManager::green();
    const QColor red = ColorManager::red();

    const QRect first = row(0);
    paintRow(painter, first.adjusted(0, 0, -2 * kDotRadius - 4, 0), {{text.number, ColorManager::of(ColourRole::OnDark), &m_plain}});
    const bool tapped = m_provider.selectedTradeIndex() == index.row();
    painter->setPen(Qt::NoPen);
    painter->setBrush(tapped ? QBrush(amber()) : QBrush(Qt::NoBrush));
    painter->drawEllipse(QPointF(first.right() - kDotRadius, first.center().y()), kDotRadius, kDotRadius);

    paintRow(painter, row(1), {{text.date, ColorManager::of(ColourRole::OnDark), &m_plain}, {text.instrument, ColorManager::of(ColourRole::OnDark), &m_instrument}});
    paintRow(painter, row(2),
             {{QStringLiteral("BUY"), green, &m_semiBold}, {text.buyTime, ColorManager::of(ColourRole::OnDark), &m_plain},
              {text.buyPrice, ColorManager::of(ColourRole::OnDark), &m_plain}});
    paintRow(painter, row(3),
             {{QStringLiteral("SELL"), red, &m_semiBold}, {text.sellTime, ColorManager::of(ColourRole::OnDark), &m_plain},
              {text.sellPrice, ColorManager::of(ColourRole::OnDark), &m_plain}});
    paintRow(painter, row(4),
             {{QStringLiteral("Points Gain"), ColorManager::of(ColourRole::OnDark), &m_semiBold},
              {text.pointsGain, text.loss ? red : green, &m_semiBold}});
    painter->restore();
}
