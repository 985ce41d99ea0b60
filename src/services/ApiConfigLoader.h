#pragma once

#include "ApiConfig.h"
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
};

// Reads the plain values at once; only the credential store is awaited.
QCoro::Task<Result> load(const DeploymentSettings &settings, CredentialStore credentials);

} // namespace ApiConfigLoader
