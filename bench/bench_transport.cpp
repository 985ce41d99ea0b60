// Small requests at network speed, with the development back end in a process
// of its own, measured in one run on loopback and through a relay that delays
// every chunk 25 ms each way (a 50 ms round trip; a new connection one round
// trip more):
//   - 20 holiday lists one after another, as the console fetches them, with
//     the processor time per request;
//   - 20 openings of CONFIGURATION: its three lists (holidays, the expiry
//     dates and the lot size of its first instrument) at once;
//   - the peer: libcurl as curl itself uses it, over the same URLs with the
//     same headers, one handle reused one request after another, one multi
//     handle with the three transfers at once for an opening (curl --parallel).
//
//   bench_transport [rounds]
#include "DevServerProcess.h"
#include "ProcessUsage.h"
#include "RunTask.h"
#include "services/net/ApiConfig.h"
#include "services/net/TrustStore.h"
#include "services/net/api_services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

const QString kInstrument = QStringLiteral("BANKNIFTY"); // CONFIGURATION's first chip

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Wall and processor time of each round; the first (a new connection) apart.
struct Rounds
{
    QList<double> wallMs;
    QList<double> cpuMs;

    double first() const { return wallMs.value(0); }
    double laterMedian() const { return median(wallMs.mid(1)); }
    double laterCpuMean() const
    {
        const QList<double> later = cpuMs.mid(1);
        return later.isEmpty() ? 0 : std::accumulate(later.begin(), later.end(), 0.0) / later.size();
    }
};

Rounds measure(int rounds, const std::function<void()> &round)
{
    Rounds result;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        const double cpuBefore = ProcessUsage::cpuSeconds();
        timer.start();
        round();
        result.wallMs << timer.nsecsElapsed() / 1e6;
        result.cpuMs << (ProcessUsage::cpuSeconds() - cpuBefore) * 1000;
    }
    return result;
}

QCoro::Task<void> openConfiguration()
{
    // Started together, as the page starts them; awaited in turn.
    QCoro::Task<QList<ExpirydateMasterModel>> expiries = api_services::getExpiryDates(kInstrument);
    QCoro::Task<LotSizeMasterModel> lot = api_services::getLotSize(kInstrument);
    QCoro::Task<QList<HolidayMasterModel>> holidays = api_services::getAllHoliday();
    const auto dates = co_await std::move(expiries);
    const auto size = co_await std::move(lot);
    const auto days = co_await std::move(holidays);
    if (dates.isEmpty() || days.isEmpty() || !size.Qty)
        throw std::runtime_error("an empty list");
}

// libcurl set up as the curl tool sets itself up for these URLs: the CA file,
// the same Accept-Encoding, TCP_NODELAY (libcurl's default), no proxy.
CURL *peerHandle(const QByteArray &url, const QByteArray &caFile, QByteArray *sink)
{
    CURL *handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, +[](char *data, size_t size, size_t count, void *to) {
        static_cast<QByteArray *>(to)->append(data, qsizetype(size * count));
        return size * count;
    });
    return handle;
}

class Peer
{
public:
    Peer(QString base, const QString &token, QString caFile)
        : m_caFile(caFile.toUtf8()), m_multi(curl_multi_init())
    {
        const QString prefix = base + QLatin1Char('/');
        m_holidays = (prefix + QStringLiteral("holiday/") + token).toUtf8();
        m_opening[0] = m_holidays;
        m_opening[1] = (prefix + QStringLiteral("expiry_date/") + token + QLatin1Char('/') + kInstrument).toUtf8();
        m_opening[2] = (prefix + QStringLiteral("lot_size/") + token + QLatin1Char('/') + kInstrument).toUtf8();
        m_single = peerHandle(m_holidays, m_caFile, &m_sink);
    }
    ~Peer()
    {
        curl_easy_cleanup(m_single);
        curl_multi_cleanup(m_multi);
    }

    // One request on the handle kept from the last: its connection is reused.
    void oneRequest()
    {
        m_sink.clear();
        check(curl_easy_perform(m_single));
    }

