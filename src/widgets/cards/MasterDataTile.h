#pragma once

#include "CardDelegate.h"

#include <QFont>
#include <QIcon>

// Paints one record of the CONFIGURATION page (a MasterDataRow: an expiry
// date, a holiday, a lot size) as a dark list tile: the title in white, the
// instrument or holiday name under it, the cross-checks' finding in amber
// when there is one, and at the right a grey delete button (unless the card
// is EditOnly), then a grey three-dot button. Delete (key Delete) and Edit
// (Enter or E) are its actions.
class MasterDataTile : public CardDelegate
{
    Q_OBJECT

public:
    static constexpr int kCardHeight = 80;
    static constexpr int kGap = 16; // 8 above and 8 below
    static constexpr int kButtonSize = 36;

    enum Action { Delete, Edit };
    enum Buttons { DeleteAndEdit, EditOnly };

    explicit MasterDataTile(QObject *parent = nullptr) : MasterDataTile(DeleteAndEdit, parent) {}
    MasterDataTile(Buttons buttons, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QRect cardRect(const QRect &itemRect);
    static QRect deleteButton(const QRect &itemRect);
    static QRect editButton(const QRect &itemRect);
    // The amber of a cross-check finding, shared by the lot-size tile.
    static QColor markColour();

private:
    QFont m_titleFont;
    QFont m_lineFont;
    QIcon m_deleteIcon;
    QIcon m_editIcon;
    Buttons m_buttons;
};
