#pragma once

#include "widgets/cards/CardDelegate.h"

#include <QFont>

// Paints one trade of the TRADE REPORT as a dark card over the list's width:
// the instrument and quantity, the buy and sell legs, the points, the gross
// profit or loss and the running balance after the trade (six rows; texts
// and colours from TradeReportText::Tile). A card has no actions.
class PLReportContainer : public CardDelegate
{
    Q_OBJECT

public:
    static constexpr int kCardHeight = 150;
    static constexpr int kGap = 10;

    explicit PLReportContainer(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_title;
    QFont m_plain;
    QFont m_strong;
};
