// The user list at scale, with the development back end in a process of its
// own serving 100,000 users over local HTTPS, measured in one run:
//   - curl downloading the answer (the transfer's own limit here);
//   - the decoder alone on the same answer;
//   - the console's fetch, request to both user lists stored, and the
//     client's peak memory above what it held before;
//   - records to the first painted USER REPORT frame.
//
//   QT_QPA_PLATFORM=offscreen bench_user_fetch [users] [rounds]
#include "DevServerProcess.h"
#include "ProcessUsage.h"
#include "NoPrinter.h"
#include "ScriptedPrompts.h"
#include "models/decode/DataEnvelope.h"
#include "models/storage/MemoryPages.h"
#include "providers/DashboardProvider.h"
#include "screens/UserReport/UserReportScren.h"
#include "services/net/ApiConfig.h"
#include "services/async/Clock.h"
#include "services/net/api_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>

namespace {

double millis(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

struct Download
{
    double ms = 0;
    QByteArray body;
};

// curl's time for the whole answer; the body is kept for the decoder's run.
Download curlDownload(const DevServerProcess &server)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("users.json"));
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("--cacert"), server.caFile(),
                                        QStringLiteral("-o"), file, QStringLiteral("-w"), QStringLiteral("%{time_total}"),
                                        server.backEndUrl() + QStringLiteral("/allusers/") + server.token()});
    curl.waitForFinished(120000);
    QFile body(file);
    body.open(QIODevice::ReadOnly);
    // Held as the client's fetch holds an answer: with room for the reader past its end.
    QByteArray bytes;
    bytes.reserve(qsizetype(body.size()) + DataEnvelope::kReadPastEnd);
    bytes.resize(qsizetype(body.size()));
    bytes.resize(qsizetype(std::max<qint64>(body.read(bytes.data(), bytes.size()), 0)));
    return {curl.readAllStandardOutput().toDouble() * 1000, bytes};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBuffersAtOnce(); // as the console does at start
    QApplication app(argc, argv);
    const int users = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    Clock::setFixed(QDateTime(QDate(2025, 1, 10), QTime(14, 0)));

    QTemporaryDir data;
    DevServerProcess server(data.path(), {QStringLiteral("--users"), QString::number(users)});
    QElapsedTimer waiting;
    waiting.start();
    server.start();
    if (!server.waitUntilListening(600000)) {
        std::printf("the development server did not start\n");
        return 1;
    }
    std::printf("development back end with %d users made in %.1f s\n", users, waiting.elapsed() / 1000.0);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(server.caFile()));
    QSslConfiguration::setDefaultConfiguration(tls);
    ApiConfig::setCurrent({server.backEndUrl(), server.token(), server.cookie(), server.logServerUrl()});

    ScriptedPrompts prompts;
    NoPrinter printer;
    DashboardProvider holder(&prompts);
    UserDirectory &directory = holder.userDirectory();
    UserReportScren page(directory, holder.autoTrade(), prompts, printer);
    page.resize(1280, 900);
    page.grab();

    QList<double> curlMs, decodeMs, fetchMs, frameMs, peakRatio;
    qsizetype answerBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        Download download = curlDownload(server);
        answerBytes = download.body.size();
        curlMs << download.ms;

        QElapsedTimer timer;
        timer.start();
        const auto decoded = api_services::decodeUserDetailsList(std::move(download.body), "application/json; charset=utf-8");
        decodeMs << millis(timer);

        // Memory is the growth above what the client held before the fetch
        // (from the second round on, the previous lists, freed at the swap).
        const long before = ProcessUsage::residentKiB().current;
        ProcessUsage::resetPeak();
        timer.restart();
        QCoro::waitFor(directory.getUserDetailsListnew());
        fetchMs << millis(timer);
        peakRatio << (ProcessUsage::residentKiB().peak - before) * 1024.0 / double(answerBytes);

        // Records to the first painted frame of the page with all of them.
        const QList<UserDetailsPtr> all = directory.allUserDetailsList();
        timer.restart();
        directory.updateTradeData(QList<UserDetailsPtr>(all.begin(), all.end()));
        page.grab();
        frameMs << millis(timer);
    }

    const double curl = median(curlMs), decode = median(decodeMs), fetch = median(fetchMs);
    std::printf("users %d, answer %.1f MB, %d rounds (medians; best in brackets)\n", users, answerBytes / 1e6, rounds);
    std::printf("curl download                 %6.0f ms (%.0f)\n", curl, *std::min_element(curlMs.begin(), curlMs.end()));
    std::printf("decoder alone                 %6.0f ms (%.0f)  %.0f MB/s\n", decode,
                *std::min_element(decodeMs.begin(), decodeMs.end()), answerBytes / 1e3 / decode);
    std::printf("console fetch, both lists     %6.0f ms (%.0f)  %.2fx curl, %.2fx (curl + decoder); targets <= 600 ms and <= 1.5x\n",
                fetch, *std::min_element(fetchMs.begin(), fetchMs.end()), fetch / curl, fetch / (curl + decode));
    std::printf("peak memory during the fetch  %.2fx the answer (worst %.2fx); target <= 4x\n", median(peakRatio),
                *std::max_element(peakRatio.begin(), peakRatio.end()));
    std::printf("records to first painted frame %5.0f ms (%.0f)\n", median(frameMs),
                *std::min_element(frameMs.begin(), frameMs.end()));
    return 0;
}
