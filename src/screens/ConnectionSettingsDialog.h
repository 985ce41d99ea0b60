#pragma once

#include "services/settings/CredentialStore.h"

#include <QDialog>
#include <QMap>

#include <QCoro/QCoroTask>

class DeploymentSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Where one deployment profile connects and what it trusts: the profile the
// settings have selected (a new one is created by Save). Plain values go to
// the settings file; the access token and the session cookie go to the
// profile's own entries in the credential store and are never shown: their
// fields start empty, and an empty secret field keeps the stored value.
// Values still missing are marked. A URL that would send the token in clear
// text to another computer is refused, and nothing is stored.
class ConnectionSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    ConnectionSettingsDialog(DeploymentSettings &settings, CredentialStore credentials, QWidget *parent = nullptr);

    QLineEdit *field(const QString &name) const { return m_fields.value(name); }
    QCheckBox *productionBox() const { return m_production; }

Q_SIGNALS:
    // Everything was stored; for the active profile the connection values in
    // use were reloaded.
    void saved();

private:
    QCoro::Task<void> save();
    // The first problem with the entered values, or empty.
    QString validate() const;
    void showError(const QString &text);

    DeploymentSettings &m_settings;
    CredentialStore m_credentials;
    QMap<QString, QLineEdit *> m_fields;
    QCheckBox *m_production;
    QLabel *m_error;
    QPushButton *m_saveButton;
};
