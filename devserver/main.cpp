// kavro-devserver: the development stand-in for the trading service's REST
// back end and the log-file server, over HTTPS on loopback.
//
//   kavro-devserver --data <folder> [--port <n>] [--log-port <n>] [--users <n>]
//
// --users sets how many users a new data set gets (300 by default; for scale
// work, e.g. 100000), with P&L trades in proportion; a folder that already
// holds a data set keeps its own.
// Port 0 (the default) picks a free port; the chosen ports are printed and
// written to <folder>/ports.json. On first start the folder gets a development
// CA (ca.pem, the one file clients must trust), a server certificate, a random
// access token and session cookie (secrets.json, owner-only), the SQLite
// database with the demo data set, and the engine log files. Delete the
// folder to start afresh.
//
// Scripted faults, for manual and automated failure tests, on the back-end port:
//   POST   /__faults/<token>  {"path": "/allusers", "status": 503, "body": "...",
//                              "malformed": false, "delayMs": 0, "times": 1}
//   DELETE /__faults/<token>  clears them all
// A fault applies to requests on either port whose path is "path" or below it
// (the log server's is "/api/Image/GetImage").

#include "BackEndRouter.h"
#include "DataFolder.h"
#include "DemoDataGenerator.h"
#include "DemoStore.h"
#include "FaultTable.h"
#include "LogFileRouter.h"
#include "TlsHttpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "kavro-devserver: %s\n", qUtf8Printable(text));
    return 1;
}

std::optional<quint16> portOption(const QCommandLineParser &parser, const QString &name)
{
    bool ok = false;
    const uint port = parser.value(name).toUInt(&ok);
    if (!ok || port > 65535)
        return std::nullopt;
    return quint16(port);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development back end and log-file server for KAVRO-TOOL."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("data"), QStringLiteral("Data folder (made on first start)."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Back-end port, 0 for a free one."),
                      QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("log-port"), QStringLiteral("Log-file server port, 0 for a free one."),
                      QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("users"), QStringLiteral("Users of a new data set (default 300)."),
                      QStringLiteral("n"), QString::number(DemoDataGenerator::kUserCount)});
    parser.process(app);

    const auto port = portOption(parser, QStringLiteral("port"));
    const auto logPort = portOption(parser, QStringLiteral("log-port"));
    bool usersOk = false;
    const int users = parser.value(QStringLiteral("users")).toInt(&usersOk);
    if (!parser.isSet(QStringLiteral("data")) || !port || !logPort || !usersOk || users < 1 || users > 1000000)
        return fail(QStringLiteral(
            "usage: kavro-devserver --data <folder> [--port <n>] [--log-port <n>] [--users <1..1000000>]"));

    DataFolder folder(parser.value(QStringLiteral("data")));
    if (auto error = folder.prepare())
        return fail(*error);

    DemoStore store;
    if (auto error = store.open(folder.databaseFile()))
        return fail(*error);
    if (!store.isSeeded()) {
        std::printf("kavro-devserver: making the demo data set in %s\n", qUtf8Printable(folder.path()));
        std::fflush(stdout);
        DemoDataGenerator generator(store, folder.logsRoot(), QDate::currentDate(), users);
        if (auto error = generator.generate())
            return fail(*error);
    }
    // A data set made on an earlier day gets the engine's trades of today too.
    if (!DemoDataGenerator(store, folder.logsRoot(), QDate::currentDate()).addTodaysTrades())
        return fail(QStringLiteral("cannot store today's trades"));

    FaultTable faults;
    BackEndRouter backEnd(store, faults, folder.token(), folder.cookie());
    LogFileRouter logFiles(folder.logsRoot());
    TlsHttpServer backEndServer([&backEnd](const HttpCall &call) { return backEnd.handle(call); }, faults);
    TlsHttpServer logServer([&logFiles](const HttpCall &call) { return logFiles.handle(call); }, faults);

    const auto identity = folder.serverIdentity();
    if (!identity)
        return fail(QStringLiteral("cannot read the server certificate and key in %1").arg(folder.path()));
    backEndServer.sslSetup(identity->certificate, identity->key);
    logServer.sslSetup(identity->certificate, identity->key);
    const quint16 backEndPort = backEndServer.listen(QHostAddress::LocalHost, *port);
    const quint16 logServerPort = logServer.listen(QHostAddress::LocalHost, *logPort);
    if (backEndPort == 0 || logServerPort == 0)
        return fail(QStringLiteral("cannot listen on 127.0.0.1 (ports %1, %2)").arg(*port).arg(*logPort));
    if (auto error = folder.writePorts(backEndPort, logServerPort))
        return fail(*error);

    std::printf("kavro-devserver: back end https://127.0.0.1:%u log server https://127.0.0.1:%u CA %s\n",
                backEndPort, logServerPort, qUtf8Printable(folder.caFile()));
    std::fflush(stdout);
    return app.exec();
}
