/*
 * Builds trade and price records as JSON and registers them as replies on a test HTTPS server,
 * under paths that carry one shared token. The same JSON trades can be turned into model objects,
 * so a test can compare what the client parsed with what was served. Requests the server has
 * recorded can then be read back by path. Call serveTrades before the client makes requests,
 * because it also sets the current ApiConfig.
 */
#pragma once

#include "TestHttpsServer.h"
#include "models/TradeDataModel.h"
#include "services/net/ApiConfig.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// Day trades and option prices as the back end sends them, and a back end
// that serves them.
namespace TradeFixtures {

using Json = nlohmann::ordered_json;

inline const QString kToken = QStringLiteral("tok123");

// A trade; a null time or instrument is sent as null.
inline Json trade(qint64 id, const char *entry, const char *exit, const char *instrument, double entryPrice = 120.5,
                  double exitPrice = 130, double pointsGain = 9.5)
{
    // The null check has to come first, since a JSON string can't be built from a null char
    // pointer.
    const auto textOrNull = [](const char *text) { return text ? Json(text) : Json(nullptr); };
    return Json{{"Id", id},
                {"entry_time", textOrNull(entry)},
                {"exit_time", textOrNull(exit)},
                {"instrument", textOrNull(instrument)},
                {"EntryPrice", entryPrice},
                {"ExitPrice", exitPrice},
                {"PointsGain", pointsGain}};
}

inline Json price(const char *time, double value)
{
    return Json{{"Date", "2024-01-05"}, {"time", time}, {"TradePrice", value}, {"Instrument", "BANKNIFTY 48000 CE"}};
}

inline QByteArray body(const QList<Json> &records)
{
    // Starting from an explicit array makes an empty list go out as "data":[] and not as null.
    Json data = Json::array();
    for (const Json &record : records)
        data.push_back(record);
    return QByteArray::fromStdString(Json{{"data", data}}.dump());
}

// Each trade must hold all the keys that trade() writes: operator[] on a const Json doesn't add a
// missing key, it requires the key to exist.
inline QList<TradeDataModel> records(const QList<Json> &trades)
{
    QList<TradeDataModel> out;
    for (const Json &json : trades) {
        TradeDataModel trade;
        if (json["Id"].is_number())
            trade.Id = json["Id"].get<qint64>();
        // A JSON null becomes nullopt, not an empty string, so an open trade has no exit_time at
        // all.
        const auto text = [&json](const char *key) -> std::optional<QString> {
            return json[key].is_string() ? std::optional(QString::fromStdString(json[key].get<std::string>()))
                                         : std::nullopt;
        };
        trade.entry_time = text("entry_time");
        trade.exit_time = text("exit_time");
        trade.instrument = text("instrument");
        trade.EntryPrice = json["EntryPrice"].get<double>();
        trade.ExitPrice = json["ExitPrice"].get<double>();
        trade.PointsGain = json["PointsGain"].get<double>();
        out.append(trade);
    }
    return out;
}

inline QByteArray dayPath(const QByteArray &day)
{
    return "/gettradedatabydate/" + kToken.toUtf8() + "/" + day;
}

inline QByteArray pricePath()
{
    return "/getTradePrice/" + kToken.toUtf8();
}

// Points the client at the server, which answers every day with `trades`.
inline void serveTrades(TestHttpsServer &server, const QByteArray &day, const QList<Json> &trades)
{
    server.setReply(dayPath(day), {.status = 200, .body = body(trades)});
    ApiConfig::setCurrent({server.baseUrl(), kToken, QStringLiteral("cookie"), server.baseUrl()});
}

// Only registers the reply; the client's address and token still come from serveTrades.
inline void servePrices(TestHttpsServer &server, const QList<Json> &prices)
{
    server.setReply(pricePath(), {.status = 200, .body = body(prices)});
}

inline QList<QByteArray> bodiesSentTo(const TestHttpsServer &server, const QByteArray &path)
{
    QList<QByteArray> bodies;
    // The path must match exactly, and bodies keep the order of server.requests(); with no match
    // the list is empty.
    for (const auto &request : server.requests())
        if (request.rawPath == path)
            bodies.append(request.body);
    return bodies;
}

// The trades of 5 January 2024 as the tests use them: two of one instrument,
// one open, one without an instrument.
inline QList<Json> dayOfTrades()
{
    // Gains are passed in, not computed, so change them along with the prices: trade 2 has 67.5 -
    // 80 = -12.5.
    return {trade(1, "2024-01-05T03:50:00.000Z", "2024-01-05T04:25:00.000Z", "BANKNIFTY 48000 CE"),
            trade(2, "2024-01-05T05:10:00.000Z", "2024-01-05T05:40:00.000Z", "NIFTY 22000 PE", 80, 67.5, -12.5),
            trade(3, "2024-01-05T06:00:00.000Z", "2024-01-05T06:30:00.000Z", "BANKNIFTY 48000 CE", 150, 150, 0),
            trade(4, "2024-01-05T07:15:00.000Z", nullptr, "FINNIFTY 21000 CE", 99, 101, 2),
            trade(5, "2024-01-05T08:00:00.000Z", "2024-01-05T08:20:00.000Z", nullptr)};
}

} // namespace TradeFixtures
