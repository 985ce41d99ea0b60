// USER REPORT with a large user directory:
//   bench_user_report [users]        (default 100000; run with QT_QPA_PLATFORM=offscreen)
// Measures: the answer decoded into records; records to the first painted
// frame of the page; searchUser; the directory's memory per user.
#include "NoPrinter.h"
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"
#include "models/storage/MemoryPages.h"
#include "providers/DashboardProvider.h"
#include "screens/UserReport/UserReportScren.h"
#include "services/net/ApiConfig.h"
#include "services/async/Clock.h"
#include "services/net/api_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTextStream>

#include <nlohmann/json.hpp>

#include <malloc.h>

#include <algorithm>

namespace {

// The user list as the back end sends it.
QByteArray answerBody(int count)
{
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        data.push_back({{"userId", i},
                        {"Broker", "Broker " + std::to_string(i % 7)},
                        {"Name", "Trader Number " + n},
                        {"InvestLimit", std::to_string(10000 + i)},
                        {"MobileNo", "98" + std::string(8 - std::min<size_t>(8, n.size()), '0') + n},
                        {"Email", "trader" + n + "@example.com"},
                        {"LoginId", "LG" + n},
                        {"LastLogin", "2025-01-10T10:15:00.000Z"},
                        {"DeviceId", "{" + n + "-ABCD-EF01-2345}"},
                        {"SubscriptionDate", "2025-06-15T00:00:00.000Z"},
                        {"isAuto", i % 2},
                        {"islocal", (i / 3) % 2},
                        {"isNiftyOn", (i / 2) % 2},
                        {"isFinNiftyOn", 0},
                        {"isMidCapOn", 1},
                        {"isEquityOn", 1},
                        {"margin", 1000 + i * 0.5},
                        {"BANKNIFTY", "25"},
                        {"NIFTY", "10"},
                        {"NIFTYFIN", "10"},
                        {"MIDCAP", "5"},
                        {"EQUITY", "5"},
                        {"FirstName", "Trader"},
                        {"Message", "Welcome"}});
    }
    return QByteArray::fromStdString(nlohmann::ordered_json{{"data", data}}.dump());
}

// Resident memory in bytes, after handing freed heap back to the system.
qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}

// Heap bytes in use (freed blocks not counted, whether or not returned).
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

double millis(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBuffersAtOnce(); // as the console does at start
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    QTextStream out(stdout);
    Clock::setFixed(QDateTime(QDate(2025, 1, 10), QTime(14, 0)));

    ScriptedPrompts prompts;
    NoPrinter printer;
    DashboardProvider holder(&prompts);
    UserDirectory &provider = holder.userDirectory();
    // The page as an operator sees it, before any users have arrived.
    UserReportScren page(provider, holder.autoTrade(), prompts, printer);
    page.resize(1280, 900);
    page.grab();

    // A real fetch from a local HTTPS server fills both lists, as on the page.
    TestHttpsServer server;
    server.trustInThisProcess();
    const QByteArray body = answerBody(count);
    server.setReply({.status = 200, .body = body});
    ApiConfig::setCurrent({server.baseUrl(), QStringLiteral("token"), QStringLiteral("cookie"), server.baseUrl()});
    const qint64 memoryBefore = residentBytes(); // the answer body is held before and after
    const qint64 heapBefore = heapInUse();
    QElapsedTimer fetch;
    fetch.start();
    QCoro::waitFor(provider.getUserDetailsListnew());
    const double fetchMs = millis(fetch);
    // What stays is the directory: both lists, the shared records, the
    // search names, and the page's model of the shown list.
    server.setReply({});
    const qint64 memoryAfter = residentBytes();
    const qint64 heapAfter = heapInUse();

    // Records to the first painted frame: the shown list becomes a new list of
    // all users, the page redraws and one full frame is rendered.
    const QList<UserDetailsPtr> all = provider.allUserDetailsList();
    QElapsedTimer frame;
    frame.start();
    provider.updateTradeData(QList<UserDetailsPtr>(all.begin(), all.end()));
    const QPixmap firstFrame = page.grab();
    const double frameMs = millis(frame);
    if (argc > 2)
        firstFrame.save(QString::fromLocal8Bit(argv[2]));

    // Decoding alone, for comparison with the fetch.
    double decodeMs = 0;
    {
        QElapsedTimer timer;
        timer.start();
        const QList<UserDetailsPtr> decoded = api_services::decodeUserDetailsList(body, "application/json");
        decodeMs = millis(timer);
    }

    const QStringList queries{QStringLiteral("trader number 99"), QStringLiteral("NUMBER 1234"), QStringLiteral("x"),
                              QStringLiteral("")};
    QList<double> searchMs;
    for (int round = 0; round < 5; ++round) {
        for (const QString &query : queries) {
            QElapsedTimer timer;
            timer.start();
            provider.searchUser(query);
            page.grab(); // the frame that shows the result
            searchMs << millis(timer);
        }
    }
    std::sort(searchMs.begin(), searchMs.end());

    out << "users: " << count << "\n";
    out << "decode answer into records: " << QString::number(decodeMs, 'f', 1) << " ms\n";
    out << "fetch over local HTTPS (answer to both lists): " << QString::number(fetchMs, 'f', 1) << " ms\n";
    out << "records to first painted frame: " << QString::number(frameMs, 'f', 1) << " ms\n";
    out << "searchUser and the next frame, median: " << QString::number(searchMs.at(searchMs.size() / 2), 'f', 1)
        << " ms, worst: " << QString::number(searchMs.last(), 'f', 1) << " ms\n";
    out << "directory memory: " << QString::number((memoryAfter - memoryBefore) / double(count), 'f', 0)
        << " bytes per user (resident), " << QString::number((heapAfter - heapBefore) / double(count), 'f', 0)
        << " bytes per user (heap in use)\n";
    return 0;
}
