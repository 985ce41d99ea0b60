#include "DisplayPlatform.h"
#include "FirstFrameReport.h"
#include "models/storage/MemoryPages.h"
#include "screens/MyApp.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/TrustStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

namespace {

// --version and --help answer from a core application: no display, window,
// keyring or trust check is needed for them. QCommandLineParser prints the
// answer and exits. Anything else, Qt's own options (-platform, -style)
// included, is left to the normal start.
void answerCommandLine(int argc, char *argv[])
{
    // A start from the desktop names no option: nothing to answer, and no
    // application object to make and drop before the real one.
    if (argc <= 1)
        return;
    QCoreApplication cli(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVRO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Back-office console for the trading service's operators."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(version))
        parser.showVersion();
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp();
}

} // namespace

int main(int argc, char *argv[])
{
    answerCommandLine(argc, argv);
    returnLargeBuffersAtOnce();
    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KAVRO"));
    QApplication::setApplicationName(QStringLiteral("kavro-tool"));
    QApplication::setApplicationVersion(QStringLiteral(KAVRO_VERSION));
    reportFirstFrame(app);

    DeploymentSettings settings;
    // The deployment's extra CA file, when there is one, is read (and TLS set
    // up) on a worker while the window is built; one that cannot be read stops
    // the start before the window shows. The bundled CA and the system's roots
    // are read after the first frame, before the first request.
    QFuture<std::variant<QString, TrustStore::Pending>> reading =
        QtConcurrent::run(&TrustStore::prepare, settings.extraCaFile());
    MyApp root(settings, CredentialStore{});
    root.buildWindow();
    auto trust = reading.takeResult();
    if (const auto *error = std::get_if<QString>(&trust)) {
        std::fprintf(stderr, "kavro-tool: %s\n", qUtf8Printable(*error));
        return 1;
    }
    root.start(std::get<TrustStore::Pending>(std::move(trust)));
    return app.exec();
}
