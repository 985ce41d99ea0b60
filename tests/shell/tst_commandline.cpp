/*
 * Runs the built console as a child process with a prepared environment and judges it by its exit,
 * its standard output and its error output. The choice of display platform is also tested
 * directly: a table of environment values and arguments goes through preferredPlatform, with no
 * process started. One last case ties the two together, by reading from the console's own error
 * text which display it tried to reach.
 */
#include "DisplayPlatform.h"
#include "UnreadableCaSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The console's command line and environment: --version and --help answer and
// exit before anything else starts, so they work with no display, and even
// where the settings would stop a normal start (an unreadable extra CA); in a
// Wayland session that offers X11 too, the console runs on X11.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutDisplayOrStart_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        // The newline is part of the expected text, so nothing may follow the version number on
        // its line.
        QTest::newRow("version") << QStringLiteral("--version")
                                 << QStringLiteral("kavro-tool " KAVRO_PROJECT_VERSION "\n");
        // Help is recognised by its listing of the other option; the rest of its wording is free
        // to change.
        QTest::newRow("help") << QStringLiteral("--help") << QStringLiteral("--version");
    }

    void answersWithoutDisplayOrStart()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);

        QTemporaryDir config;
        // The settings must be in place before the console starts, and XDG_CONFIG_HOME below leads
        // it to them instead of to those of the user running the test.
        QVERIFY(writeUnreadableCaSettings(config.path()));

        QProcess console;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit these from the session running the test, and a console
        // that opened a display before answering would still pass on a desktop.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        console.setProcessEnvironment(env);
        console.start(QStringLiteral(KAVRO_TOOL_PATH), {option});
        // False if the console could not be started or still runs after 60 seconds, as it would if
        // it went on to a normal start.
        QVERIFY(console.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromUtf8(console.readAllStandardOutput());
        const QString err = QString::fromUtf8(console.readAllStandardError());
        QVERIFY2(console.exitCode() == 0, qPrintable(err));
        QVERIFY2(out.contains(expected), qPrintable(out));
        // Even a warning fails the case, so a complaint about the unreadable CA cannot slip by
        // beside a correct answer.
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }

    void displayPlatform_data()
    {
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArray>("chosen"); // empty: Qt's own choice
        QTest::newRow("X11 session") << QByteArray() << QByteArray("x11") << QByteArray() << QByteArray(":0")
                                     << QByteArrayList() << QByteArray();
        QTest::newRow("Wayland with XWayland") << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0")
                                               << QByteArray(":0") << QByteArrayList() << QByteArray("xcb");
        // WAYLAND_DISPLAY alone is enough to count as a Wayland session.
        QTest::newRow("Wayland socket, no session type")
            << QByteArray() << QByteArray() << QByteArray("wayland-1") << QByteArray(":1") << QByteArrayList()
            << QByteArray("xcb");
        // With no DISPLAY there is no X server to connect to, so xcb must not be forced.
        QTest::newRow("Wayland without X11") << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0")
                                             << QByteArray() << QByteArrayList() << QByteArray();
        QTest::newRow("platform chosen by the environment")
            << QByteArray("wayland") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
            << QByteArrayList() << QByteArray();
        QTest::newRow("platform chosen on the command line")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
            << QByteArrayList{"-platform", "wayland"} << QByteArray();
        // Qt takes its options with one dash or two, so both spellings must count as the user's
        // own choice.
        QTest::newRow("platform chosen with two dashes")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
            << QByteArrayList{"--platform", "wayland"} << QByteArray();
    }

    void displayPlatform()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, chosen);
        // The braces fill the argument by position, so the values must keep the order of its
        // fields.
        QCOMPARE(preferredPlatform({qpaPlatform, sessionType, waylandDisplay, display, arguments}), chosen);
    }

    // The console itself makes the choice before Qt picks: with both displays
    // named (neither reachable), it is the X11 one it tries to reach.
    void consoleAsksForX11UnderWayland()
    {
        QProcess console;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A platform inherited from the test's environment would settle the choice before the
        // session variables count.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("kavro-no-such-wayland"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":kavro-no-such-x11"));
        console.setProcessEnvironment(env);
        console.start(QStringLiteral(KAVRO_TOOL_PATH), {});
        QVERIFY(console.waitForFinished(60000));
        // Without a reachable display the start has to fail, but either way will do: an abort, as
        // Qt does when no platform plugin can start, or an ordinary non-zero exit.
        QVERIFY(console.exitStatus() != QProcess::NormalExit || console.exitCode() != 0);
        const QString err = QString::fromUtf8(console.readAllStandardError());
        // The unusual display name can only come from the DISPLAY set above, and the missing word
        // "wayland" shows that the other display was not tried.
        QVERIFY2(err.contains(QStringLiteral(":kavro-no-such-x11")) && !err.contains(QStringLiteral("wayland")),
                 qPrintable(err));
    }
};

// The test needs no GUI application of its own, so it runs on a machine without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
