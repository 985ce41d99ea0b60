// Decodes a generated getUserDetailsList answer of 100,000 users (about 55 MB)
// into records with the same function the client uses, and reports the speed
// from JSON text to records and the process's peak memory.
//
//   build-dir/bench/bench_decode_users [users] [--warm]
//
// --warm decodes once, frees the records and decodes again, reporting the second
// run: the decoder's own cost without the first touch of fresh memory pages.

#include "ProcessUsage.h"
#include "models/storage/MemoryPages.h"
#include "services/net/api_services.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <malloc.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// One user as the back end writes it: margins as numbers and as numeric texts,
// some nulls, a non-ASCII name now and then, an escaped message.
void appendUser(QByteArray &out, int i)
{
    static const char *brokers[] = {"Zerodha", "AngelOne", "Upstox", "Fyers", "Dhan"};
    static const char *firstNames[] = {"Ravi", "Priya", "Arjun", "Meera", "Sanjay", "Zoë", "Kiran", "Anita"};
    const char *first = firstNames[i % 8];
    const bool marginAsText = i % 3 != 0;
    char buffer[1200];
    const int n = std::snprintf(
        buffer, sizeof buffer,
        R"({"userId":%d,"Broker":"%s","Name":"%s Kumar %d","InvestLimit":"%d",)"
        R"("MobileNo":"98%08d","Email":"user%d@example.com","LoginId":"LG%06d",)"
        R"("LastLogin":"2025-01-%02dT%02d:%02d:11.000Z","DeviceId":"a1b2c3d4-%08x-4e5f",)"
        R"("SubscriptionDate":"2025-%02d-15T00:00:00.000Z","isAuto":%d,"islocal":%d,"isNiftyOn":%d,)"
        R"("isFinNiftyOn":%s,"isMidCapOn":%d,"isEquityOn":%d,"margin":%s%d.%02d%s,)"
        R"("BANKNIFTY":"%d","NIFTY":"%d","NIFTYFIN":%s,"MIDCAP":"0","EQUITY":"%d",)"
        R"("FirstName":"%s","Message":%s})",
        i, brokers[i % 5], first, i, 100000 * (1 + i % 9), i, i, i, 1 + i % 28, i % 24, i % 60, unsigned(i),
        1 + i % 12, i % 2, i % 2, (i + 1) % 2, i % 7 == 0 ? "null" : "1", i % 2, i % 3 == 0 ? 1 : 0,
        marginAsText ? "\"" : "", 1000 + i % 90000, i % 100, marginAsText ? "\"" : "", 10 * (i % 11),
        5 * (i % 21), i % 5 == 0 ? "null" : "\"25\"", i % 50, first,
        i % 4 == 0 ? "null" : R"("Please renew your \"subscription\" before month end.")");
    out.append(buffer, n);
}

QByteArray generateAnswer(int users)
{
    QByteArray out;
    out.reserve(qsizetype(users) * 560 + 64);
    out.append(R"({"status":true,"message":"success","data":[)");
    for (int i = 0; i < users; ++i) {
        if (i)
            out.append(',');
        appendUser(out, i);
    }
    out.append("]}");
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBuffersAtOnce(); // as the console does at start
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool warm = arguments.contains(u"--warm"_qs);
    const QStringList counts = arguments.filter(QRegularExpression(u"^[0-9]+$"_qs));
    const int users = counts.isEmpty() ? 100000 : counts.first().toInt();

    QByteArray answer = generateAnswer(users);
    if (warm) {
        // Keep freed memory in the process so the second decode reuses touched pages.
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        QByteArray copy = answer;
        copy.detach();
        api_services::decodeUserDetailsList(std::move(copy), "application/json; charset=utf-8");
        answer.reserve(answer.size() + 64);
    }
    const double megabytes = double(answer.size()) / 1e6;
    const long rssBefore = ProcessUsage::peakRssKiB();

    const double cpuBefore = ProcessUsage::cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const QList<UserDetailsPtr> records =
        api_services::decodeUserDetailsList(std::move(answer), "application/json; charset=utf-8");
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = ProcessUsage::cpuSeconds() - cpuBefore;
    const long rssPeak = ProcessUsage::peakRssKiB();

    std::printf("run               %s\n", warm ? "warm (second decode in this process)" : "fresh process");
    std::printf("users decoded     %lld\n", static_cast<long long>(records.size()));
    std::printf("answer size       %.1f MB\n", megabytes);
    std::printf("decode time       %.3f s\n", seconds);
    std::printf("throughput        %.1f MB/s (JSON text to records, wall clock)\n", megabytes / seconds);
    // On a shared machine the wall clock includes waiting for a core; CPU time does not.
    std::printf("CPU time          %.3f s = %.1f MB/s of CPU\n", cpu, megabytes / cpu);
    std::printf("peak RSS          %.1f MB (%.2f x the text; %.1f MB before decoding)\n", double(rssPeak) / 1024,
                double(rssPeak) / 1024 / megabytes, double(rssBefore) / 1024);
    return records.size() == users ? 0 : 1;
}
