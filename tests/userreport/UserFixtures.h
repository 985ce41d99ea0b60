#pragma once

#include "TestHttpsServer.h"
#include "models/UserDetailsModel.h"
#include "services/net/ApiConfig.h"

#include <QList>
#include <QTest>

#include <nlohmann/json.hpp>

// Users as the back end sends them, and a back end that serves them.
namespace UserFixtures {

inline const QString kToken = QStringLiteral("tok123");
inline const QString kCookie = QStringLiteral("s%3Asecret-session.sig");

inline UserDetailsModel user(qint64 id, std::optional<QString> name)
{
    UserDetailsModel u;
    u.userId = id;
    u.Name = std::move(name);
    u.Broker = QStringLiteral("Zerodha");
    u.InvestLimit = QStringLiteral("50000");
    u.LoginId = QStringLiteral("LOGIN%1").arg(id);
    u.margin = 1000.0 + double(id);
    u.isAuto = 1;
    u.isNiftyOn = 0;
    u.isMidCapOn = 0;
    u.isEquityOn = 1;
    u.NIFTY = QStringLiteral("25");
    u.NIFTYFIN = QStringLiteral("10");
    u.MIDCAP = QStringLiteral("5");
    u.EQUITY = QStringLiteral("50");
    return u;
}

inline QByteArray body(const QList<UserDetailsModel> &users)
{
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const UserDetailsModel &u : users)
        data.push_back(u.toJson());
    nlohmann::ordered_json envelope;
    envelope["data"] = data;
    return QByteArray::fromStdString(envelope.dump());
}

// A back-end path with the token after its fixed part: tokenPath("/location/", "/7/1").
inline QByteArray tokenPath(const QByteArray &fixed, const QByteArray &rest = {})
{
    return fixed + kToken.toUtf8() + rest;
}

inline QByteArray usersPath()
{
    return tokenPath("/allusers/");
}

// Changes that report "stored" only on 200: a notice for 200, none for another
// success status or a failure.
inline void addNotifiedOnlyOn200Rows()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("notified");
    QTest::newRow("200 is stored") << 200 << true;
    QTest::newRow("204 is not") << 204 << false;
    QTest::newRow("500 is not, and nothing is raised") << 500 << false;
}

// Serves the users (as UTF-8, said so, as the back end does) and points the
// client at the server.
inline void serve(TestHttpsServer &server, const QList<UserDetailsModel> &users)
{
    server.setReply(usersPath(), {.status = 200, .contentType = "application/json; charset=utf-8", .body = body(users)});
    ApiConfig::setCurrent({server.baseUrl(), kToken, kCookie, server.baseUrl()});
}

inline int countRequests(const TestHttpsServer &server, const QByteArray &method, const QByteArray &pathPrefix)
{
    int count = 0;
    for (const auto &request : server.requests())
        count += request.method == method && request.rawPath.startsWith(pathPrefix) ? 1 : 0;
    return count;
}

} // namespace UserFixtures
