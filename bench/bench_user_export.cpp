// Times the user report exports on a large user list.
//   bench_user_export [users] [--pdf | --pdf-only] [--home DIR]
// Writes into a throw-away HOME (or DIR, to keep the files), so the real
// Downloads folder is untouched.
#include "ProcessUsage.h"
#include "StallWatch.h"
#include "models/storage/MemoryPages.h"
#include "services/async/Clock.h"
#include "services/reports/UserReportExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoro/QCoroTask>


#include <algorithm>
#include <atomic>

namespace {

// Makes one list of made-up users and times its export to XLSX and to PDF, printing duration,
// processor time, file size and peak memory. timeExport repeats an export that blocks until it is
// done and sorts the times, while timePdfWithStalls runs a single export inside an event loop to
// see how long that loop is held up. Both read the same list, and main points HOME at the output
// directory and fixes the clock before either of them runs.
QList<UserDetailsPtr> makeUsers(int count)
{
    QList<UserDetailsPtr> users;
    users.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto user = std::make_shared<UserDetailsModel>();
        user->userId = i;
        user->Name = QStringLiteral("Trader Number %1").arg(i);
        user->Broker = QStringLiteral("Broker %1").arg(i % 7);
        // Users 0, 5, 10 and so on keep the InvestLimit the model starts with, so the exports also
        // meet records where it was not filled in.
        if (i % 5)
            user->InvestLimit = QString::number(10000 + i);
        user->margin = 1000 + i * 0.5;
        // Pads i to eight digits, so user 42 gets 9800000042.
        user->MobileNo = QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'));
        user->LoginId = QStringLiteral("LG%1").arg(i);
        // Days stay within 01 to 28 and the months below within 01 to 12, so the dates are valid:
        // user 30 gets 2025-01-03 and 2025-07-15.
        user->LastLogin = QStringLiteral("2025-01-%1T10:15:00.000Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        user->SubscriptionDate = QStringLiteral("2025-%1-15T00:00:00.000Z").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        user->DeviceId = QStringLiteral("{%1-ABCD-EF}").arg(i);
        user->isAuto = i % 2;
        // With isAuto this gives the four on/off pairs in every four users: 0/0, 1/0, 0/1 and 1/1
        // for i from 0 to 3.
        user->isNiftyOn = (i / 2) % 2;
        user->isEquityOn = 1;
        user->BANKNIFTY = QStringLiteral("25");
        user->NIFTY = QStringLiteral("10");
        user->EQUITY = QStringLiteral("5");
        users.append(user);
    }
    return users;
}

// runs must be at least 1, because the lists are read with first() after the loop. exportOnce must
// return only when its file is finished, or the timer would stop too early.
template<typename Export>
void timeExport(QTextStream &out, const char *name, int runs, Export exportOnce)
{
    QList<double> seconds;
    QList<double> cpu;
    ExportResult result;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = ProcessUsage::cpuSeconds();
        result = exportOnce();
        seconds.append(timer.nsecsElapsed() / 1e9);
        cpu.append(ProcessUsage::cpuSeconds() - cpuBefore);
        if (!result.ok()) {
            out << name << " failed: " << result.error << Qt::endl;
            return;
        }
    }
    // Wall and processor times are sorted apart, so the two bests may come from different runs.
    // With 5 runs the median is element 5 / 2 = 2, the third smallest.
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpu.begin(), cpu.end());
    out << result.filePath << Qt::endl;
    out << name << ": best " << seconds.first() << " s, median " << seconds[seconds.size() / 2] << " s over "
        << runs << " runs (processor time: best " << cpu.first() << " s, median " << cpu[cpu.size() / 2]
        << " s); file " << QFileInfo(result.filePath).size() / 1e6 << " MB; peak memory "
        << ProcessUsage::peakRssKiB() / 1024.0 << " MB" << Qt::endl;
}

// The PDF export as the page runs it: started from the event loop with a
// progress, while a timer on the interface thread measures the longest time
// the loop went without turning (the export's own synchronous part, the
// copy of the shown records, included).
void timePdfWithStalls(QTextStream &out, const QList<UserDetailsPtr> &users)
{
    // Atomic, so the progress callback may count on a thread other than the one that prints the
    // total.
    std::atomic<int> reports{0};
    auto progress = std::make_shared<ExportProgress>([&reports](int) { ++reports; });
    StallWatch stalls(1);
    ExportResult result;
    QEventLoop loop;
    QElapsedTimer wall;
    double cpuBefore = 0;
    // Queued, so the export starts only once loop.exec() turns; a quit() called before exec()
    // would be lost and the loop would not end. The captured references hold because this function
    // stays in exec() until the result is in.
    QTimer::singleShot(0, [&] {
        wall.start();
        cpuBefore = ProcessUsage::cpuSeconds();
        stalls.start();
        QCoro::connect(UserReportExport::exportToPdf(users, {UserReportExport::contents({}), progress}), &loop,
                       [&](ExportResult finished) {
                           result = std::move(finished);
                           loop.quit();
                       });
    });
    loop.exec();
    stalls.stop();
    const double seconds = wall.nsecsElapsed() / 1e9;
    if (!result.ok()) {
        out << "PDF export failed: " << result.error << Qt::endl;
        return;
    }
    out << result.filePath << Qt::endl;
    out << "PDF export: " << seconds << " s (processor time " << ProcessUsage::cpuSeconds() - cpuBefore
        << " s); file " << QFileInfo(result.filePath).size() / 1e6 << " MB; " << reports.load()
        << " progress reports; longest interface stall " << stalls.longestMs() << " ms; peak memory "
        << ProcessUsage::peakRssKiB() / 1024.0 << " MB" << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    returnLargeBuffersAtOnce(); // as the console does at start
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // toInt() gives 0 for text that is no number, so a first argument of --pdf leaves the default
    // of 100000.
    const int count = arguments.size() > 1 && arguments[1].toInt() > 0 ? arguments[1].toInt() : 100000;
    const bool withPdf = arguments.contains(QStringLiteral("--pdf")) || arguments.contains(QStringLiteral("--pdf-only"));
    const bool withXlsx = !arguments.contains(QStringLiteral("--pdf-only"));

    // Becomes 0 when --home is absent, since indexOf() then gives -1. When --home comes last it
    // equals the size, and the temporary directory is used.
    const qsizetype homeArgument = arguments.indexOf(QStringLiteral("--home")) + 1;
    QTemporaryDir temporaryHome;
    const QDir home(homeArgument > 0 && homeArgument < arguments.size() ? arguments[homeArgument]
                                                                         : temporaryHome.path());
    // The temporary directory is deleted when main ends, so the printed paths outlast the run only
    // with --home.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));

    QTextStream out(stdout);
    const QList<UserDetailsPtr> users = makeUsers(count);
    out << count << " users" << Qt::endl;
    if (withXlsx)
        timeExport(out, "XLSX export", 5, [&] { return QCoro::waitFor(UserReportExport::exportToExcel(users)); });
    if (withPdf)
        timePdfWithStalls(out, users);
    return 0;
}
