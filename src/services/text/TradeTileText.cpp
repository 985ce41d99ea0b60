#include "TradeTileText.h"

#include "models/decode/IsoDateTime.h"

#include <QLocale>

#include <cmath>

TradeTileText TradeTileText::of(const TradeDataModel &trade, qsizetype position)
{
    TradeTileText text;
    text.number = QStringLiteral("Tread No: %1").arg(position + 1);
    text.date = entryDate(trade);
    text.instrument = trade.instrument.value_or(QString());
    text.buyTime = indianTime(trade.entry_time);
    text.buyPrice = QStringLiteral("₹ ") + amount(trade.EntryPrice);
    text.sellTime = trade.exit_time ? indianTime(trade.exit_time) : QStringLiteral("Ongoing");
    text.sellPrice = QStringLiteral("₹ ") + amount(trade.ExitPrice);
    text.pointsGain = amount(trade.PointsGain);
    text.loss = trade.PointsGain < 0;
    return text;
}

QString TradeTileText::entryDate(const TradeDataModel &trade)
{
    const std::optional<QDateTime> entry = parseOptionalDateTime(trade.entry_time);
    return entry ? entry->date().toString(Qt::ISODate) : QString();
}

QString TradeTileText::indianTime(const std::optional<QString> &time)
{
    if (!time)
        return QString();
    const std::optional<QDateTime> moment = parseIsoDateTime(*time);
    return moment ? indianTime(*moment) : *time;
}

QString TradeTileText::indianTime(const QDateTime &moment)
{
    return indianWallClock(moment).time().toString(QStringLiteral("HH:mm:ss"));
}

QString TradeTileText::amount(double value)
{
    // -0.001 rounds to "-0.00"; a zero shows without a sign.
    const QString text = QLocale::c().toString(value, 'f', 2);
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}
