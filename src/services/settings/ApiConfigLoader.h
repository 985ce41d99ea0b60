#pragma once

#include "services/net/ApiConfig.h"
#include "CredentialStore.h"

#include <QCoro/QCoroTask>

class DeploymentSettings;

// Fills an ApiConfig from the deployment settings (plain values) and the
// credential store (token and cookie).
namespace ApiConfigLoader {

struct Result {
    ApiConfig config;
    // Set when the credential store could not be read; the secrets are then
    // empty and reported as missing. Never contains a secret.
    QString credentialError;
    // Values of the settings file that are refused (a plain http URL to
    // another computer): they are left out, so nothing is sent to them.
    QStringList refusedSettings;
};

// Reads the selected profile's plain values at once; only its secrets in the
// credential store (DeploymentSettings::credentialsFor `console`) are awaited.
QCoro::Task<Result> load(const DeploymentSettings &settings, CredentialStore console);

} // namespace ApiConfigLoader
