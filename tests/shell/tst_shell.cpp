/*
 * Drives the real main window by mouse clicks and checks that the drawer, the page index and the
 * page on show agree. A click on a drawer button sets the index in DashboardProvider, and the
 * window and the button colours follow it. init() builds a new MyApp for each test and shows its
 * window directly; one test replaces that with the asynchronous start(), where the page comes
 * later than the window. Pages are thrown away on a switch, while the providers belong to the
 * application and stay.
 */
#include "ScriptedPrompts.h"

#include "providers/DashboardProvider.h"
#include "providers/TradeBookProvider.h"
#include "resources/ColorManager.h"
#include "screens/AboutDialog.h"
#include "screens/DashboardManager.h"
#include "screens/MyApp.h"
#include "screens/Mydrawer.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/TrustStore.h"
#include "widgets/controls/CustomButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QFontMetrics>
#include <QPointer>
#include <QSslConfiguration>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The main window with its drawer: which page is shown, which button is
// orange, and what survives a page switch.
class TestShell : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DeploymentSettings> m_settings;
    // Shared by all tests and not cleared between them. The start test expects exactly one
    // confirmation, which holds because init() shows the window without going through start().
    ScriptedPrompts m_prompts;
    std::unique_ptr<MyApp> m_app;

    // Needs a main window to exist: after init(), or after start() has run up to its first wait.
    DashboardManager &window() { return *m_app->mainWindow(); }
    CustomButton *button(int index) { return window().drawer()->button(index); }
    void press(int index) { QTest::mouseClick(button(index), Qt::LeftButton); }

    // Returns a list rather than one index, so that two buttons lit at once, or none, fail the
    // comparison with the single expected index.
    QList<int> orangeButtons()
    {
        QList<int> orange;
        for (int i = 0; i < 8; ++i) {
            // A colour that is neither of the two is logged and left out of the list, so it does
            // not fail the test by itself.
            if (button(i)->background() == ColorManager::orange())
                orange << i;
            else if (button(i)->background() != ColorManager::balck255())
                qWarning() << "button" << i << "has an unexpected colour" << button(i)->background();
        }
        return orange;
    }

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<DeploymentSettings>(m_dir.filePath(QStringLiteral("deployment.ini")));
        m_app = std::make_unique<MyApp>(*m_settings, CredentialStore(QStringLiteral("kavro-tool-test-shell")),
                                        &m_prompts);
        m_app->showMainWindow();
        // Clicks need a window that is really on screen, so the test waits for that before its
        // first press.
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    void cleanup()
    {
        // The application goes before the settings it was built on, the reverse of the order in
        // init().
        m_app.reset();
        m_settings.reset();
    }

    void startsOnUserReport()
    {
        QCOMPARE(window().windowTitle(), QStringLiteral("KAVRO-TOOL"));
        QCOMPARE(orangeButtons(), QList<int>{0});
        QCOMPARE(window().shownIndex(), 0);
        QCOMPARE(window().currentPage()->accessibleName(), QStringLiteral("USER REPORT"));
        // The position in this list is the page index used throughout: press(2), for instance,
        // opens TRADE REPORT.
        const QStringList expected = {"USER REPORT",   "DAILY LOGIN REPORT", "TRADE REPORT",    "LTP TRACKER",
                                      "USER LOG FILE", "MAIL SECTION",       "ZEROZO DARARUD", "CONFIGURATION"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(button(i)->text(), expected[i]);
    }

    void tradeReportButtonShowsIndexTwo()
    {
        press(2);
        QCOMPARE(m_app->dashboardProvider().pageIndex(), 2);
        QCOMPARE(window().shownIndex(), 2);
        QCOMPARE(window().currentPage()->accessibleName(), QStringLiteral("TRADE REPORT"));
        QCOMPARE(orangeButtons(), QList<int>{2});
        // orangeButtons() only warns about odd colours, so the button left behind is checked for
        // its exact normal colour here.
        QCOMPARE(button(0)->background(), ColorManager::balck255());
    }

    void revisitBuildsPageAfresh()
    {
        QPointer<QWidget> first = window().currentPage();
        // A dynamic property stands in for whatever a user has typed or selected on the page.
        first->setProperty("screenState", QStringLiteral("typed text"));

        press(3);
        QTRY_VERIFY(first.isNull()); // the left page and its state are gone
        press(0);

        QWidget *again = window().currentPage();
        QVERIFY(again);
        QCOMPARE(again->accessibleName(), QStringLiteral("USER REPORT"));
        // The missing mark, not the address, proves that the page is new, because a new widget may
        // be allocated where the old one was.
        QVERIFY(!again->property("screenState").isValid());
    }

    void shownPageButtonKeepsPage()
    {
        press(5);
        QPointer<QWidget> shown = window().currentPage();
        shown->setProperty("screenState", 42);
        // The spy is connected after the first press, so it counts the second one alone.
        QSignalSpy notified(&m_app->dashboardProvider(), &DashboardProvider::pageIndexChanged);

        press(5);
        QCOMPARE(notified.count(), 1); // the index is set again and notified...
        // Gives a page change that had merely been queued the chance to happen before the page is
        // compared.
        QCoreApplication::processEvents();
        // If the page had been deleted, shown.data() would be null and the comparison would fail.
        QCOMPARE(window().currentPage(), shown.data()); // ...but the page stays
        QCOMPARE(shown->property("screenState").toInt(), 42);
        QCOMPARE(orangeButtons(), QList<int>{5});
    }

    void holdersSurvivePageSwitches()
    {
        // Comparing addresses shows that it is the same object, not an equal one rebuilt with the
        // page.
        TradeBookProvider *first = &m_app->tradeBookProvider();
        press(2);
        press(6);
        QCOMPARE(&m_app->tradeBookProvider(), first);
    }

    // The window comes up before the keyring and the system's roots are read;
    // the page, whose first fetch needs both, only after them. A drawer choice
    // made meanwhile is the page shown.
    void startShowsWindowFirstAndPageAfterTrustAndValues()
    {
        // The application from init() is destroyed before the next is built, so two of them do not
        // share the settings.
        m_app.reset();
        m_app = std::make_unique<MyApp>(*m_settings, CredentialStore(QStringLiteral("kavro-tool-test-shell")),
                                        &m_prompts);
        auto trust = TrustStore::prepare();
        QVERIFY(std::holds_alternative<TrustStore::Pending>(trust));
        // The returned task is not awaited on purpose: the checks that follow look at the state in
        // which start() is still waiting.
        m_app->start(std::get<TrustStore::Pending>(std::move(trust)));

        QVERIFY(m_app->mainWindow());
        QVERIFY(window().isVisible());
        QCOMPARE(window().currentPage(), nullptr);
        // The press is accepted while there is no page: it changes the index but must not build a
        // page early. The index, 3, is used once trust and values are ready.
        press(3);
        QCOMPARE(window().currentPage(), nullptr);

        QTRY_VERIFY_WITH_TIMEOUT(window().currentPage(), 20000);
        QCOMPARE(window().shownIndex(), 3);
        QCOMPARE(window().currentPage()->accessibleName(), QStringLiteral("LTP TRACKER"));
        bool bundledRootTrusted = false;
        // contains() works on a list of names here, so the common name has to match in full, not
        // in part.
        for (const QSslCertificate &c : QSslConfiguration::defaultConfiguration().caCertificates())
            bundledRootTrusted |= c.subjectInfo(QSslCertificate::CommonName).contains(QStringLiteral("ISRG Root X1"));
        QVERIFY(bundledRootTrusted);
        // The bundled root is added to the system's roots and does not replace them. The count
        // need not be larger, as the system may already have that root.
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size()
                >= QSslConfiguration::systemCaCertificates().size());
        // No settings in this fixture: the start then names what is missing.
        QTRY_COMPARE(m_prompts.confirmations.size(), 1);
    }

    void aboutShowsVersionLicencesAndSettingsFile()
    {
        // Set before the click, so that the dialog finds this version when it is built.
        QCoreApplication::setApplicationVersion(QStringLiteral("3.14.15"));
        QTest::mouseClick(window().drawer()->aboutButton(), Qt::LeftButton);
        AboutDialog *about = nullptr;
        QTRY_VERIFY((about = window().findChild<AboutDialog *>()) && about->isVisible());

        // Finds a label by its object name; the name must exist in the dialog, since the result is
        // used without a null check.
        const auto text = [about](const char *name) {
            return about->findChild<QLabel *>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("aboutVersion"), QStringLiteral("Version 3.14.15"));
        QCOMPARE(text("aboutSettingsFile"),
                 QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("deployment.ini"))));
        QVERIFY(text("aboutLicences").contains(QStringLiteral("SIL Open Font License 1.1")));

        // The raw pointer dangles once the dialog is deleted, so a QPointer watches for that.
        QPointer<AboutDialog> closing = about;
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("aboutClose")), Qt::LeftButton);
        QTRY_VERIFY(closing.isNull()); // closed and deleted
    }

    void narrowDrawerScalesLabelsDown()
    {
        window().resize(360, 600);
        // The new layout may arrive after resize() returns, so the width is polled before any
        // label is measured.
        QTRY_VERIFY(window().drawer()->width() < 200);
        for (int i = 0; i < 8; ++i) {
            CustomButton *b = button(i);
            const QFont fitted = b->fittedFont();
            // The label must leave 16 pixels of the button's face free: a face 120 pixels wide
            // allows 104 for the text.
            QVERIFY2(QFontMetrics(fitted).horizontalAdvance(b->text()) <= b->faceRect().width() - 16,
                     qPrintable(b->text()));
        }
        // The drawer keeps the width its longest label needs at full size...
        QCOMPARE(button(1)->fittedFont().pointSizeF(), button(1)->font().pointSizeF());
        // ...and a button narrower than its label scales the label down whole.
        CustomButton narrow(button(1)->text(), ColorManager::balck255(), {});
        // The drawer does not get narrow enough to force scaling, so a separate button is made
        // smaller than its label. It is not shown, as fittedFont() can be asked without that.
        narrow.resize(120, 46);
        QVERIFY(narrow.fittedFont().pointSizeF() < narrow.font().pointSizeF());
        QVERIFY(QFontMetrics(narrow.fittedFont()).horizontalAdvance(narrow.text()) <= narrow.faceRect().width() - 16);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
