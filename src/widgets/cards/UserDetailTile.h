#pragma once

#include "CardDelegate.h"

#include <QFont>

struct UserCardText;
struct UserDetailsModel;

// Paints one user as a dark card, 250 high, line by line: name and status,
// broker and margin/limit, mobile and login id, trade location, subscription
// date and last login, the five instruments, the login device. A text too
// long for its place is cut short with "…" and shown in full as a tooltip;
// the two texts of a line share it, so neither runs over the other.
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
        QRect statusDot;
        QRect statusLabel;
    };

    // One text of the card where it is drawn.
    struct PlacedText
    {
        QRect area;
        int alignment;
        QString text;  // in full
        QString shown; // cut short to the area's width
        QFont font;
        QColor colour;
    };

    explicit UserDetailTile(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    Geometry geometry(const QRect &itemRect, const UserCardText &text) const;
    // Every text of the card, where and as it is drawn.
    QList<PlacedText> placedTexts(const Geometry &geometry, const UserCardText &text) const;

protected:
    QString textTipAt(const QRect &itemRect, const QModelIndex &index, QPoint at) const override;

private:
    // The card's geometry for the row's record; empty when it has none.
    Geometry geometryAt(const QRect &itemRect, const QModelIndex &index) const;

    void paintCard(QPainter &painter, const Geometry &geometry, const UserCardText &text, bool focused) const;
    void placeInstruments(QList<PlacedText> &texts, const QRect &area, const UserCardText &text) const;
    void placeDevice(QList<PlacedText> &texts, const QRect &area, const UserCardText &text) const;
    QRect deviceBox(const QRect &area, const UserCardText &text) const;

    QFont m_nameFont;
    QFont m_statusFont;
    QFont m_lineFont;
    QFont m_smallFont;
};
