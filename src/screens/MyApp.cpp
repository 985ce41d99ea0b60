#include "MyApp.h"

#include "AboutDialog.h"
#include "ChangeJournalDialog.h"
#include "services/ChangeJournal.h"
#include "ConnectionSettingsDialog.h"
#include "DashboardManager.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/MyMailProvider.h"
#include "providers/TradeBookProvider.h"
#include "providers/TradeProvider.h"
#include "resources/ThemeManager.h"
#include "services/ApiConfigLoader.h"
#include "services/DeploymentSettings.h"
#include "widgets/GuiPrompts.h"
#include "widgets/PdfPrintDialog.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>

namespace {

template<typename Holder>
Holder &lazily(std::unique_ptr<Holder> &holder, UiPrompts *prompts)
{
    if (!holder)
        holder = std::make_unique<Holder>(prompts);
    return *holder;
}

} // namespace

MyApp::MyApp(DeploymentSettings &settings, CredentialStore credentials, UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_settings(settings), m_credentials(std::move(credentials))
{
    if (!prompts) {
        m_guiPrompts = std::make_unique<GuiPrompts>();
        prompts = m_guiPrompts.get();
    }
    m_prompts = prompts;

    QApplication::setApplicationDisplayName(QStringLiteral("KAVRO-TOOL"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        ThemeManager::apply(*app);
}

MyApp::~MyApp() = default;

DashboardProvider &MyApp::dashboardProvider() { return lazily(m_dashboardProvider, m_prompts); }
TradeProvider &MyApp::tradeProvider() { return lazily(m_tradeProvider, m_prompts); }
TradeBookProvider &MyApp::tradeBookProvider() { return lazily(m_tradeBookProvider, m_prompts); }
MyMailProvider &MyApp::myMailProvider() { return lazily(m_myMailProvider, m_prompts); }
ConfigurationProvider &MyApp::configurationProvider() { return lazily(m_configurationProvider, m_prompts); }

PrintService &MyApp::printService()
{
    if (!m_printService)
        m_printService = std::make_unique<PdfPrintDialog>(m_window.get());
    return *m_printService;
}

DashboardManager &MyApp::showMainWindow()
{
    openWindow();
    m_window->showStartPage();
    return *m_window;
}

void MyApp::openWindow()
{
    if (!m_window) {
        m_window = std::make_unique<DashboardManager>(*this);
        if (m_guiPrompts)
            m_guiPrompts->setWindow(m_window.get());
        if (m_printService)
            m_printService->setParentWidget(m_window.get());
    }
    m_window->show();
}

QCoro::Task<void> MyApp::start(TrustStore::Pending trust)
{
    QPointer<MyApp> self(this);
    // The window's first frame does not wait for the keyring or the system's roots;
    // the page does, as its first fetch needs both.
    openWindow();
    const ApiConfigLoader::Result loaded = co_await ApiConfigLoader::load(m_settings, m_credentials);
    co_await trust.install();
    if (!self)
        co_return;
    ApiConfig::setCurrent(loaded.config);
    showMainWindow();

    const QStringList missing = loaded.config.missing();
    if (missing.isEmpty() && loaded.credentialError.isEmpty())
        co_return;
    Question question{QStringLiteral("Connection settings"), missingSettingsMessage(missing, loaded.credentialError)};
    const bool openSettings = co_await m_prompts->confirm(std::move(question));
    if (self && openSettings)
        openConnectionSettings();
}

QString MyApp::missingSettingsMessage(const QStringList &missing, const QString &credentialError)
{
    QString text;
    if (!missing.isEmpty())
        text = QStringLiteral("These connection settings are missing: %1.").arg(missing.join(QStringLiteral(", ")));
    if (!credentialError.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + credentialError;
    return text + QStringLiteral("\n\nOpen the connection settings now?");
}

void MyApp::openConnectionSettings()
{
    auto *dialog = new ConnectionSettingsDialog(m_settings, m_credentials, m_window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ConnectionSettingsDialog::saved, this, [this] {
        // The shown page starts again, so its start-up fetch uses the new values.
        if (m_window)
            m_window->reloadPage();
    });
    dialog->open();
}

void MyApp::openChangeJournal()
{
    (new ChangeJournalDialog(ChangeJournal::current().filePath(), *m_prompts, m_window.get()))->open();
}

void MyApp::openAbout()
{
    auto *dialog = new AboutDialog(m_settings.fileName(), m_window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
