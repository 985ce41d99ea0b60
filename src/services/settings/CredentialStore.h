#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

// The platform's protected credential storage (Secret Service, Keychain,
// Credential Manager) through QtKeychain. Values never fall back to a plain
// file and are never logged.
class CredentialStore
{
public:
    // Keys in use: "apiToken", "sessionCookie" (and the mail password).
    explicit CredentialStore(QString service = QStringLiteral("kavro-tool"));

    // nullopt when no value is stored under the key.
    QCoro::Task<std::optional<QString>> read(QString key) const;
    QCoro::Task<void> write(QString key, QString value) const;
    // Removing a key that is not stored is not an error.
    QCoro::Task<void> remove(QString key) const;

    QString service() const { return m_service; }

private:
    QString m_service;
};

// The store could not be reached or refused the operation. what() names the
// operation and the key, never the value.
class CredentialStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
