#pragma once

#include "RecordListModel.h"
#include "models/TradeDataModel.h"

class TradeProvider;

// The day's trades of LTP TRACKER (the holder's tradeList) in the order
// received, each named by its tile's texts; TreadDetailTile paints them.
// Any change of the holder repaints the rows, so the amber dot follows the
// tapped position.
class DayTradeListModel : public RecordListModel<TradeDataModel>
{
public:
    explicit DayTradeListModel(TradeProvider &provider, QObject *parent = nullptr);
};
