/*
 * Builds a form for the selected profile's connection values and stores them in a fixed order.
 * Saving validates all fields, tries the extra CA when the active profile is edited, writes the
 * settings file, then writes the typed secrets to the credential store and loads the configuration
 * again. Each step can stop the rest with a message in the dialog, but what earlier steps stored
 * stays stored. The credential steps are asynchronous and the dialog may close meanwhile, so from
 * there on save works on locals and checks a guarded pointer before touching the dialog.
 */
#include "ConnectionSettingsDialog.h"

#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/net/ApiConfig.h"
#include "services/settings/ApiConfigLoader.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/TrustStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString labelFor(const QString &name)
{
    static const QMap<QString, QString> labels = {
        {QStringLiteral("apiBaseUrl"), QStringLiteral("Back-end URL")},
        {QStringLiteral("apiToken"), QStringLiteral("Access token")},
        {QStringLiteral("sessionCookie"), QStringLiteral("Session cookie")},
        {QStringLiteral("logServerBaseUrl"), QStringLiteral("Log server URL")},
        {QStringLiteral("defaultMailHost"), QStringLiteral("Default mail host")},
        {QStringLiteral("defaultAdminEmail"), QStringLiteral("Default sender address")},
        {QStringLiteral("extraCaFile"), QStringLiteral("Extra CA file (PEM)")},
        {QStringLiteral("requestTimeoutSeconds"), QStringLiteral("Request timeout (seconds)")},
        {QStringLiteral("colour"), QStringLiteral("Profile colour")},
    };
    // A name without a label is shown as it is.
    return labels.value(name, name);
}

} // namespace

ConnectionSettingsDialog::ConnectionSettingsDialog(DeploymentSettings &settings, CredentialStore credentials,
                                                   QWidget *parent)
    : QDialog(parent), m_settings(settings), m_credentials(std::move(credentials)), m_error(new QLabel(this)),
      m_saveButton(nullptr)
{
    setObjectName(QStringLiteral("connectionSettingsDialog"));
    const QString profile = m_settings.selectedProfile();
    setWindowTitle(profile.isEmpty() ? QStringLiteral("Connection settings")
                                     : QStringLiteral("Connection settings \u2014 %1").arg(profile));
    setMinimumWidth(560);

    // Only the values in use say what is missing, and they are the active profile's.
    const ApiConfig &current = ApiConfig::current();
    // When another profile is being edited the list stays empty, so none of its fields is marked
    // as missing.
    const QStringList missing = current.profileName == profile ? current.missing() : QStringList();
    auto *form = new QFormLayout;

    // The order of the rows on screen. Each name is also the key in m_fields and the settings key.
    // Every secret name has to be listed, because save looks up its field without a check; a plain
    // name without a field is skipped there.
    const QStringList order = {QStringLiteral("apiBaseUrl"),      QStringLiteral("apiToken"),
                               QStringLiteral("sessionCookie"),   QStringLiteral("logServerBaseUrl"),
                               QStringLiteral("defaultMailHost"), QStringLiteral("defaultAdminEmail"),
                               QStringLiteral("extraCaFile"),     QStringLiteral("requestTimeoutSeconds"),
                               QStringLiteral("colour")};
    for (const QString &name : order) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setAccessibleName(labelFor(name));
        m_fields.insert(name, edit);
        // A stored secret is not loaded into its field; the placeholder is the only hint that
        // leaving it empty keeps it.
        if (DeploymentSettings::isSecretName(name)) {
            edit->setEchoMode(QLineEdit::Password);
            const bool stored = !missing.contains(name);
            edit->setPlaceholderText(stored ? QStringLiteral("leave empty to keep the stored value") : QString());
        } else {
            edit->setText(m_settings.value(name));
        }
        // Shows the default as a placeholder rather than as text, so an untouched field stays
        // empty and the default is not saved as a setting.
        if (name == u"requestTimeoutSeconds")
            edit->setPlaceholderText(QString::number(ApiConfig::kDefaultRequestTimeoutSeconds));
        if (name == u"colour")
            edit->setPlaceholderText(ColorManager::of(ColourRole::ProductionProfile).name());

        QString label = labelFor(name);
        if (missing.contains(name))
            label += u' ' + ThemeManager::inColour(QStringLiteral("(missing)"), ColourRole::Loss);
        auto *labelWidget = new QLabel(label, this);
        labelWidget->setBuddy(edit);

        if (name == u"extraCaFile") {
            auto *row = new QHBoxLayout;
            auto *browse = new QToolButton(this);
            browse->setObjectName(QStringLiteral("browseCaFile"));
            browse->setText(QStringLiteral("Browse\u2026"));
            connect(browse, &QToolButton::clicked, this, [this, edit] {
                const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("CA certificate"), edit->text(),
                                                                  QStringLiteral("PEM certificates (*.pem *.crt)"));
                // A cancelled file dialog returns an empty path, which must not wipe the path
                // already entered.
                if (!path.isEmpty())
                    edit->setText(path);
            });
            row->addWidget(edit, 1);
            row->addWidget(browse);
            form->addRow(labelWidget, row);
        } else {
            form->addRow(labelWidget, edit);
        }
    }

    // Kept outside m_fields as it is no text field; validate does not see it and save stores it
    // separately.
    m_production = new QCheckBox(QStringLiteral("Production: ask before every change, naming this profile"), this);
    m_production->setObjectName(QStringLiteral("production"));
    m_production->setChecked(m_settings.isProduction());
    form->addRow(QString(), m_production);

    m_error->setObjectName(QStringLiteral("connectionSettingsError"));
    ThemeManager::setStyleRole(m_error, StyleRole::ColouredText, ColourRole::Loss);
    m_error->setWordWrap(true);
    m_error->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    // Fetched from the button box because showError and save switch it on and off.
    m_saveButton = buttons->button(QDialogButtonBox::Save);
    m_saveButton->setObjectName(QStringLiteral("saveConnectionSettings"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The returned task is dropped: the coroutine starts at once and runs on by itself, even past
    // the dialog's life.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Where this console connects. The access token and the session cookie "
                                            "are kept in the system's credential storage."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
}

QString ConnectionSettingsDialog::validate() const
{
    // The map is sorted by key, so the first refusal follows the names and not the screen: a bad
    // colour is reported before a bad requestTimeoutSeconds, although its row is lower.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (const auto refusal = DeploymentSettings::refusal(it.key(), it.value()->text()))
            return *refusal;
    }
    return {};
}

void ConnectionSettingsDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    // Every failure in save ends here or without a dialog, so this is where the button disabled
    // during the credential writes comes back.
    m_saveButton->setEnabled(true);
}

QCoro::Task<void> ConnectionSettingsDialog::save()
{
    // Runs before anything is changed, so a refused value leaves both the settings and the
    // credentials as they were.
    if (const QString problem = validate(); !problem.isEmpty()) {
        showError(problem);
        co_return;
    }
    // Read again even when the name is the same: the file may have changed.
    // Another profile's CA is taken into use when the console switches to it.
    const bool editsActive = m_settings.activeProfile().isEmpty()
                             || m_settings.selectedProfile() == m_settings.activeProfile();
    const QString caFile = m_fields[QStringLiteral("extraCaFile")]->text().trimmed();
    // Comes before the settings are written, so a CA file that cannot be used is not stored for
    // the active profile. For another profile the check is skipped and the path is just saved.
    if (const auto error = editsActive ? TrustStore::setExtraCaFile(caFile) : std::nullopt) {
        showError(*error);
        co_return;
    }

    for (const QString &name : DeploymentSettings::plainNames()) {
        if (m_fields.contains(name))
            m_settings.setValue(name, m_fields[name]->text());
    }
    m_settings.setValue(QStringLiteral("production"), m_production->isChecked() ? QStringLiteral("true")
                                                                                : QStringLiteral("false"));
    // The file is written before the secrets, so if it fails the credential store has not been
    // touched.
    if (!m_settings.sync()) {
        showError(QStringLiteral("The settings file %1 cannot be written.").arg(m_settings.fileName()));
        co_return;
    }

    // Collected from the fields before the first co_await, as the fields may be gone afterwards.
    // With a new token typed and the cookie left empty, the map has one entry and the stored
    // cookie is not overwritten.
    QMap<QString, QString> secrets;
    for (const QString &name : DeploymentSettings::secretNames()) {
        if (const QString value = m_fields[name]->text().trimmed(); !value.isEmpty())
            secrets.insert(name, value);
    }

    // From here on the dialog may be closed while the store answers.
    QPointer<ConnectionSettingsDialog> self(this);
    // References and copies that do not go through the dialog. The settings object itself has to
    // outlive the whole save, since it is still used after the dialog may have closed.
    DeploymentSettings &settings = m_settings;
    const CredentialStore console = m_credentials;
    // The profile's own entries are derived from the console's store. Secrets are written through
    // this one, while the loader below is given the console's store.
    const CredentialStore credentials = m_settings.credentialsFor(console);
    // Stops a second save from starting while this one waits for the store.
    m_saveButton->setEnabled(false);
    try {
        // The writes run one after another; if the second fails, the first secret and the settings
        // file keep their new values.
        for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
            co_await credentials.write(it.key(), it.value());
    } catch (const CredentialStoreError &error) {
        if (self)
            showError(QString::fromStdString(error.what()));
        co_return;
    }

    // Reads the configuration back from the settings and the store, so what is put into use is
    // what was really stored.
    const ApiConfigLoader::Result loaded = co_await ApiConfigLoader::load(settings, console);
    // Another profile's values are taken into use when the console switches to it.
    if (settings.selectedProfile() == settings.activeProfile())
        ApiConfig::setCurrent(loaded.config);
    // Checked only now, so that closing the dialog early does not keep the new values of the
    // active profile from being used.
    if (!self)
        co_return;
    // The dialog stays open with the message, and saved is not emitted, although the loaded values
    // may already be in use.
    if (!loaded.credentialError.isEmpty()) {
        showError(loaded.credentialError);
        co_return;
    }
    Q_EMIT saved();
    accept();
}
