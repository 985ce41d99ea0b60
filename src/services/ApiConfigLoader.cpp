#include "ApiConfigLoader.h"

#include "DeploymentSettings.h"

namespace ApiConfigLoader {

namespace {

QCoro::Task<Result> withSecrets(ApiConfig config, CredentialStore credentials)
{
    Result result{std::move(config), {}};
    try {
        result.config.apiToken = (co_await credentials.read(QStringLiteral("apiToken"))).value_or(QString());
        result.config.sessionCookie = (co_await credentials.read(QStringLiteral("sessionCookie"))).value_or(QString());
    } catch (const CredentialStoreError &error) {
        result.config.apiToken.clear();
        result.config.sessionCookie.clear();
        result.credentialError = QString::fromStdString(error.what());
    }
    co_return result;
}

} // namespace

QCoro::Task<Result> load(const DeploymentSettings &settings, CredentialStore credentials)
{
    ApiConfig plain;
    plain.apiBaseUrl = settings.apiBaseUrl();
    plain.logServerBaseUrl = settings.logServerBaseUrl();
    plain.requestTimeoutSeconds = settings.requestTimeoutSeconds();
    return withSecrets(std::move(plain), std::move(credentials));
}

} // namespace ApiConfigLoader
