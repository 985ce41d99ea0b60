// READINESS at scale:
//   bench_readiness [users] [holidays] [trades]   (default 100000, 2000, 20000; QT_QPA_PLATFORM=offscreen)
// From records in memory (users, holidays, the four expiry lists, lot sizes,
// today's trades, companies) to the first painted frame of the page: every
// check run, the rows built and drawn. Runs several times; median and worst.
#include "ScriptedPrompts.h"
#include "providers/ReadinessProvider.h"
#include "screens/Readiness/ReadinessScreen.h"
#include "services/async/Clock.h"
#include "services/changes/ReadinessChecks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

// The providers the page reads; constructed here as the application does.
#include "providers/CompanyDirectory.h"
#include "providers/ConfigurationProvider.h"
#include "providers/UserDirectory.h"

namespace {

// Every relative date in the records counts from this moment and main fixes the Clock to it, so
// the results do not depend on the day the benchmark runs.
const QDateTime kNow(QDate(2026, 12, 15), QTime(4, 30), Qt::UTC); // 10:00 in India

// The Z is literal text in the pattern and nothing is converted here, so the moment passed in must
// already be in UTC.
QString iso(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

ReadinessInput records(int userCount, int holidayCount, int tradeCount)
{
    ReadinessInput input;
    input.now = kNow;
    QList<HolidayMasterModel> holidays;
    // Steps of five days from a Monday pass through all seven weekdays, so weekends are included.
    // The default 2000 holidays reach May 2027, beyond kNow; fewer than about 1970 would end
    // before it.
    for (int i = 0; i < holidayCount; ++i)
        holidays.append({i, QDateTime(QDate(2000, 1, 3).addDays(i * 5), QTime(0, 0), Qt::UTC),
                         QStringLiteral("Holiday %1").arg(i)});
    input.holidays = Loaded<QList<HolidayMasterModel>>::of(holidays);
    for (const QString &instrument : ReadinessChecks::expiryInstruments()) {
        QList<ExpirydateMasterModel> expiries;
        // 18:30 UTC is midnight in India, so week 0 falls on 17 December there, the first expiry
        // after kNow. That gives 26 past and 26 coming dates, the 52 that main prints as fixed
        // text.
        for (int week = -26; week < 26; ++week)
            expiries.append({week, iso(QDateTime(QDate(2026, 12, 16).addDays(7 * week), QTime(18, 30), Qt::UTC)), instrument});
        input.expiries.append({instrument, Loaded<QList<ExpirydateMasterModel>>::of(expiries)});
    }
    for (const QString &instrument : ReadinessChecks::lotSizeInstruments())
        input.lotSizes.append({instrument, Loaded<LotSizeMasterModel>::of({1, instrument, QStringLiteral("25"), QStringLiteral("1800")})});
    QList<UserDetailsPtr> users;
    users.reserve(userCount);
    // Each user takes five neighbouring entries, wrapping at the end: user 3 gets 75, 100, 120, 0
    // and 25.
    const char *percents[] = {"0", "25", "50", "75", "100", "120"};
    for (int i = 0; i < userCount; ++i) {
        auto user = std::make_shared<UserDetailsModel>();
        user->userId = i;
        user->LoginId = QStringLiteral("ZR%1").arg(10000 + i);
        user->Name = QStringLiteral("User Number %1").arg(i);
        user->isAuto = i % 10 < 7 ? 1 : 0;
        user->isNiftyOn = i % 2;
        // Every fourth user's subscription ends at kNow or up to 196 days before it, the others' 1
        // to 365 days after: user 4 ended four days ago, user 5 has six days left.
        user->SubscriptionDate = iso(kNow.addDays(i % 4 == 0 ? -(i % 200) : i % 365 + 1));
        user->LastLogin = iso(kNow.addDays(-(i % 3)).addSecs(-3600));
        user->margin = 1000.0 * (i % 600);
        user->BANKNIFTY = QString::fromLatin1(percents[i % 6]);
        user->NIFTY = QString::fromLatin1(percents[(i + 1) % 6]);
        user->NIFTYFIN = QString::fromLatin1(percents[(i + 2) % 6]);
        user->MIDCAP = QString::fromLatin1(percents[(i + 3) % 6]);
        user->EQUITY = QString::fromLatin1(percents[(i + 4) % 6]);
        users.append(std::move(user));
    }
    input.users = Loaded<QList<UserDetailsPtr>>::of(users);
    QList<TradeDataModel> trades;
    for (int i = 0; i < tradeCount; ++i) {
        TradeDataModel trade;
        trade.Id = i;
        trade.entry_time = iso(kNow.addSecs(-3600));
        // Every fiftieth trade keeps no exit time, so 20000 trades leave 400 open.
        if (i % 50 != 0)
            trade.exit_time = iso(kNow.addSecs(-60));
        trades.append(trade);
    }
    input.trades = Loaded<QList<TradeDataModel>>::of(trades);
    QList<CompanyMasterModel> companies;
    // The remainder makes SYM0 to SYM9 occur twice under different ids, giving duplicates to find.
    // The report prints the 2000 as fixed text, so change both together.
    for (int i = 0; i < 2000; ++i)
        companies.append({i, QStringLiteral("SYM%1").arg(i % 1990), QStringLiteral("NSE"), QStringLiteral("C"), {}});
    input.companies = Loaded<QList<CompanyMasterModel>>::of(companies);
    return input;
}

// Notes the first paint of the page's rows after it is armed.
class PaintWatch : public QObject
{
public:
    bool armed = false;
    bool painted = false;

protected:
    // The filter sees the event before the widget does and passes it on, so the flag is set just
    // before the rows are drawn. The waiting loop tests it only after processEvents returns, when
    // that drawing is over.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Paint) {
            painted = true;
            armed = false;
        }
        return QObject::eventFilter(watched, event);
    }
};

