/*
 * Holds one configuration for the whole process. setCurrent trims the base URLs and overwrites the
 * shared object in place, so a reference obtained earlier from current() shows the new values.
 */
#include "ApiConfig.h"

namespace {
ApiConfig &instance()
{
    static ApiConfig config;
    return config;
}
} // namespace

QStringList ApiConfig::missing() const
{
    QStringList names;
    if (apiBaseUrl.isEmpty())
        names << QStringLiteral("apiBaseUrl");
    if (apiToken.isEmpty())
        names << QStringLiteral("apiToken");
    if (sessionCookie.isEmpty())
        names << QStringLiteral("sessionCookie");
    if (logServerBaseUrl.isEmpty())
        names << QStringLiteral("logServerBaseUrl");
    return names;
}

const ApiConfig &ApiConfig::current()
{
    return instance();
}

void ApiConfig::setCurrent(ApiConfig config)
{
    config.apiBaseUrl = withoutTrailingSlashes(std::move(config.apiBaseUrl));
    config.logServerBaseUrl = withoutTrailingSlashes(std::move(config.logServerBaseUrl));
    instance() = std::move(config);
}

QString ApiConfig::withoutTrailingSlashes(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}
