#pragma once

#include "PageContext.h"
#include "services/settings/CredentialStore.h"
#include "services/net/TrustStore.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

class ConfigurationProvider;
class DashboardManager;
class DashboardProvider;
class DeploymentSettings;
class GuiPrompts;
class MyMailProvider;
class OutsideClickCloser;
class EnterPressesButtons;
class SystemPrinting;
class PrintService;
class TradeBookProvider;
class TradeProvider;
class UiPrompts;

// The application root: owns the five shared state holders (each created the
// first time a screen reads it, kept until exit), the operator prompts, the
// print service and the main window, and answers what the window asks of the
// whole application (settings, profiles, the journal, About). Pages and the
// window see it only as their PageContext.
class MyApp : public QObject, public PageContext
{
    Q_OBJECT

public:
    // With no prompts given, the operator is asked through real dialogs.
    MyApp(DeploymentSettings &settings, CredentialStore credentials, UiPrompts *prompts = nullptr,
          QObject *parent = nullptr);
    ~MyApp() override;

    DashboardProvider &dashboardProvider() override;
    TradeProvider &tradeProvider() override;
    TradeBookProvider &tradeBookProvider() override;
    MyMailProvider &myMailProvider() override;
    ConfigurationProvider &configurationProvider() override;

    UiPrompts &prompts() override { return *m_prompts; }
    // Shows the system's print dialog over the main window. Owned here, above
    // the pages, so a print outlives the page that started it.
    PrintService &printService() override;

    // Opens the main window at once, then loads the connection values and the
    // trust in the background and shows the first page with them; when values
    // are missing, names them and offers the connection settings.
    QCoro::Task<void> start(TrustStore::Pending trust);
    // Builds the main window without showing it, so that start() only shows it.
    void buildWindow();
    // Opens the main window without loading anything (already loaded, or tests).
    DashboardManager &showMainWindow();
    DashboardManager *mainWindow() const { return m_window.get(); }

    // The message shown at start when connection values are missing or refused.
    static QString missingSettingsMessage(const QStringList &missing, const QString &credentialError,
                                          const QStringList &refused = {});

    // Makes `name` the active profile: its trust and connection values are
    // taken into use, the drawer and the title show it, and the shown page is
    // built again, so its next request goes to that profile's back end.
    QCoro::Task<void> useProfile(QString name);

public Q_SLOTS:
    void switchProfile(const QString &name);
    // Asks a name, then opens the connection settings of that new profile;
    // saved, the console switches to it.
    void openNewProfile();
    // The active profile's connection settings.
    void openConnectionSettings();
    void openAbout();
    void openChangeJournal();

private:
    void openWindow();
    void showProfileInWindow();
    // After a switch of back end, no page shows or computes with the other's lists.
    void forgetServerData();
    void openProfileSettings(bool switchWhenSaved);

    DeploymentSettings &m_settings;
    CredentialStore m_credentials;
    std::unique_ptr<GuiPrompts> m_guiPrompts;
    std::unique_ptr<OutsideClickCloser> m_outsideClicks;
    std::unique_ptr<EnterPressesButtons> m_enterPresses;
    UiPrompts *m_prompts;
    std::unique_ptr<DashboardProvider> m_dashboardProvider;
    std::unique_ptr<TradeProvider> m_tradeProvider;
    std::unique_ptr<TradeBookProvider> m_tradeBookProvider;
    std::unique_ptr<MyMailProvider> m_myMailProvider;
    std::unique_ptr<ConfigurationProvider> m_configurationProvider;
    std::unique_ptr<SystemPrinting> m_printService;
    std::unique_ptr<DashboardManager> m_window;
};