QString figure(double ms)
{
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which the lower bound turns into 1.
    const int userCount = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int holidayCount = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;
    const int tradeCount = argc > 3 ? std::max(1, atoi(argv[3])) : 20000;
    QTextStream out(stdout);
    Clock::setFixed(kNow);
    // Holds the page's preferences file, and is declared before the page so that it outlives it.
    QTemporaryDir preferences;

    const ReadinessInput input = records(userCount, holidayCount, tradeCount);
    ScriptedPrompts prompts;
    UserDirectory users(&prompts);
    ConfigurationProvider configuration(&prompts);
    CompanyDirectory companies(&prompts);
    // No back end is configured: the page's own first run ends at once with
    // Unknown rows, and every measured run below replaces them.
    ReadinessScreen page(users, configuration, companies, prompts,
                         preferences.filePath(QStringLiteral("p.ini")));
    page.resize(1280, 800);
    page.show();
    QElapsedTimer settle;
    settle.start();
    while (page.provider().running() && settle.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Left running, this timer could fire during the measured runs and add its work to their
    // times.
    page.rerunTimer()->stop();

    PaintWatch watch;
    // Found by object name, so the page must keep a child widget of this name. Only its paints end
    // a run; those of the rest of the page do not count.
    QWidget *rows = page.findChild<QWidget *>(QStringLiteral("readinessRows"));
    rows->installEventFilter(&watch);
    QList<double> runs;
    QList<double> checksOnly;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer checks;
        checks.start();
        // Timed on its own before the frame timer starts, so this extra pass is not part of the
        // frame time.
        const QList<ReadinessRow> made = ReadinessChecks::runAll(input, page.provider().limits());
        checksOnly.append(checks.nsecsElapsed() / 1e6);
        Q_UNUSED(made);

        // Armed before showChecks, so that a paint made inside that call counts too.
        watch.armed = true;
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        page.provider().showChecks(input);
        // Without a paint the run is recorded at 10 seconds or more, which makes the exit code 1.
        while (!watch.painted && timer.elapsed() < 10000)
            QCoreApplication::processEvents();
        runs.append(timer.nsecsElapsed() / 1e6);
    }
    // Sorting puts the median of the seven runs at index 3 and the worst last, which the report
    // and the exit code rely on.
    std::sort(runs.begin(), runs.end());
    std::sort(checksOnly.begin(), checksOnly.end());
    out << "READINESS, " << userCount << " users, " << holidayCount << " holidays, 4 expiry lists of 52, " << tradeCount
        << " trades, 2000 companies\n";
    out << "  checks alone:                median " << figure(checksOnly.at(checksOnly.size() / 2)) << ", worst "
        << figure(checksOnly.last()) << "\n";
    out << "  records to first painted frame: median " << figure(runs.at(runs.size() / 2)) << ", worst "
        << figure(runs.last()) << " (target 200 ms)\n";
    for (const ReadinessRow &row : page.provider().rows())
        out << "    " << readinessName(row.status) << "  " << row.check << ": " << row.reason << "\n";
    // The worst run decides, not the median: a single run of 200 ms or more fails the benchmark.
    return runs.last() < 200.0 ? 0 : 1;
}
