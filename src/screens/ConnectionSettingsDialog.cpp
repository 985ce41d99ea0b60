#include "ConnectionSettingsDialog.h"

#include "services/ApiConfig.h"
#include "services/ApiConfigLoader.h"
#include "services/DeploymentSettings.h"
#include "services/TrustStore.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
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
    };
    return labels.value(name, name);
}

bool isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty()
        && url.query().isEmpty() && url.fragment().isEmpty();
}

} // namespace

ConnectionSettingsDialog::ConnectionSettingsDialog(DeploymentSettings &settings, CredentialStore credentials,
                                                   QWidget *parent)
    : QDialog(parent), m_settings(settings), m_credentials(std::move(credentials)), m_error(new QLabel(this)),
      m_saveButton(nullptr)
{
    setObjectName(QStringLiteral("connectionSettingsDialog"));
    setWindowTitle(QStringLiteral("Connection settings"));
    setMinimumWidth(560);

    const ApiConfig &current = ApiConfig::current();
    const QStringList missing = current.missing();
    auto *form = new QFormLayout;

    const QStringList order = {QStringLiteral("apiBaseUrl"),      QStringLiteral("apiToken"),
                               QStringLiteral("sessionCookie"),   QStringLiteral("logServerBaseUrl"),
                               QStringLiteral("defaultMailHost"), QStringLiteral("defaultAdminEmail"),
                               QStringLiteral("extraCaFile"),     QStringLiteral("requestTimeoutSeconds")};
    for (const QString &name : order) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setAccessibleName(labelFor(name));
        m_fields.insert(name, edit);
        if (DeploymentSettings::isSecretName(name)) {
            edit->setEchoMode(QLineEdit::Password);
            const bool stored = !missing.contains(name);
            edit->setPlaceholderText(stored ? QStringLiteral("stored; leave empty to keep") : QString());
        } else {
            edit->setText(m_settings.value(name));
        }
        if (name == u"requestTimeoutSeconds")
            edit->setPlaceholderText(QString::number(ApiConfig::kDefaultRequestTimeoutSeconds));

        QString label = labelFor(name);
        if (missing.contains(name))
            label += QStringLiteral(" <span style=\"color:#f44336\">(missing)</span>");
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

    m_error->setObjectName(QStringLiteral("connectionSettingsError"));
    m_error->setStyleSheet(QStringLiteral("color: #f44336;"));
    m_error->setWordWrap(true);
    m_error->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    m_saveButton = buttons->button(QDialogButtonBox::Save);
    m_saveButton->setObjectName(QStringLiteral("saveConnectionSettings"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
    for (const QString &name : {QStringLiteral("apiBaseUrl"), QStringLiteral("logServerBaseUrl")}) {
        const QString text = m_fields[name]->text().trimmed();
        if (!text.isEmpty() && !isWebAddress(text))
            return QStringLiteral("%1 is not a web address (https://host[:port]).").arg(labelFor(name));
    }
    const QString timeout = m_fields[QStringLiteral("requestTimeoutSeconds")]->text().trimmed();
    if (!timeout.isEmpty() && !DeploymentSettings::isUsableTimeout(timeout))
        return QStringLiteral("%1 must be a whole number from 1 to 600.").arg(labelFor(QStringLiteral("requestTimeoutSeconds")));
    return {};
}

void ConnectionSettingsDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    m_saveButton->setEnabled(true);
}

QCoro::Task<void> ConnectionSettingsDialog::save()
{
    if (const QString problem = validate(); !problem.isEmpty()) {
        showError(problem);
        co_return;
    }
    // Read again even when the name is the same: the file may have changed.
    const QString caFile = m_fields[QStringLiteral("extraCaFile")]->text().trimmed();
    if (const auto error = TrustStore::setExtraCaFile(caFile)) {
        showError(*error);
        co_return;
    }

    for (const QString &name : DeploymentSettings::plainNames())
        m_settings.setValue(name, m_fields[name]->text());
    if (!m_settings.sync()) {
        showError(QStringLiteral("The settings file %1 cannot be written.").arg(m_settings.fileName()));
        co_return;
    }

    QMap<QString, QString> secrets;
    for (const QString &name : DeploymentSettings::secretNames()) {
        if (const QString value = m_fields[name]->text().trimmed(); !value.isEmpty())
            secrets.insert(name, value);
    }

    // From here on the dialog may be closed while the store answers.
    QPointer<ConnectionSettingsDialog> self(this);
    DeploymentSettings &settings = m_settings;
    const CredentialStore credentials = m_credentials;
    m_saveButton->setEnabled(false);
    try {
        for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
            co_await credentials.write(it.key(), it.value());
    } catch (const CredentialStoreError &error) {
        if (self)
            showError(QString::fromStdString(error.what()));
        co_return;
    }

    const ApiConfigLoader::Result loaded = co_await ApiConfigLoader::load(settings, credentials);
    ApiConfig::setCurrent(loaded.config);
    if (!self)
        co_return;
    if (!loaded.credentialError.isEmpty()) {
        showError(loaded.credentialError);
        co_return;
    }
    Q_EMIT saved();
    accept();
}
