#pragma once

#include "CardDelegate.h"

#include <QFont>

class TradeProvider;

// Paints one day trade of LTP TRACKER as a dark card 170 high over the
// list's width (TradeTileText gives the texts), in five rows: the trade's
// number and a dot, amber on the tile tapped last; the entry date and the
// instrument; BUY with the entry time and price; SELL with the exit time (or
// "Ongoing") and price; the points gained, red for a loss, green otherwise.
// A click anywhere on the card, or Enter or Space on the current card, asks
// for the trade's window (the Take action).
class TreadDetailTile : public CardDelegate
{
    Q_OBJECT

public:
    enum Action { Take };
    static constexpr int kCardHeight = 170;
    static constexpr int kGap = 8;
    static QColor amber();

    explicit TreadDetailTile(const TradeProvider &provider, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The card's rectangle inside a row's rectangle.
    static QRect cardRect(const QRect &itemRect);

    // Where the cells of one row go: the first at the start, the last at the
    // end (its slot reaches the row's end and its text is right-aligned), the
    // free space shared equally between neighbours; a single cell sits at the
    // start. When the texts are wider than the row, every cell gets an equal
    // share and is cut short (`crowded`).
    struct RowSlots
    {
        QList<QRect> cells;
        bool crowded = false;
    };
    static RowSlots spreadRow(const QList<int> &textWidths, const QRect &row);

private:
    const TradeProvider &m_provider;
    QFont m_plain;
    QFont m_semiBold;
    QFont m_instrument;
};
