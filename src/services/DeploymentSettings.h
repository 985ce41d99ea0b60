#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// Where this deployment's servers are and what it trusts: the plain values of
// the per-user settings file (organisation "KAVRO", application "kavro-tool").
// Secrets never live here: the access token and the session cookie are in
// the credential store (CredentialStore).
class DeploymentSettings
{
public:
    // The per-user settings file.
    DeploymentSettings();
    // A settings file at the given path (tests, tools).
    explicit DeploymentSettings(const QString &filePath);
    ~DeploymentSettings();

    // Plain values, in the order the console shows them.
    // apiBaseUrl, logServerBaseUrl, defaultMailHost, defaultAdminEmail, extraCaFile, requestTimeoutSeconds
    static QStringList plainNames();
    // Secret values, kept in the credential store under these keys.
    static QStringList secretNames(); // apiToken, sessionCookie
    static bool isPlainName(const QString &name);
    static bool isSecretName(const QString &name);

    // Empty when unset. Names outside plainNames() are refused (empty / false).
    QString value(const QString &name) const;
    bool setValue(const QString &name, const QString &value);
    // Writes pending changes to disk; false when the file cannot be written.
    bool sync();

    QString apiBaseUrl() const { return value(QStringLiteral("apiBaseUrl")); }
    QString logServerBaseUrl() const { return value(QStringLiteral("logServerBaseUrl")); }
    QString defaultMailHost() const { return value(QStringLiteral("defaultMailHost")); }
    QString defaultAdminEmail() const { return value(QStringLiteral("defaultAdminEmail")); }
    QString extraCaFile() const { return value(QStringLiteral("extraCaFile")); }
    // Whole seconds from 1 to 600; the default when unset or anything else.
    int requestTimeoutSeconds() const;
    static bool isUsableTimeout(const QString &text);

    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
