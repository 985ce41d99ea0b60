#include "services/modules/LoadedModule.h"
#include "services/modules/MimeModule.h"

#include <QDir>
#include <QTest>

// The mail and spreadsheet modules: where they are looked for, and what a
// missing one says.
class TestModules : public QObject
{
    Q_OBJECT

private slots:
    void searchFolders_data();
    void searchFolders();
    void loadsTheModuleOnceAndNamesWhatIsMissing();
};

void TestModules::searchFolders_data()
{
    const QString build = QDir::cleanPath(QStringLiteral(KAVRO_BUILD_DIR));
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("folders");
    // Installed: only beside the console, whatever the prefix.
    QTest::newRow("installed") << "/usr/bin/kavro-tool" << QStringList{"/usr/lib/kavro-tool"};
    QTest::newRow("staged") << "/tmp/stage/opt/x/bin/kavro-tool" << QStringList{"/tmp/stage/opt/x/lib/kavro-tool"};
    // Inside the build folder: the build's modules too.
    QTest::newRow("build")
        << build + "/src/kavro-tool" << QStringList{build + "/lib/kavro-tool", build + "/modules"};
    // A folder whose name only starts like the build folder's is not inside it.
    QTest::newRow("build's neighbour")
        << build + "-old/src/kavro-tool" << QStringList{build + "-old/lib/kavro-tool"};
}

void TestModules::searchFolders()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, folders);
    QCOMPARE(LoadedModule::searchFolders(executable), folders);
}

void TestModules::loadsTheModuleOnceAndNamesWhatIsMissing()
{
    QString error;
    void *first = LoadedModule::entryPoint(QStringLiteral("kavro_mime"), kMakeMimeWriterSymbol, &error);
    QVERIFY2(first, qPrintable(error));
    QCOMPARE(LoadedModule::entryPoint(QStringLiteral("kavro_mime"), kMakeMimeWriterSymbol, &error), first);

    QVERIFY(!LoadedModule::entryPoint(QStringLiteral("kavro_nothing"), "anything", &error));
    QVERIFY2(error.contains(QStringLiteral("kavro_nothing")) && error.contains(QStringLiteral("does not exist")),
             qPrintable(error));

    QVERIFY(!LoadedModule::entryPoint(QStringLiteral("kavro_mime"), "noSuchEntry", &error));
    QVERIFY2(error.contains(QStringLiteral("no entry point noSuchEntry")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
