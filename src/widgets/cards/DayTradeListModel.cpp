#include "DayTradeListModel.h"

#include "providers/TradeProvider.h"
#include "services/text/TradeTileText.h"

DayTradeListModel::DayTradeListModel(TradeProvider &provider, QObject *parent)
    : RecordListModel(
          [&provider]() -> const QList<TradeDataModel> & { return provider.tradeList(); },
          [](const TradeDataModel &trade) {
              const TradeTileText text = TradeTileText::of(trade, 0);
              return QStringList{text.date, text.instrument, QStringLiteral("BUY ") + text.buyTime,
                                 text.buyPrice, QStringLiteral("SELL ") + text.sellTime, text.sellPrice,
                                 QStringLiteral("Points Gain ") + text.pointsGain}
                  .join(QStringLiteral(", "));
          },
          parent)
{
    connect(&provider, &TradeProvider::changed, this, [this] { follow(); });
}
