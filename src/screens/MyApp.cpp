/*
 * Owns the application's long-lived parts (the prompts, the data providers, the main window and
 * the print service) and runs its start-up and profile switches. Providers, window and print
 * service are made on first use. At start the window is shown first, then the connection values
 * and trust roots are loaded, and only then does the start page open. A profile switch loads the
 * values again, publishes them through ApiConfig::setCurrent(), drops the providers' server data
 * and reloads the page, in that order. The settings object has an active profile, which is in use,
 * and a selected one, which a dialog edits; the two differ only while another profile is being
 * edited.
 */
#include "MyApp.h"

#include "AboutDialog.h"
#include "ChangeJournalDialog.h"
#include "services/changes/ChangeJournal.h"
#include "ConnectionSettingsDialog.h"
#include "DashboardManager.h"
#include "FirstFrame.h"
#include "KeyboardShortcuts.h"
#include "PageList.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/MyMailProvider.h"
#include "providers/TradeBookProvider.h"
#include "providers/TradeProvider.h"
#include "resources/ThemeManager.h"
#include "services/settings/ApiConfigLoader.h"
#include "services/settings/DeploymentSettings.h"
#include "widgets/dialogs/GuiPrompts.h"
#include "widgets/controls/EnterPressesButtons.h"
#include "widgets/dialogs/OutsideClickCloser.h"
#include "widgets/dialogs/SystemPrinting.h"

#include "services/async/BoundWork.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

