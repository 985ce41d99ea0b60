#include "CompanyTile.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "widgets/controls/PageParts.h"
#include "models/CompanyMasterModel.h"
#include "services/text/OutsideText.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int kSpace = 10;
constexpr int kPositionWidth = 50;
constexpr int kExchangeWidth = 70;

QRect cardRect(const QRect &itemRect)
{
    return QRect(itemRect.left(), itemRect.top() + CompanyTile::kGap / 2, itemRect.width(), CompanyTile::kCardHeight);
}

} // namespace

CompanyTile::Columns CompanyTile::columnsOf(const CompanyMasterModel &company, int row)
{
    const QString dash = QStringLiteral("-");
    return {QString::number(row + 1), company.symbol.value_or(dash), company.exchange.value_or(dash),
            company.CompanyName.value_or(dash)};
}

CompanyTile::CompanyTile(QObject *parent)
    : CardDelegate(parent), m_font(ThemeManager::font(FontRole::CardText)),
      m_editIcon(svgIcon(QStringLiteral(":/assets/images/moreicon.svg"), ColorManager::of(ColourRole::OnDark)))
{
    setActions({{Edit, QStringLiteral("Edit"), {Qt::Key_Return, Qt::Key_Enter, Qt::Key_E}, QStringLiteral("edit"),
                 [](const QRect &item, const QModelIndex &) { return editButton(item); }}});
}

QRect CompanyTile::editButton(const QRect &itemRect)
{
    const QRect card = cardRect(itemRect);
    return QRect(card.right() - 8 - kButtonSize, card.center().y() - kButtonSize / 2, kButtonSize, kButtonSize);
}

QSize CompanyTile::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {300, kCardHeight + kGap};
}

void CompanyTile::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant record = index.data(RecordRole);
    if (!record.canConvert<CompanyMasterModel>())
        return;
    const Columns columns = columnsOf(record.value<CompanyMasterModel>(), index.row());
    const QRect card = cardRect(option.rect);

    painter->save();
    paintCardFace(*painter, card, option.state & QStyle::State_HasFocus);

    painter->setFont(m_font);
    painter->setPen(ColorManager::of(ColourRole::OnDark));
    const QFontMetrics metrics(m_font);
    const QRect button = editButton(option.rect);
    int left = card.left();
    auto cell = [&](int width, int flags, const QString &text) {
        const QRect area(left, card.top(), width, card.height());
        const QString shown = OutsideText::isolated(text); // the company's own texts
        painter->drawText(area, flags | Qt::AlignVCenter, metrics.elidedText(shown, Qt::ElideRight, width));
        left += width + kSpace;
    };
    cell(kPositionWidth, Qt::AlignHCenter, columns.position);
    cell(card.width() / 4, Qt::AlignLeft, columns.symbol);
    cell(kExchangeWidth, Qt::AlignHCenter, columns.exchange);
    cell(std::max(0, button.left() - kSpace - left), Qt::AlignLeft, columns.name);
    m_editIcon.paint(painter, button.adjusted(7, 7, -7, -7));
    painter->restore();
}
