#pragma once

#include "CredentialStore.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The keys of the mail settings; the key text is the value's name.
enum class SharedPrefKeys { host, adminEmail, adminPassword };

QString keyName(SharedPrefKeys key);

// Where the mail settings live: host and sender address in the operator's
// preference file, the password in the credential store only. The defaults
// for an absent host or address come from the deployment settings
// (defaultMailHost, defaultAdminEmail).
//
// An earlier installation kept the password in the preference file in plain
// text under "adminPassword": it is read when the credential store holds
// none, moved into the store and removed from the file.
class MailPreferences
{
public:
    // The operator's own preference file and deployment settings.
    MailPreferences();
    MailPreferences(QString preferenceFile, QString deploymentFile, CredentialStore credentials);

    // The stored text, or nothing when the key is absent (the password: the
    // plain file's legacy value only; the protected one is read with password()).
    std::optional<QString> stored(SharedPrefKeys key) const;
    QString host() const;
    QString adminEmail() const;
    // The protected password (a legacy plain one is moved first); empty when
    // none is stored. Raises CredentialStoreError when the store cannot be read.
    QCoro::Task<QString> password() const;

    // True when stored (the file written, or the credential store took it).
    QCoro::Task<bool> store(SharedPrefKeys key, QString text) const;
    // Removes every stored value and the protected password; true when done.
    QCoro::Task<bool> clear() const;

    const QString &preferenceFile() const { return m_preferenceFile; }

private:
    QString m_preferenceFile;
    QString m_deploymentFile;
    CredentialStore m_credentials;
};
