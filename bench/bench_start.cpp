// Start-up: from exec to the first painted frame of the console's main window,
// against a bare Qt Widgets window of the same size, both started as processes
// in the same run (alternating, so both see the same load).
//
//   xvfb-run -a build/bench/bench_start [rounds]
//
// KAVRO_BENCH_CONSOLE=<path> times another build of the console instead (an
// earlier one, to compare before and after a change in the same conditions).
//
// Runs itself again inside a session bus of its own, with an unlocked keyring
// and settings in a throw-away HOME: the console reads its secrets from that
// keyring as it does on an operator's desktop, and nothing of the caller's is touched.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include <sys/resource.h>

namespace {

const QString kInner = QStringLiteral("--in-session");

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Processor time (user and system) of the children reaped so far, in ms.
double childrenProcessorMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Start
{
    double wallMs;      // from starting the program to the frame it reports
    double processorMs; // what the program used until it quit after that frame
};

// One start to the first frame, or nullopt when none was reported. Under load
// the wall time swings with the other programs; the processor time much less.
std::optional<Start> timeToFirstFrame(const QString &program)
{
    const double processorBefore = childrenProcessorMs();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KAVRO_FIRST_FRAME_REPORT"), QStringLiteral("exit"));
    process.setProcessEnvironment(environment);
    const qint64 started = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (line.startsWith("first-frame "))
            return Start{double(line.mid(12).toLongLong() - started) / 1e6, childrenProcessorMs() - processorBefore};
    }
    return std::nullopt;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Deployment settings and secrets as an operator's console has them; the
// servers are not reached before the first frame, so none is started.
bool provisionConsole(const QString &settingsTool)
{
    return run(settingsTool, {QStringLiteral("set"), QStringLiteral("apiBaseUrl"), QStringLiteral("https://127.0.0.1:9")})
           && run(settingsTool, {QStringLiteral("set"), QStringLiteral("logServerBaseUrl"),
                                 QStringLiteral("https://127.0.0.1:9")})
           && run(settingsTool, {QStringLiteral("set-secret"), QStringLiteral("apiToken")}, "bench-token")
           && run(settingsTool, {QStringLiteral("set-secret"), QStringLiteral("sessionCookie")}, "bench-cookie");
}

int measure(int rounds)
{
    const QString console = qEnvironmentVariable("KAVRO_BENCH_CONSOLE", QStringLiteral(KAVRO_TOOL_PATH));
    const QString bare = QStringLiteral(BARE_WINDOW_PATH);
    if (!run(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")},
             "bench") || !provisionConsole(QStringLiteral(KAVRO_SETTINGS_PATH))) {
        std::fprintf(stderr, "bench_start: cannot prepare the keyring and settings\n");
        return 1;
    }

    QList<double> consoleTimes, bareTimes, consoleProcessor, bareProcessor;
    timeToFirstFrame(bare); // warms the file cache for both
    timeToFirstFrame(console);
    for (int round = 0; round < rounds; ++round) {
        const bool bareFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isBare = (turn == 0) == bareFirst;
            const auto time = timeToFirstFrame(isBare ? bare : console);
            if (!time) {
                std::fprintf(stderr, "bench_start: %s reported no first frame\n", isBare ? "the bare window" : "the console");
                return 1;
            }
            (isBare ? bareTimes : consoleTimes).append(time->wallMs);
            (isBare ? bareProcessor : consoleProcessor).append(time->processorMs);
        }
    }
    const double consoleMedian = median(consoleTimes), bareMedian = median(bareTimes);
    std::printf("rounds             %d\n", rounds);
    std::printf("bare Qt window     median %.0f ms, best %.0f ms\n", bareMedian,
                *std::min_element(bareTimes.begin(), bareTimes.end()));
    std::printf("console            median %.0f ms, best %.0f ms\n", consoleMedian,
                *std::min_element(consoleTimes.begin(), consoleTimes.end()));
    std::printf("ratio of medians   %.2f (target at most 1.5)\n", consoleMedian / bareMedian);
    const double consoleCpu = median(consoleProcessor), bareCpu = median(bareProcessor);
    std::printf("processor time     bare %.1f ms, console %.1f ms (medians), ratio %.2f\n", bareCpu, consoleCpu,
                consoleCpu / bareCpu);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(kInner)) {
        QStringList rest = arguments;
        rest.removeAll(kInner);
        return measure(rest.isEmpty() ? 10 : std::max(1, rest.first().toInt()));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_start: needs a display; run it as: xvfb-run -a %s\n", argv[0]);
        return 2;
    }

    QTemporaryDir home;
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess inner;
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::ForwardedChannels);
    inner.start(QStringLiteral("dbus-run-session"),
                QStringList{QStringLiteral("--"), app.applicationFilePath(), kInner} + arguments);
    inner.waitForFinished(-1);
    return inner.exitStatus() == QProcess::NormalExit ? inner.exitCode() : 1;
}
