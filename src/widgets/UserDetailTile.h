#pragma once

#include "CardDelegate.h"

#include <QFont>

struct UserCardText;
struct UserDetailsModel;

// Paints one user as a dark card, 250 high, line by line: name and status,
// broker and margin/limit, mobile and login id, trade location, subscription
// date and last login, the five instruments, the login device.
// The three-dots button, the speech-bubble button and the location word are
// its actions, also reached from the keyboard on the current card.
class UserDetailTile : public CardDelegate
{
    Q_OBJECT

public:
    static constexpr int kCardHeight = 250;
    static constexpr int kGap = 10;

    enum Action { AutoTrade, Message, Location };

    // Where the parts of a card lie, for painting and for hit tests.
    struct Geometry
    {
        QRect card;
        QRect autoTradeButton;
        QRect messageButton;
        QRect locationWord;
    };

    explicit UserDetailTile(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    Geometry geometry(const QRect &itemRect, const UserCardText &text) const;

private:
    // The card's geometry for the row's record; empty when it has none.
    Geometry geometryAt(const QRect &itemRect, const QModelIndex &index) const;

    void paintCard(QPainter &painter, const Geometry &geometry, const UserCardText &text, bool focused) const;
    void paintInstruments(QPainter &painter, const QRect &area, const UserCardText &text) const;
    void paintDevice(QPainter &painter, const QRect &area, const UserCardText &text) const;

    QFont m_nameFont;
    QFont m_statusFont;
    QFont m_lineFont;
    QFont m_smallFont;
};