    // Three transfers at once on one multi handle, whose connections stay for the next opening.
    void opening()
    {
        QByteArray sinks[3];
        CURL *handles[3];
        for (int i = 0; i < 3; ++i) {
            handles[i] = peerHandle(m_opening[i], m_caFile, &sinks[i]);
            curl_multi_add_handle(m_multi, handles[i]);
        }
        int running = 1;
        while (running > 0) {
            curl_multi_perform(m_multi, &running);
            if (running > 0)
                curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
        for (CURLMsg *message; (message = curl_multi_info_read(m_multi, &running));)
            check(message->data.result);
        for (CURL *handle : handles) {
            curl_multi_remove_handle(m_multi, handle);
            curl_easy_cleanup(handle);
        }
    }

private:
    static void check(CURLcode code)
    {
        if (code != CURLE_OK)
            throw std::runtime_error(curl_easy_strerror(code));
    }

    QByteArray m_caFile;
    QByteArray m_holidays;
    QByteArray m_opening[3];
    QByteArray m_sink;
    CURL *m_single;
    CURLM *m_multi;
};

// The relay as a process of its own; its port once it listens.
quint16 startRelay(QProcess &relay, quint16 target)
{
    relay.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(KAVRO_BENCH_DIR "/latency_relay.py"), QString::number(target), QStringLiteral("25")});
    for (int waited = 0; waited < 100 && !relay.canReadLine(); ++waited)
        relay.waitForReadyRead(100);
    const QByteArray line = relay.readLine().trimmed();
    return quint16(line.mid(line.lastIndexOf(' ') + 1).toUInt());
}

void report(const char *route, const char *what, const Rounds &console, const Rounds &peer)
{
    std::printf("%-9s %-28s console first %7.1f ms, then median %7.2f ms, %5.2f ms CPU each | "
                "curl first %7.1f ms, then median %7.2f ms, %5.2f ms CPU each | ratio %.2fx\n",
                route, what, console.first(), console.laterMedian(), console.laterCpuMean(), peer.first(),
                peer.laterMedian(), peer.laterCpuMean(), console.laterMedian() / peer.laterMedian());
}

void runRoute(const char *route, const QString &base, const DevServerProcess &server, int rounds)
{
    ApiConfig::setCurrent({base, server.token(), server.cookie(), server.logServerUrl()});
    const Rounds small = measure(rounds, [] { runTask(api_services::getAllHoliday()); });
    const Rounds openings = measure(rounds, [] { runTask(openConfiguration()); });

    Peer peer(base, server.token(), server.caFile());
    const Rounds peerSmall = measure(rounds, [&peer] { peer.oneRequest(); });
    const Rounds peerOpenings = measure(rounds, [&peer] { peer.opening(); });

    report(route, "holiday list, one by one", small, peerSmall);
    report(route, "CONFIGURATION opening (3)", openings, peerOpenings);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(2, atoi(argv[1])) : 20;

    QTemporaryDir data;
    DevServerProcess server(data.path());
    server.start();
    if (!server.waitUntilListening(120000)) {
        std::printf("the development server did not start\n");
        return 1;
    }
    QProcess relay;
    const quint16 relayPort = startRelay(relay, QUrl(server.backEndUrl()).port());
    if (relayPort == 0) {
        std::printf("the latency relay did not start\n");
        return 1;
    }

    // Trust as the console has it: the system's roots, the bundled CA and the
    // deployment's extra CA (here the development one).
    if (const auto error = TrustStore::install(server.caFile())) {
        std::printf("%s\n", qPrintable(*error));
        return 1;
    }

    std::printf("%d rounds each; the first of each series opens its connections\n", rounds);
    try {
        runRoute("loopback", server.backEndUrl(), server, rounds);
        runRoute("relay", QStringLiteral("https://127.0.0.1:%1").arg(relayPort), server, rounds);
    } catch (const std::exception &error) {
        std::printf("failed: %s\n", error.what());
        return 1;
    }
    std::printf("targets: loopback <= 3 ms and <= 2 ms CPU per small request after the first; "
                "relay <= 1.2x curl\n");
    relay.kill();
    relay.waitForFinished(5000);
    return 0;
}
