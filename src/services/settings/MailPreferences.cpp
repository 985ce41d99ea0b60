/*
 * Stores the mail host, the admin address and the admin password, the first two in a preferences
 * file and the password in the credential store. Host and address fall back to the deployment
 * settings when nothing is stored. A password found in the preferences file is moved to the
 * credential store the first time it is read from there. The files are opened anew for each call,
 * so no values are held in memory between calls.
 */
#include "MailPreferences.h"

#include "DeploymentSettings.h"

#include <QSettings>

namespace {

// Names both the entry in the credential store and the older plain copy in the preferences file,
// so the removals below reach that copy.
const QString kPasswordKey = QStringLiteral("adminPassword");

QString standardPreferenceFile()
{
    // A temporary settings object, made only to learn where the platform puts the file.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KAVRO"),
                     QStringLiteral("kavro-tool-preferences"))
        .fileName();
}

} // namespace

QString keyName(SharedPrefKeys key)
{
    switch (key) {
    case SharedPrefKeys::host:
        return QStringLiteral("host");
    case SharedPrefKeys::adminEmail:
        return QStringLiteral("adminEmail");
    case SharedPrefKeys::adminPassword:
        return kPasswordKey;
    }
    return {};
}

MailPreferences::MailPreferences()
    : MailPreferences(standardPreferenceFile(), DeploymentSettings().fileName(), CredentialStore{})
{
}

MailPreferences::MailPreferences(QString preferenceFile, QString deploymentFile, CredentialStore credentials)
    : m_preferenceFile(std::move(preferenceFile)), m_deploymentFile(std::move(deploymentFile)),
      m_credentials(std::move(credentials))
{
}

std::optional<QString> MailPreferences::stored(SharedPrefKeys key) const
{
    const QSettings file(m_preferenceFile, QSettings::IniFormat);
    const QVariant value = file.value(keyName(key));
    // A missing key is told apart from a stored empty text: an empty host saved on purpose is
    // returned as it is and does not bring back the deployment default.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

QString MailPreferences::host() const
{
    // The argument of value_or is evaluated either way, so the deployment file is opened even when
    // a host is stored.
    return stored(SharedPrefKeys::host).value_or(DeploymentSettings(m_deploymentFile).defaultMailHost());
}

QString MailPreferences::adminEmail() const
{
    return stored(SharedPrefKeys::adminEmail).value_or(DeploymentSettings(m_deploymentFile).defaultAdminEmail());
}

QCoro::Task<QString> MailPreferences::password() const
{
    if (std::optional<QString> kept = co_await m_credentials.read(kPasswordKey))
        co_return *kept;
    const std::optional<QString> legacy = stored(SharedPrefKeys::adminPassword);
    if (!legacy)
        co_return QString();
    // Moved into the store; the plain copy goes only once the store has it.
    try {
        co_await m_credentials.write(kPasswordKey, *legacy);
    } catch (const CredentialStoreError &) {
        // The store refused the password, so the plain copy stays in the file, the caller still
        // gets it, and the next call tries the move again.
        co_return *legacy;
    }
    QSettings file(m_preferenceFile, QSettings::IniFormat);
    file.remove(kPasswordKey);
    file.sync();
    co_return *legacy;
}

QCoro::Task<bool> MailPreferences::store(SharedPrefKeys key, QString text) const
{
    if (key == SharedPrefKeys::adminPassword) {
        try {
            co_await m_credentials.write(kPasswordKey, text);
        } catch (const CredentialStoreError &) {
            // Leaves before the file is touched, so an older plain copy survives a failed write.
            co_return false;
        }
        QSettings file(m_preferenceFile, QSettings::IniFormat);
        file.remove(kPasswordKey); // a legacy plain copy must not outlive the change
        file.sync();
        co_return true;
    }
    QSettings file(m_preferenceFile, QSettings::IniFormat);
    file.setValue(keyName(key), text);
    file.sync();
    co_return file.status() == QSettings::NoError;
}

QCoro::Task<bool> MailPreferences::clear() const
{
    // The password goes first. If the store refuses, the preferences are still complete and the
    // caller learns that nothing was cleared.
    try {
        co_await m_credentials.remove(kPasswordKey);
    } catch (const CredentialStoreError &) {
        co_return false;
    }
    QSettings file(m_preferenceFile, QSettings::IniFormat);
    // Removes every key, an older plain password included; host and address then come from the
    // deployment settings again.
    file.clear();
    file.sync();
    co_return file.status() == QSettings::NoError;
}