namespace {

// Makes the holder on the first call and returns the same one afterwards. forgetServerData()
// relies on this: a null pointer there means that the provider was never used.
template<typename Holder>
Holder &lazily(std::unique_ptr<Holder> &holder, UiPrompts *prompts)
{
    if (!holder)
        holder = std::make_unique<Holder>(prompts);
    return *holder;
}

// What is missing or refused in the connection values, one paragraph each.
QString settingsProblems(const QStringList &missing, const QString &credentialError, const QStringList &refused)
{
    // Refused values come first, one per line within a paragraph, then the missing names in one
    // sentence, then the credential error. Empty parts add no paragraph, so with nothing wrong the
    // result is an empty text.
    QStringList paragraphs;
    if (!refused.isEmpty())
        paragraphs << refused.join(u'\n');
    if (!missing.isEmpty())
        paragraphs << QStringLiteral("These connection settings are missing: %1.").arg(missing.join(QStringLiteral(", ")));
    if (!credentialError.isEmpty())
        paragraphs << credentialError;
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace

MyApp::MyApp(DeploymentSettings &settings, CredentialStore credentials, UiPrompts *prompts, QObject *parent)
    : QObject(parent), m_settings(settings), m_credentials(std::move(credentials))
{
    // Prompts passed in are used as they are and stay owned by the caller. Only the GuiPrompts
    // made here are owned, and a set m_guiPrompts later tells buildWindow() to give them the
    // window.
    if (!prompts) {
        m_guiPrompts = std::make_unique<GuiPrompts>();
        prompts = m_guiPrompts.get();
    }
    m_prompts = prompts;

    QApplication::setApplicationDisplayName(QStringLiteral("KAVRO-TOOL"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The cast fails for an application object without widgets, and the theme and the widget
    // helpers are then left out.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        ThemeManager::apply(*app);
        m_outsideClicks = std::make_unique<OutsideClickCloser>();
        m_enterPresses = std::make_unique<EnterPressesButtons>();
    }
}

MyApp::~MyApp() = default;

DashboardProvider &MyApp::dashboardProvider() { return lazily(m_dashboardProvider, m_prompts); }
TradeProvider &MyApp::tradeProvider() { return lazily(m_tradeProvider, m_prompts); }
TradeBookProvider &MyApp::tradeBookProvider() { return lazily(m_tradeBookProvider, m_prompts); }
MyMailProvider &MyApp::myMailProvider() { return lazily(m_myMailProvider, m_prompts); }
ConfigurationProvider &MyApp::configurationProvider() { return lazily(m_configurationProvider, m_prompts); }

// May be called before the window exists. The service then starts without a parent widget, and
// buildWindow() supplies it later.
PrintService &MyApp::printService()
{
    if (!m_printService)
        m_printService = std::make_unique<SystemPrinting>(*m_prompts, m_window.get());
    return *m_printService;
}

// Safe to call again: the existing window is reused, but the start page is shown anew each time.
DashboardManager &MyApp::showMainWindow()
{
    openWindow();
    m_window->showStartPage();
    return *m_window;
}

void MyApp::openWindow()
{
    buildWindow();
    m_window->show();
}

// Does its work once. The connections must not be repeated, or each menu request would be handled
// twice.
void MyApp::buildWindow()
{
    if (!m_window) {
        m_window = std::make_unique<DashboardManager>(*this);
        connect(m_window.get(), &DashboardManager::connectionSettingsRequested, this, &MyApp::openConnectionSettings);
        connect(m_window.get(), &DashboardManager::aboutRequested, this, &MyApp::openAbout);
        connect(m_window.get(), &DashboardManager::journalRequested, this, &MyApp::openChangeJournal);
        connect(m_window.get(), &DashboardManager::profileChosen, this, &MyApp::switchProfile);
        connect(m_window.get(), &DashboardManager::newProfileRequested, this, &MyApp::openNewProfile);
        if (m_guiPrompts)
            m_guiPrompts->setWindow(m_window.get());
        if (m_printService)
            m_printService->setParentWidget(m_window.get());
    }
}

QCoro::Task<void> MyApp::start(TrustStore::Pending trust)
{
    // The object may be destroyed during any wait, so this pointer is checked after the waits
    // before members are used again.
    QPointer<MyApp> self(this);
    // The window's first frame does not wait for the keyring or the system's roots,
    // nor do they start before it (both load libraries and ask the session bus);
    // the page waits for them, as its first fetch needs both.
    openWindow();
    co_await firstFrameOf(*m_window, std::chrono::seconds(1));
    if (!self)
        co_return;
    const ApiConfigLoader::Result loaded = co_await ApiConfigLoader::load(m_settings, m_credentials);
    const std::optional<QString> trustError = co_await trust.install();
    // One check covers both waits, since the step between them uses only the trust parameter,
    // which lives in the coroutine's own frame.
    if (!self)
        co_return;
    // Published before the start page is shown, as the page's first fetch reads the current
    // configuration.
    ApiConfig::setCurrent(loaded.config);
    showMainWindow();
    showProfileInWindow();
    // Every request would fail its handshake: the page's own failure follows, this says why.
    if (trustError)
        m_prompts->notice({*trustError, Severity::Error});

    const QStringList missing = loaded.config.missing();
    // With nothing missing, refused or failed there is nothing to ask, and the start ends here.
    if (missing.isEmpty() && loaded.credentialError.isEmpty() && loaded.refusedSettings.isEmpty())
        co_return;
    Question question{QStringLiteral("Connection settings"),
                      missingSettingsMessage(missing, loaded.credentialError, loaded.refusedSettings)};
    const bool openSettings = co_await m_prompts->confirm(std::move(question));
    // The question can stay open for long, so the object is checked once more.
    if (self && openSettings)
        openConnectionSettings();
}

QString MyApp::missingSettingsMessage(const QStringList &missing, const QString &credentialError,
                                     const QStringList &refused)
{
    return settingsProblems(missing, credentialError, refused) + QStringLiteral("\n\nOpen the connection settings now?");
}

void MyApp::openConnectionSettings()
{
    // Selects the active profile first, so the dialog edits the values in use.
    m_settings.selectProfile(m_settings.activeProfile());
    openProfileSettings(false);
}

void MyApp::openNewProfile()
{
    bool entered = false;
    const QString name = QInputDialog::getText(m_window.get(), QStringLiteral("New profile"),
                                               QStringLiteral("Name of the new deployment profile:"),
                                               QLineEdit::Normal, QString(), &entered)
                             .trimmed();
    // Cancel ends silently, while an empty name confirmed with OK goes on to the name check.
    if (!entered)
        return;
    std::optional<QString> refusal = DeploymentSettings::profileNameRefusal(name);
    if (!refusal && m_settings.profileNames().contains(name))
        refusal = QStringLiteral("A profile named \"%1\" exists already.").arg(name);
    if (refusal) {
        m_prompts->notice({*refusal, Severity::Error});
        return;
    }
    // The new profile is only selected here, not active: the current one stays in use until the
    // dialog reports that it saved.
    m_settings.selectProfile(name);
    openProfileSettings(true);
}

// Opens the dialog for the selected profile without blocking. After a save, a new profile is
// switched to, whereas an edit of the active one refreshes the window and reloads its page.
void MyApp::openProfileSettings(bool switchWhenSaved)
{
    auto *dialog = new ConnectionSettingsDialog(m_settings, m_credentials, m_window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Copied now, because the selection goes back to the active profile when the dialog finishes.
    const QString profile = m_settings.selectedProfile();
    connect(dialog, &ConnectionSettingsDialog::saved, this, [this, profile, switchWhenSaved] {
        if (switchWhenSaved) {
            switchProfile(profile);
            return;
        }
        // The shown page starts again, so its start-up fetch uses the new values.
        showProfileInWindow();
        if (m_window)
            m_window->reloadPage();
    });
    // Whatever the dialog did, values are read from the active profile again.
    connect(dialog, &QDialog::finished, this, [this] { m_settings.selectProfile(m_settings.activeProfile()); });
    dialog->open();
}

// The name is captured by value, since the coroutine may run on after the caller's string is gone.
void MyApp::switchProfile(const QString &name)
{
    startBound(this, [this, name] { return useProfile(name); });
}

QCoro::Task<void> MyApp::useProfile(QString name)
{
    // The short circuit means that sync() runs only once the profile was accepted. If either
    // fails, the switch stops before the configuration and the page are touched.
    if (!m_settings.setActiveProfile(name) || !m_settings.sync()) {
        m_prompts->notice({QStringLiteral("Cannot switch to the profile \"%1\" (%2).").arg(name, m_settings.fileName()),
                           Severity::Error});
        co_return;
    }
    // A refused CA file is reported but does not stop the switch.
    if (const auto error = TrustStore::setExtraCaFile(m_settings.extraCaFile()))
        m_prompts->notice({*error, Severity::Error});
    QPointer<MyApp> self(this);
    const ApiConfigLoader::Result loaded = co_await ApiConfigLoader::load(m_settings, m_credentials);
    // Switched again meanwhile: the newest choice wins.
    if (!self || m_settings.activeProfile() != name)
        co_return;
    ApiConfig::setCurrent(loaded.config);
    // Comes after the new configuration and before the reload, so the page does not start with
    // rows of the previous server.
    forgetServerData();
    showProfileInWindow();
    if (m_window)
        m_window->reloadPage();
    const QStringList missing = loaded.config.missing();
    // Unlike at start, problems are told in a notice with an action for the connection settings,
    // not in a question, and the switch stands.
    if (!missing.isEmpty() || !loaded.credentialError.isEmpty() || !loaded.refusedSettings.isEmpty()) {
        const QString text = settingsProblems(missing, loaded.credentialError, loaded.refusedSettings);
        m_prompts->notice({text, Severity::Error, NoticeKind::Replace, {NoticeAction::Kind::ConnectionSettings, {}}});
    }
}

void MyApp::forgetServerData()
{
    // Only holders made so far hold anything.
    if (m_dashboardProvider)
        m_dashboardProvider->forgetServerData();
    if (m_tradeProvider)
        m_tradeProvider->forgetServerData();
    if (m_tradeBookProvider)
        m_tradeBookProvider->forgetServerData();
    if (m_myMailProvider)
        m_myMailProvider->forgetServerData();
    if (m_configurationProvider)
        m_configurationProvider->forgetServerData();
}

// Passes on the published configuration, so callers that changed it must call setCurrent() first.
// The list of names is read fresh, which brings a newly saved profile into the window.
void MyApp::showProfileInWindow()
{
    const ApiConfig &config = ApiConfig::current();
    if (m_window)
        m_window->showProfile(config.profileName, config.profileColour, config.production, m_settings.profileNames());
}

void MyApp::openChangeJournal()
{
    (new ChangeJournalDialog(ChangeJournal::current().filePath(), *m_prompts, m_window.get()))->open();
}

void MyApp::openAbout()
{
    // The shortcut list is built for the current number of pages, so it follows the page list.
    auto *dialog = new AboutDialog(m_settings.fileName(), keyboardShortcuts(pageList().size()), m_window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
