/*
 * Collects the plain deployment values first and then awaits the two secrets, giving one result
 * that also carries the refused settings and any credential store error.
 */
#include "ApiConfigLoader.h"

#include "DeploymentSettings.h"

namespace ApiConfigLoader {

namespace {

QCoro::Task<Result> withSecrets(ApiConfig config, QStringList refused, CredentialStore credentials)
{
    Result result{std::move(config), {}, std::move(refused)};
    // Both reads share one try, so the secrets are kept together or not at all: if the token is
    // read and the cookie then fails, the token is cleared too. An entry that is merely absent
    // becomes an empty text without an error.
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

// Not a coroutine itself: the settings are read before it returns, and the task owns copies, so
// the settings need not outlive it.
QCoro::Task<Result> load(const DeploymentSettings &settings, CredentialStore console)
{
    ApiConfig plain;
    plain.apiBaseUrl = settings.apiBaseUrl();
    plain.logServerBaseUrl = settings.logServerBaseUrl();
    plain.requestTimeoutSeconds = settings.requestTimeoutSeconds();
    plain.profileName = settings.selectedProfile();
    plain.profileColour = settings.colour();
    plain.production = settings.isProduction();
    return withSecrets(std::move(plain), settings.refusedValues(), settings.credentialsFor(console));
}

} // namespace ApiConfigLoader
