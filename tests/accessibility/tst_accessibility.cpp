// Every page as a screen reader meets it: the console's accessibility tree,
// walked through AT-SPI by an outside reader (Debian's python3-pyatspi), on a
// virtual display with a D-Bus session of the test's own (run_in_session.sh),
// over the development back end's demo data. A control that takes the focus
// must have a name, and list rows painted as cards read as the card's texts.
#include "DevServerProcess.h"
#include "ScriptedPrompts.h"
#include "providers/DashboardProvider.h"
#include "providers/UserDirectory.h"
#include "screens/DashboardManager.h"
#include "screens/MyApp.h"
#include "services/net/ApiConfig.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/TrustStore.h"
#include "widgets/controls/BusyBar.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_data;
    std::unique_ptr<DevServerProcess> m_server;
    std::unique_ptr<DeploymentSettings> m_settings;
    ScriptedPrompts m_prompts;
    std::unique_ptr<MyApp> m_app;

    DashboardManager &window() { return *m_app->mainWindow(); }

    bool pageSettled()
    {
        const QList<BusyBar *> bars = window().findChildren<BusyBar *>();
        return std::none_of(bars.begin(), bars.end(), [](BusyBar *bar) { return bar->isVisible(); });
    }

    // The reader's report of the tree, read while this process's event loop
    // keeps answering it.
    QJsonObject walk()
    {
        QProcess reader;
        reader.setProcessChannelMode(QProcess::SeparateChannels);
        QSignalSpy finished(&reader, &QProcess::finished);
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ACCESSIBILITY_TEST_DIR "/walk_atspi.py"),
                      QString::number(QCoreApplication::applicationPid())});
        if (!finished.wait(120000) || reader.exitCode() != 0)
            return {};
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

    // The same question asked inside: the widgets a reader would find
    // nameless, by class and object name, to say where to look.
    QStringList namelessWidgets()
    {
        QStringList found;
        for (QWidget *widget : window().findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            if (accessible && accessible->text(QAccessible::Name).trimmed().isEmpty())
                found.append(QStringLiteral("%1 \"%2\" in %3")
                                 .arg(widget->metaObject()->className(), widget->objectName(),
                                      widget->parentWidget() ? widget->parentWidget()->objectName() : QString()));
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs a display and an accessibility bus: run through run_in_session.sh");
        m_server = std::make_unique<DevServerProcess>(m_data.filePath(QStringLiteral("demo")));
        m_server->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->isListening() || m_server->hasExited(), 240000);
        QVERIFY2(m_server->isListening(), m_server->output().constData());
        TrustStore::addFile(m_server->caFile());
        ApiConfig::setCurrent({m_server->backEndUrl(), m_server->token(), m_server->cookie(),
                               m_server->logServerUrl()});
        m_settings = std::make_unique<DeploymentSettings>(m_data.filePath(QStringLiteral("deployment.ini")));
        m_app = std::make_unique<MyApp>(*m_settings, CredentialStore(QStringLiteral("kavro-tool-test-a11y")),
                                        &m_prompts);
        DashboardManager &shown = m_app->showMainWindow();
        shown.resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        // The first reader starts the accessibility bus; the console joins it
        // when told, and answers from then on.
        QTRY_VERIFY_WITH_TIMEOUT(walk().value("focusable").toInt() > 0, 60000);
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_settings.reset();
        m_server.reset();
    }

    void everyFocusableControlHasAName_data()
    {
        QTest::addColumn<int>("page");
        const QStringList pages{"USER REPORT",  "DAILY LOGIN REPORT", "TRADE REPORT",   "LTP TRACKER",
                                "USER LOG FILE", "MAIL SECTION",      "ZEROZO DARARUD", "CONFIGURATION"};
        for (int i = 0; i < pages.size(); ++i)
            QTest::newRow(qPrintable(pages[i])) << i;
    }

    void everyFocusableControlHasAName()
    {
        QFETCH(int, page);
        m_app->dashboardProvider().updatePageIndex(page);
        QTRY_VERIFY_WITH_TIMEOUT(pageSettled(), 60000);

        const QJsonObject report = walk();
        QVERIFY2(report.value("focusable").toInt() > 3, "the reader found no controls");
        QStringList unnamed;
        for (const QJsonValue &control : report.value("unnamed").toArray())
            unnamed.append(control["role"].toString() + " in " + control["path"].toString());
        QVERIFY2(unnamed.isEmpty(), qPrintable("controls without a name:\n" + unnamed.join('\n') + "\nwidgets:\n"
                                               + namelessWidgets().join('\n')));
    }

    // The user cards are painted by a delegate; each row reads as its card.
    void userCardsReadAsTheirTexts()
    {
        m_app->dashboardProvider().updatePageIndex(0);
        UserDirectory &users = m_app->dashboardProvider().userDirectory();
        QTRY_VERIFY_WITH_TIMEOUT(!users.userDetailsList().isEmpty() && pageSettled(), 60000);
        const QString firstName = users.userDetailsList().first()->Name.value_or(QString());

        const QJsonArray rows = walk().value("lists").toObject().value("Users").toArray();
        QVERIFY2(!rows.isEmpty(), "the user list shows no rows to the reader");
        QVERIFY2(rows.first().toString().contains(firstName), qPrintable(rows.first().toString()));
        const QString broker = users.userDetailsList().first()->Broker.value_or(QString());
        QVERIFY2(rows.first().toString().contains(broker), qPrintable(rows.first().toString()));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
