#include "MailSettings.h"

#include <QPointer>

MailSettings::MailSettings(MailPreferences preferences, QObject *parent)
    : QObject(parent), m_preferences(std::move(preferences))
{
}

std::optional<QString> MailSettings::getStringFromSharedPref(SharedPrefKeys key) const
{
    return m_preferences.stored(key);
}

QString MailSettings::getHost() const
{
    return m_preferences.host();
}

QString MailSettings::getAdminEmail() const
{
    return m_preferences.adminEmail();
}

QCoro::Task<QString> MailSettings::getAdminPassword() const
{
    return m_preferences.password();
}

QCoro::Task<bool> MailSettings::storeSharePreference(SharedPrefKeys key, QString text)
{
    QPointer<MailSettings> self(this);
    const bool stored = co_await m_preferences.store(key, std::move(text));
    if (stored && self)
        Q_EMIT changed();
    co_return stored;
}

QCoro::Task<bool> MailSettings::clearSharedPrefs()
{
    QPointer<MailSettings> self(this);
    const bool cleared = co_await m_preferences.clear();
    if (cleared && self)
        Q_EMIT changed();
    co_return cleared;
}

QString MailSettings::resetNotice()
{
    return QStringLiteral("Mail settings reset to the defaults");
}
