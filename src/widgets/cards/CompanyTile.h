#pragma once

#include "CardDelegate.h"

#include <QFont>
#include <QIcon>

struct CompanyMasterModel;

// Paints one company of ZEROZO DARARUD as a dark card on one line: its
// position in the shown list (from 1), the symbol, the exchange, the company
// name ("-" for an absent value) and a white three-dot button that opens the
// company's edit dialog (also Enter or E on the current card).
class CompanyTile : public CardDelegate
{
    Q_OBJECT

public:
    static constexpr int kCardHeight = 52;
    static constexpr int kGap = 8;
    static constexpr int kButtonSize = 36;

    enum Action { Edit };

    // The texts of a company's columns, "-" for an absent value.
    struct Columns
    {
        QString position;
        QString symbol;
        QString exchange;
        QString name;
    };
    static Columns columnsOf(const CompanyMasterModel &company, int row);

    explicit CompanyTile(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QRect editButton(const QRect &itemRect);

private:
    QFont m_font;
    QIcon m_editIcon;
};
