#pragma once

#include "CardDelegate.h"

// Paints one login of DAILY LOGIN REPORT as a dark card over the list's
// width: its day, its time and the margin, in three equal columns under the
// header band's titles. A card has no actions.
class DailyLoginTile : public CardDelegate
{
    Q_OBJECT

public:
    static constexpr int kCardHeight = 48;
    static constexpr int kGap = 6;

    explicit DailyLoginTile(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_font;
};
