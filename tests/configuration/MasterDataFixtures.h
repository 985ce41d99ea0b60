/*
 * Builds the JSON bodies and request paths of the master-data back end, and points the client at a
 * local HTTPS server that can answer them. Record helpers return ordered JSON, which list() or
 * envelope() wraps in a "data" object and turns into bytes. Path helpers put in the same kToken
 * that pointClientAt() gives the client, so a reply set under such a path matches what the client
 * asks for.
 */
#pragma once

#include "TestHttpsServer.h"
#include "services/net/ApiConfig.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>

// Master data as the back end sends it, and a local back end that serves it.
namespace MasterDataFixtures {

using Json = nlohmann::ordered_json;

inline const QString kToken = QStringLiteral("tok123");

inline QByteArray envelope(Json data)
{
    // A null Json becomes an object at its first keyed write.
    Json answer;
    answer["data"] = std::move(data);
    return QByteArray::fromStdString(answer.dump());
}

inline Json expiry(qint64 id, const char *date, const char *instrument = "BANKNIFTY")
{
    return Json{{"Id", id}, {"Date", date}, {"Instrument", instrument}};
}

inline Json holiday(qint64 id, const char *date, const char *name)
{
    return Json{{"id", id}, {"Date", date}, {"Description", name}};
}

inline Json lotSize(qint64 id, const char *instrument, const char *qty, const char *maxQty)
{
    // Quantities are strings here, "15" and not 15.
    return Json{{"id", id}, {"Instrument", instrument}, {"Qty", qty}, {"MaxQty", maxQty}};
}

inline Json company(qint64 id, const char *symbol, const char *exchange, const char *name)
{
    return Json{{"id", id}, {"symbol", symbol}, {"exchange", exchange}, {"CompanyName", name},
                {"LastUpdateTime", "2024-01-02T10:00:00.000Z"}};
}

inline QByteArray list(std::initializer_list<Json> records)
{
    // Json::array() makes an empty list go out as [], where a default Json would give null.
    Json array = Json::array();
    for (const Json &record : records)
        array.push_back(record);
    return envelope(std::move(array));
}

// "/expiry_date/tok123/BANKNIFTY" from ("/expiry_date/", "/BANKNIFTY").
inline QByteArray tokenPath(const QByteArray &fixed, const QByteArray &rest = {})
{
    // The token goes in as it stands; one with a slash or a plus would need percent-encoding
    // first.
    return fixed + kToken.toUtf8() + rest;
}

inline QByteArray expiryPath(const QByteArray &instrument)
{
    return tokenPath("/expiry_date/", "/" + instrument);
}

inline QByteArray lotPath(const QByteArray &instrument)
{
    return tokenPath("/lot_size/", "/" + instrument);
}

inline QByteArray holidayPath()
{
    return tokenPath("/holiday/");
}

inline QByteArray companyPath()
{
    return tokenPath("/companyList/");
}

inline void pointClientAt(const TestHttpsServer &server)
{
    ApiConfig::setCurrent({server.baseUrl(), kToken, QStringLiteral("cookie"), server.baseUrl()});
}

inline int countRequests(const TestHttpsServer &server, const QByteArray &method, const QByteArray &path)
{
    int count = 0;
    for (const auto &request : server.requests())
        count += request.method == method && request.rawPath == path;
    return count;
}

} // namespace MasterDataFixtures
