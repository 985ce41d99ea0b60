#pragma once

#include "services/CredentialStore.h"

#include <QDialog>
#include <QMap>

#include <QCoro/QCoroTask>

class DeploymentSettings;
class QLabel;
class QLineEdit;
class QPushButton;

// Where the console connects and what it trusts. Plain values go to the
// settings file; the access token and the session cookie go to the credential
// store and are never shown: their fields start empty, and an empty secret
// field keeps the stored value. Values still missing are marked.
class ConnectionSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    ConnectionSettingsDialog(DeploymentSettings &settings, CredentialStore credentials, QWidget *parent = nullptr);

    QLineEdit *field(const QString &name) const { return m_fields.value(name); }

Q_SIGNALS:
    // Everything was stored and the connection values in use were reloaded.
    void saved();

private:
    QCoro::Task<void> save();
    // The first problem with the entered values, or empty.
    QString validate() const;
    void showError(const QString &text);

    DeploymentSettings &m_settings;
    CredentialStore m_credentials;
    QMap<QString, QLineEdit *> m_fields;
    QLabel *m_error;
    QPushButton *m_saveButton;
};
