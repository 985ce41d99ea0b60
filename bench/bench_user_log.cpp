// USER LOG FILE on a 50 MB log: answer to the first painted frame, memory of
// the decode, and the line filter over its ~500,000 lines.
//   QT_QPA_PLATFORM=offscreen bench_user_log [megabytes]
#include "ProcessUsage.h"
#include "ScriptedPrompts.h"
#include "RunTask.h"
#include "DevServerProcess.h"
#include "UserFixtures.h"
#include "models/storage/MemoryPages.h"
#include "providers/DashboardProvider.h"
#include "providers/UserLogs.h"
#include "resources/ThemeManager.h"
#include "screens/UserLogFile/UserLogFile.h"
#include "services/net/ApiConfig.h"
#include "services/net/api_services.h"
#include "services/text/LogLines.h"
#include "services/text/LogText.h"
#include "screens/UserLogFile/LogView.h"
#include "screens/UserLogFile/LogViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// Measures a large log on its way from the server's answer to the screen: decoding and indexing,
// filtering the lines, then fetching and painting. main makes the log once; the first part decodes
// an answer built in memory, and the last writes the same bytes where the development server looks
// for them and fetches them back. That last part depends on its order: server listening, API
// settings, user list, chosen user and date, file written, fetch. Memory is reported as growth
// over an earlier reading, divided by the log's size.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident set in pages; the factor 4 takes a page as 4 KiB,
    // so 25600 pages give 102400 KiB.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

QByteArray makeLog(qsizetype bytes)
{
    static const char *const levels[] = {"INFO ", "INFO ", "DEBUG", "WARN ", "INFO ", "ERROR", "INFO "};
    QByteArray log;
    // The loop stops at the first line that reaches the size, so the log overshoots by less than
    // one line and the spare 200 bytes avoid a reallocation.
    log.reserve(bytes + 200);
    for (int i = 0; log.size() < bytes; ++i) {
        log += "2025-01-10 09:";
        // One line per second from 09:15:00, so i = 125 gives 09:17:05; after 45 * 60 = 2700 lines
        // the time starts again.
        log += QByteArray::number(15 + (i / 60) % 45).rightJustified(2, '0') + ':'
               + QByteArray::number(i % 60).rightJustified(2, '0') + ' ';
        log += levels[i % 7];
        log += " [BANKNIFTY] order ";
        log += QByteArray::number(100000 + i);
        // Remainder 5 is also the ERROR entry of levels, so exactly the ERROR lines are rejected.
        // The other lines end in a three-byte UTF-8 character, which makes the decoder handle more
        // than ASCII.
        log += i % 7 == 5 ? " rejected: margin shortfall on 48210.55 CE\n" : " placed at 48210.55 qty 15 by engine \xE2\x82\xB9\n";
    }
    return log;
}

