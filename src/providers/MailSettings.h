#pragma once

#include "services/settings/MailPreferences.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The mail settings: the SMTP host, the sender address and its password, as
// the settings screen edits them and every sending reads them. changed()
// follows every stored or cleared setting.
class MailSettings : public QObject
{
    Q_OBJECT

public:
    explicit MailSettings(MailPreferences preferences, QObject *parent = nullptr);

    std::optional<QString> getStringFromSharedPref(SharedPrefKeys key) const;
    QString getHost() const;
    QString getAdminEmail() const;
    QCoro::Task<QString> getAdminPassword() const;
    // True when stored; then listeners are told.
    QCoro::Task<bool> storeSharePreference(SharedPrefKeys key, QString text);
    // Removes every stored setting and the password; true when done.
    QCoro::Task<bool> clearSharedPrefs();

    static QString resetNotice();

Q_SIGNALS:
    void changed();

private:
    MailPreferences m_preferences;
};
