#pragma once

#include "RecordListModel.h"
#include "models/TradeHistoryModel.h"

class TradeBookProvider;

// The trades of the TRADE REPORT (the holder's tradeHistoryList) in the order
// received, each with the running balance after it under BalanceRole;
// PLReportContainer paints them. The balances are the holder's, worked out
// once per report, so a tile never sums the trades before it.
class TradeListModel : public RecordListModel<TradeHistoryModel>
{
public:
    static constexpr int BalanceRole = RecordRole + 1;

    explicit TradeListModel(TradeBookProvider &book, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    TradeBookProvider &m_book;
    QList<double> m_balances; // in step with the rows
};
