#pragma once

#include "CredentialStore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

// Where the console's deployments are and what they trust: the plain values
// of the per-user settings file (organisation "KAVRO", application
// "kavro-tool"), kept per named profile ("Production", "UAT"). One profile is
// active; values are read and written for the selected profile, which is the
// active one unless selectProfile() chose another.
//
//   [profiles]
//   active=UAT
//   UAT\apiBaseUrl=https://uat.example:8443
//   UAT\colour=#2e7d32
//   Production\production=true
//
// Settings of an older console (one [deployment] group) become the profile
// "Default" the first time the file is opened. Secrets never live here: the
// access token and the session cookie are in the credential store, apart for
// each profile (credentialsFor).
class DeploymentSettings
{
public:
    // The per-user settings file.
    DeploymentSettings();
    // A settings file at the given path (tests, tools).
    explicit DeploymentSettings(const QString &filePath);
    ~DeploymentSettings();

    // Plain values of a profile, in the order the console shows them.
    // apiBaseUrl, logServerBaseUrl, defaultMailHost, defaultAdminEmail, extraCaFile, requestTimeoutSeconds,
    // colour, production
    static QStringList plainNames();
    // Secret values, kept in the credential store under these keys.
    static QStringList secretNames(); // apiToken, sessionCookie
    static bool isPlainName(const QString &name);
    static bool isSecretName(const QString &name);
    // Why `value` cannot be stored under `name`, or nullopt. Base URLs must be
    // https (http only to this computer, see ServerAddress).
    static std::optional<QString> refusal(const QString &name, const QString &value);
    // Why `name` cannot name a profile, or nullopt.
    static std::optional<QString> profileNameRefusal(const QString &name);

    // Profiles, in the file's order; the active one; empty when there is none.
    QStringList profileNames() const;
    QString activeProfile() const;
    // Makes an existing profile the active one and selects it.
    bool setActiveProfile(const QString &name);
    // The profile that value() and setValue() act on. A profile that does not
    // exist yet is created by the first setValue(); the first profile of a
    // file becomes its active one.
    QString selectedProfile() const { return m_selected; }
    bool selectProfile(const QString &name);
    bool removeProfile(const QString &name);

    // Empty when unset. Names outside plainNames() and refused values are refused (empty / false).
    QString value(const QString &name) const;
    // The refusals of values the file holds for the selected profile (written
    // there by hand): such a value reads as empty, and this says why.
    QStringList refusedValues() const;
    bool setValue(const QString &name, const QString &value);
    // Writes pending changes to disk; false when the file cannot be written.
    bool sync();

    QString apiBaseUrl() const { return value(QStringLiteral("apiBaseUrl")); }
    QString logServerBaseUrl() const { return value(QStringLiteral("logServerBaseUrl")); }
    QString defaultMailHost() const { return value(QStringLiteral("defaultMailHost")); }
    QString defaultAdminEmail() const { return value(QStringLiteral("defaultAdminEmail")); }
    QString extraCaFile() const { return value(QStringLiteral("extraCaFile")); }
    // "#rrggbb"; a grey when unset or not a colour.
    QString colour() const;
    // Marked as production: every change is asked about, naming the profile.
    bool isProduction() const;
    // Whole seconds from 1 to 600; the default when unset or anything else.
    int requestTimeoutSeconds() const;
    static bool isUsableTimeout(const QString &text);

    // The selected profile's secrets: for the first profile of a file, the
    // entries of `console` itself (where a console without profiles kept
    // them); for any other, a service of its own named after the profile.
    CredentialStore credentialsFor(const CredentialStore &console) const;

    QString fileName() const;

private:
    QString key(const QString &profile, const QString &name) const;
    void takeOverOlderSettings();

    std::unique_ptr<QSettings> m_settings;
    QString m_selected;
};
