#pragma once

#include "TestHttpsServer.h"
#include "models/TradeHistoryModel.h"
#include "userreport/UserFixtures.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

// Trades of a P&L report, in memory and as the back end sends them.
namespace TradeFixtures {

inline std::optional<JsonNumber> real(std::optional<double> value)
{
    return value ? std::optional<JsonNumber>(*value) : std::nullopt;
}

// A trade with a PROFIT/LOSS and POINTS GAIN (absent when nullopt) and an
// ISO BUY TIME (absent when empty).
inline TradeHistoryModel trade(std::optional<double> pl, std::optional<double> points = std::nullopt,
                               const QString &buyTime = {})
{
    TradeHistoryModel t;
    t.Instrument = QStringLiteral("BANKNIFTY 48200 CE");
    t.PROFIT_LOSS = real(pl);
    t.POINTS_GAIN = real(points);
    if (!buyTime.isEmpty())
        t.BUY_TIME = QDateTime::fromString(buyTime, Qt::ISODate);
    return t;
}

// One report record as JSON text, with an instrument, a PROFIT/LOSS and a BUY TIME.
inline QByteArray record(const char *instrument, const char *profitLoss, const char *buyTime = "2025-03-14T03:50:00.000Z")
{
    return QByteArray("{\"Instrument\":\"") + instrument + "\",\"BUY TIME\":\"" + buyTime + "\",\"QTY\":15,"
           "\"PROFIT/LOSS\":" + profitLoss + ",\"POINTS GAIN\":" + profitLoss + "}";
}

inline QByteArray body(const QList<QByteArray> &records)
{
    return "{\"data\":[" + records.join(',') + "]}";
}

inline QByteArray reportPath(const QByteArray &fixed)
{
    return UserFixtures::tokenPath(fixed);
}

// Points the client at the server, which answers every report with `records`.
inline void serve(TestHttpsServer &server, const QList<QByteArray> &records)
{
    UserFixtures::serve(server, {});
    server.setReply({.status = 200, .body = body(records)});
    server.clearRequests();
}

inline QList<QString> instruments(const QList<TradeHistoryModel> &trades)
{
    QList<QString> names;
    for (const TradeHistoryModel &t : trades)
        names << t.Instrument.value_or(QString());
    return names;
}

} // namespace TradeFixtures