double millis(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBuffersAtOnce();
    QApplication app(argc, argv);
    ThemeManager::apply(app);
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const QByteArray log = makeLog(megabytes * 1000 * 1000);
    // A quoted base64 string, about 4/3 of the log: 50 MB become some 66.7 MB.
    const QByteArray answer = '"' + log.toBase64() + '"';
    std::printf("log %.1f MB, answer %.1f MB\n", log.size() / 1e6, answer.size() / 1e6);

    // 1. Decode and index alone: the memory the client itself needs.
    {
        QByteArray copy = answer;
        // Without this, copy would share the buffer of answer. Its own buffer now exists before
        // the first memory reading and is not counted as growth.
        copy.detach();
        const long before = residentKiB();
        QElapsedTimer timer;
        timer.start();
        // QString holds UTF-16: a "placed" line of 91 bytes has 89 characters and takes 178 bytes
        // as text.
        QString text = LogText::decode(std::move(copy));
        const double decoded = millis(timer);
        LogLines lines(text);
        std::printf("decode %.0f ms, index %.0f ms (%lld lines); resident growth %.2fx the log"
                    " (answer, then the text and its line offsets)\n",
                    decoded, millis(timer) - decoded, (long long)lines.lineCount(),
                    (residentKiB() - before) * 1024.0 / log.size());

        // 2. The filter over all lines.
        struct Case { const char *name; LogPattern pattern; };
        // The patterns differ in how many lines they hit: "error" one in seven, "placed" six in
        // seven, and "order 1000" only the 100 orders from 100000 to 100099 at the default size.
        const Case cases[] = {
            {"plain \"error\" (any case)", LogPattern(QStringLiteral("error"), false, false)},
            {"plain \"order 1000\"", LogPattern(QStringLiteral("order 1000"), false, false)},
            {"plain \"placed\" (most lines)", LogPattern(QStringLiteral("placed"), false, false)},
            {"regex \"^\\S+ 09:2\\d.*WARN\"", LogPattern(QStringLiteral("^\\S+ 09:2\\d.*WARN"), true, false)},
            {"regex \"rejected|WARN\"", LogPattern(QStringLiteral("rejected|WARN"), true, true)},
        };
        for (const Case &c : cases) {
            double best = 1e9;
            qsizetype found = 0;
            for (int run = 0; run < 3; ++run) {
                timer.restart();
                found = lines.matchingLines(c.pattern).size();
                best = std::min(best, millis(timer));
            }
            std::printf("filter %-32s %7lld lines  best %.0f ms\n", c.name, (long long)found, best);
        }
    }

    // 3. Through the development log server, a process of its own, to the
    // first painted frame; memory is the client's growth during the fetch.
    QTemporaryDir data;
    DevServerProcess server(data.path());
    server.start();
    if (!server.waitUntilListening(180000)) {
        std::printf("the development server did not start\n");
        return 1;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(server.caFile()));
    QSslConfiguration::setDefaultConfiguration(tls);
    ApiConfig::setCurrent({server.backEndUrl(), server.token(), server.cookie(), server.logServerUrl()});

    ScriptedPrompts prompts;
    DashboardProvider holder(&prompts);
    UserLogs &logs = holder.userLogs();
    UserLogFile page(logs, holder.userDirectory());
    page.resize(1100, 800);
    page.show();
    QTest::qWait(50);
    // The list has to be loaded first, as first() below needs at least one user.
    runTask(holder.userDirectory().getUserDetailsListnew());
    const UserDetailsPtr user = holder.userDirectory().allUserDetailsList().first();
    // User and date are set before the path is built, and the request further down reads the same
    // getters, so the file written is the file asked for.
    logs.updateSelectedLoguser(user->LoginId.value_or(QString()));
    logs.updateselectedDate(QDate(2025, 1, 10));
    // The log of that user, day and segment, where the log server looks for it.
    const QString folder = data.filePath(QStringLiteral("logs/ORVIX/Velmora/%1/%2/Logs")
                                             .arg(logs.selectedSectionType(), logs.logUserBroker().value_or(QString())));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/%1_2025-01-10.txt").arg(logs.logUserPrefix().value_or(QString())));
    // A short write counts as a failure too, as a truncated log would falsify the figures.
    if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size()) {
        std::printf("cannot write the log file\n");
        return 1;
    }
    // Flushes the buffered bytes, so the server process can read the whole file.
    file.close();
    // log and answer are still held here and so belong to the base, while the text and index of
    // the first part are already gone.
    const long before = residentKiB();
    const long peakBefore = ProcessUsage::peakRssKiB();

    // The answer as the holder's fetch gets it, then from the answer to the
    // first painted frame: decoding, indexing and painting.
    const QString fileName = logs.logUserPrefix().value_or(QString()) + QStringLiteral("_2025-01-10");
    QElapsedTimer timer;
    timer.start();
    // Fetched apart from the page, so that transfer time and decoding time stay separate.
    QByteArray body = runTask(api_services::getLogFileBody(fileName, logs.logUserBroker().value_or(QString()),
                                                           logs.selectedSectionType()));
    const double transfer = millis(timer);
    const long peakAfterTransfer = ProcessUsage::peakRssKiB();
    timer.restart();
    logs.updateFileName(fileName);
    logs.updateLogText(std::move(body));
    // repaint() paints before it returns, so the frame falls within the timer; update() would only
    // queue it.
    page.viewer()->view()->viewport()->repaint();
    const double answerToFrame = millis(timer);
    std::printf("answer (%.1f MB) arrived in %.0f ms; answer to first painted frame %.0f ms, %lld lines shown\n",
                log.size() * 4.0 / 3 / 1e6, transfer, answerToFrame,
                (long long)page.viewer()->view()->shownLineCount());
    // KiB times 1024 over the log's bytes: a growth of 97656 KiB on a 50 MB log prints 2.00x.
    std::printf("client memory above the %.0f MB before the fetch: peak %.2fx the log while the answer"
                " arrived, %.2fx up to the first frame\n",
                before / 1024.0, (peakAfterTransfer - before) * 1024.0 / log.size(),
                (ProcessUsage::peakRssKiB() - before) * 1024.0 / log.size());
    (void)peakBefore;
    return 0;
}
