#pragma once

#include <QString>
#include <QStringList>

// Where the two servers are and how the console identifies itself to them.
// Loaded from the deployment settings at start; the back-end client reads it
// for every request. The token and the cookie are secrets: never print them.
struct ApiConfig
{
    QString apiBaseUrl;       // scheme + host [+ port], no trailing "/"
    QString apiToken;         // path segment of every back-end URL
    QString sessionCookie;    // value of the "connect.sid" cookie
    QString logServerBaseUrl; // scheme + host + port of the log-file server
    // A request whose whole answer is not in this long after it started ends as a failure.
    int requestTimeoutSeconds = kDefaultRequestTimeoutSeconds;
    // The deployment profile these values belong to.
    QString profileName;
    QString profileColour; // "#rrggbb"
    bool production = false; // every change is asked about, naming the profile

    static constexpr int kDefaultRequestTimeoutSeconds = 30;

    // Names of the values that are empty, in the order above.
    QStringList missing() const;

    static const ApiConfig &current();
    // Keeps the values, the base URLs without trailing "/" (paths are joined with a leading "/").
    static void setCurrent(ApiConfig config);

    static QString withoutTrailingSlashes(QString url);
};
