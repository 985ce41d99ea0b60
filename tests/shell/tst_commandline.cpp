#include "UnreadableCaSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The console's command line: --version and --help answer and exit before
// anything else starts, so they work with no display, and even where the
// settings would stop a normal start (an unreadable extra CA).
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutDisplayOrStart_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << QStringLiteral("--version")
                                 << QStringLiteral("kavro-tool " KAVRO_PROJECT_VERSION "\n");
        QTest::newRow("help") << QStringLiteral("--help") << QStringLiteral("--version");
    }

    void answersWithoutDisplayOrStart()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);

        QTemporaryDir config;
        QVERIFY(writeUnreadableCaSettings(config.path()));

        QProcess console;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        console.setProcessEnvironment(env);
        console.start(QStringLiteral(KAVRO_TOOL_PATH), {option});
        QVERIFY(console.waitForFinished(60000));
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromUtf8(console.readAllStandardOutput());
        const QString err = QString::fromUtf8(console.readAllStandardError());
        QVERIFY2(console.exitCode() == 0, qPrintable(err));
        QVERIFY2(out.contains(expected), qPrintable(out));
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
