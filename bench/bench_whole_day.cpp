// A whole working day in one run: the console opens every page of the drawer
// in turn, many times, against the development back end in its own process
// (each opening fetches what the page fetches when an operator opens it), and
// reports its resident memory, threads and open descriptors after each round.
// What is looked for: after the first round memory stays flat, and threads
// and descriptors do not grow at all.
//   QT_QPA_PLATFORM=offscreen bench_whole_day [rounds]   (default 1000)
// KAVRO_BENCH_EXIT_AT_ONCE=1 ends without taking anything down, so that a heap
// profiler (heaptrack) reports what the run still holds as not freed: compare
// a short run with a long one to see what grows.
#include "DevServerProcess.h"
#include "ProcessUsage.h"

#include "providers/DashboardProvider.h"
#include "screens/DashboardManager.h"
#include "screens/MyApp.h"
#include "screens/PageList.h"
#include "services/net/ApiConfig.h"
#include "services/settings/CredentialStore.h"
#include "services/settings/DeploymentSettings.h"
#include "services/net/HttpExchange.h"
#include "services/net/TrustStore.h"
#include "widgets/controls/LoadStatusView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Usage
{
    long residentKiB = 0;
    double heapInUseMB = 0; // what the program holds of the heap, apart from what the allocator keeps
    int threads = 0;
    int descriptors = 0;
    qsizetype widgets = 0;
};

Usage usageNow()
{
    Usage usage;
    usage.residentKiB = ProcessUsage::residentKiB().current;
    usage.heapInUseMB = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0)
            usage.threads = std::atoi(line.c_str() + 8);
    }
    usage.widgets = QApplication::allWidgets().size();
    usage.descriptors = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    return usage;
}

// The shown page has started its fetches, every answer has been taken in and
// none of its state views says "loading"; false when that takes over a minute.
bool waitForPage(const DashboardManager &window, QStringList &failures)
{
    QTest::qWait(1); // the page's first fetches start from the event loop
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QList<LoadStatusView *> views = window.findChildren<LoadStatusView *>();
        const bool loading = std::any_of(views.cbegin(), views.cend(),
                                         [](const LoadStatusView *view) { return view->state() == u"loading"; });
        if (!loading && httpExchangesWaiting() == 0) {
            for (const LoadStatusView *view : views) {
                if (view->state() == u"failed")
                    failures << view->text();
            }
            return true;
        }
        if (waited.elapsed() > 60000)
            return false;
        QTest::qWait(2);
    }
}

// The offscreen platform warns on every window it cannot hint; nothing else is dropped.
void quietPlatformWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void printUsage(int round, const Usage &usage, const Usage &afterFirst, int openings)
{
    const long grown = usage.residentKiB - afterFirst.residentKiB;
    std::printf("round %5d: resident %7.1f MB (%+7.1f MB since round 1, %+6.2f KB per opening), heap in use "
                "%6.1f MB (%+6.1f MB), widgets %lld, threads %d, descriptors %d\n",
                round, usage.residentKiB / 1024.0, grown / 1024.0, openings > 0 ? double(grown) / openings : 0.0,
                usage.heapInUseMB, usage.heapInUseMB - afterFirst.heapInUseMB, qlonglong(usage.widgets), usage.threads, usage.descriptors);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietPlatformWarnings);
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;

    QTemporaryDir data;
    DevServerProcess server(data.path());
    server.start();
    if (!server.waitUntilListening(120000)) {
        std::printf("the development server did not start\n");
        return 1;
    }
    if (const auto error = TrustStore::install(server.caFile())) {
        std::printf("%s\n", qPrintable(*error));
        return 1;
    }

    // The console as an operator has it, with its real prompts; the connection
    // values are put in place directly instead of through the keyring.
    QTemporaryDir home;
    DeploymentSettings settings(QDir(home.path()).filePath(QStringLiteral("deployment.ini")));
    ApiConfig config;
    config.apiBaseUrl = server.backEndUrl();
    config.apiToken = server.token();
    config.sessionCookie = server.cookie();
    config.logServerBaseUrl = server.logServerUrl();
    ApiConfig::setCurrent(config);
    MyApp app(settings, CredentialStore(QStringLiteral("kavro-tool-bench-day")));
    DashboardManager &window = app.showMainWindow();
    DashboardProvider &navigation = app.dashboardProvider();
    // Pages opened in turn: every page, or those listed in KAVRO_BENCH_PAGES ("0,6").
    QList<int> pages;
    for (const QByteArray &index : qgetenv("KAVRO_BENCH_PAGES").split(',')) {
        if (!index.isEmpty())
            pages << index.toInt();
    }
    if (pages.isEmpty()) {
        for (int page = 0; page < pageList().size(); ++page)
            pages << page;
    }

    std::printf("%d rounds of %lld page openings against the development back end\n", rounds, qlonglong(pages.size()));
    QStringList failures;
    Usage afterFirst;
    QElapsedTimer wall;
    wall.start();
    for (int round = 1; round <= rounds; ++round) {
        for (const int page : pages) {
            navigation.updatePageIndex(page);
            if (!waitForPage(window, failures)) {
                std::printf("page %d still loading after 60 s in round %d\n", page, round);
                return 1;
            }
        }
        const Usage usage = usageNow();
        if (round == 1)
            afterFirst = usage;
        if (round == 1 || round == 2 || round == 10 || round % 100 == 0 || round == rounds)
            printUsage(round, usage, afterFirst, (round - 1) * int(pages.size()));
    }
    const Usage last = usageNow();
    std::printf("\n%lld openings in %.1f s (%.1f ms each); after round 1: memory %+.2f MB, threads %+d, descriptors %+d\n",
                rounds * pages.size(), wall.elapsed() / 1000.0, double(wall.elapsed()) / (rounds * pages.size()),
                (last.residentKiB - afterFirst.residentKiB) / 1024.0, last.threads - afterFirst.threads,
                last.descriptors - afterFirst.descriptors);
    failures.removeDuplicates();
    for (const QString &failure : failures)
        std::printf("a page said: %s\n", qPrintable(failure));
    const int status = failures.isEmpty() ? 0 : 2;
    if (qEnvironmentVariableIsSet("KAVRO_BENCH_EXIT_AT_ONCE")) {
        server.stop();
        data.remove();
        home.remove();
        std::fflush(stdout);
        std::_Exit(status);
    }
    return status;
}
