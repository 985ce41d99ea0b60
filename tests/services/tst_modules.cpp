#include "MappedLibraries.h"
#include "services/modules/LoadedModule.h"
#include "services/modules/MimeModule.h"
#include "services/net/CurlLibrary.h"
#include "services/net/TransferEngine.h"

#include <QDir>
#include <QFile>
#include <QTest>

// What is loaded on first use: the mail and spreadsheet modules (where they
// are looked for, and what a missing one says) and libcurl with its OpenSSL.
class TestModules : public QObject
{
    Q_OBJECT

private slots:
    void searchFolders_data();
    void searchFolders();
    void loadsTheModuleOnceAndNamesWhatIsMissing();
    void curlLoadsWithTheFirstRequest();
    void curlThatCannotBeUsed_data();
    void curlThatCannotBeUsed();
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

void TestModules::curlLoadsWithTheFirstRequest()
{
    for (const QByteArray library : {"libcurl.so.4", "libssl.so.3", "libcrypto.so.3"})
        QVERIFY2(!isMapped(library), library + " is loaded before any request");
    TransferRequest request;
    request.method = "GET";
    request.url = "http://127.0.0.1:1/"; // nothing listens: refused at once
    request.deadline = TransferClock::now() + std::chrono::seconds(10);
    request.timeoutSeconds = 10;
    request.cancelled = std::make_shared<std::atomic<bool>>(false);
    QFuture<HttpResult> answer = startTransfer(std::move(request));
    answer.waitForFinished();
    QVERIFY(isMapped("libcurl.so.4"));
    QVERIFY(isMapped("libssl.so.3"));
    QCOMPARE(answer.result().error, QNetworkReply::ConnectionRefusedError);
}

void TestModules::curlThatCannotBeUsed_data()
{
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QString>("error");
    QTest::newRow("not installed") << QByteArray("libcurl-nowhere.so.4") << "The HTTP library cannot be loaded (";
    QTest::newRow("without curl's functions")
        << QByteArray("libz.so.1") << "The HTTP library libz.so.1 is too old: it has no curl_global_init.";
    // Its trust store is made with libcurl's own OpenSSL; a libcurl on
    // another TLS library has none to make it with.
    if (QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/libcurl-gnutls.so.4")))
        QTest::newRow("built on GnuTLS")
            << QByteArray("libcurl-gnutls.so.4") << "The HTTP library libcurl-gnutls.so.4 is built on GnuTLS/";
}

void TestModules::curlThatCannotBeUsed()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QString, error);
    CurlLibrary bound{};
    const std::optional<QString> failure = bindCurl(fileName.constData(), bound);
    QVERIFY(failure);
    QVERIFY2(failure->startsWith(error), qPrintable(*failure));
    QVERIFY(!bound.easy_init);
    QVERIFY(!bound.tls.store_new);
}

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
