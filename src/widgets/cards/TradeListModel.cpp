#include "TradeListModel.h"

#include "providers/TradeBookProvider.h"
#include "providers/TradeReportText.h"

namespace {

QString spoken(const TradeHistoryModel &trade)
{
    const TradeReportText::Tile tile = TradeReportText::Tile::of(trade, 0.0);
    return QStringList{tile.instrument, tile.buyTime, QStringLiteral("Gross P&L ") + tile.grossPL.text}.join(
        QStringLiteral(", "));
}

} // namespace

TradeListModel::TradeListModel(TradeBookProvider &book, QObject *parent)
    : RecordListModel(
          [&book]() -> const QList<TradeHistoryModel> & { return book.tradeHistoryList(); }, spoken, parent),
      m_book(book), m_balances(book.runningBalances())
{
    connect(&book, &TradeBookProvider::changed, this, [this] {
        m_balances = m_book.runningBalances();
        follow();
    });
}

QVariant TradeListModel::data(const QModelIndex &index, int role) const
{
    if (role != BalanceRole)
        return RecordListModel::data(index, role);
    if (index.row() < 0 || index.row() >= m_balances.size())
        return {};
    return m_balances.at(index.row());
}
