#pragma once

#include "MailServerProcess.h"
#include "RunTask.h"
#include "services/settings/DeploymentSettings.h"
#include "services/settings/MailPreferences.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// Mail settings in a temporary folder whose defaults name the given demo mail
// server, with the password in the real keyring under a service of the tests.
struct MailSettingsFolder
{
    QTemporaryDir folder;
    // One keyring service per test process: suites that run side by side
    // must not overwrite each other's password.
    CredentialStore credentials{QStringLiteral("kavro-tool-mail-tests-%1").arg(QCoreApplication::applicationPid())};

    QString preferenceFile() const { return folder.filePath(QStringLiteral("preferences.ini")); }
    QString deploymentFile() const { return folder.filePath(QStringLiteral("deployment.ini")); }

    void setDefaults(const QString &host, const QString &email) const
    {
        DeploymentSettings deployment(deploymentFile());
        deployment.setValue(QStringLiteral("defaultMailHost"), host);
        deployment.setValue(QStringLiteral("defaultAdminEmail"), email);
        deployment.sync();
    }

    MailPreferences preferences() const { return MailPreferences(preferenceFile(), deploymentFile(), credentials); }

    // Defaults naming the server, and the password stored (as the settings page does).
    MailPreferences forServer(const MailServerProcess &server, const QString &password) const
    {
        setDefaults(server.host(), server.user());
        MailPreferences prefs = preferences();
        runTask(credentials.remove(QStringLiteral("adminPassword")));
        if (!runTask(prefs.store(SharedPrefKeys::adminPassword, password)))
            qFatal("the keyring did not take the password");
        return prefs;
    }
};
