// ZEROZO DARARUD and CONFIGURATION with large master data:
//   bench_master_data [companies] [holidays]   (default 10000 and 2000; QT_QPA_PLATFORM=offscreen)
// Measures, on the pages themselves, with the lists fetched from a local HTTPS
// server as the pages fetch them:
// - searchCompany followed by the frame that shows its result (several
//   searches, repeated; median and worst);
// - the holiday list with its cross-checks (weekends, two on one day) to the
//   first painted frame: the answer's records stored, checked and drawn.
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"
#include "providers/CompanyDirectory.h"
#include "providers/ConfigurationProvider.h"
#include "screens/Configuration/ConfigurationScreen.h"
#include "screens/EquityAchiver/EquityAchiverScreen.h"
#include "services/net/ApiConfig.h"
#include "services/net/api_services.h"
#include "widgets/controls/ChipRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTest>
#include <QTextStream>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

QByteArray companies(int count)
{
    Json data = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        data.push_back({{"id", i},
                        {"symbol", "SYM" + n + (i % 3 == 0 ? "TC" : "")},
                        {"exchange", i % 4 == 0 ? "BSE" : "NSE"},
                        {"CompanyName", "Company Number " + n + " Ltd"},
                        {"LastUpdateTime", "2024-01-02T10:00:00.000Z"}});
    }
    return QByteArray::fromStdString(Json{{"data", data}}.dump());
}

// One holiday a day from 2000 on (weekends included, every tenth day twice),
// as UTC instants of Indian midnight.
QByteArray holidays(int count)
{
    Json data = Json::array();
    const QDate first(2000, 1, 3);
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(i - i / 10);
        const QDateTime instant = QDateTime(day.addDays(-1), QTime(18, 30), Qt::UTC);
        data.push_back({{"id", i},
                        {"Date", instant.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString()},
                        {"Description", "Holiday " + std::to_string(i)}});
    }
    return QByteArray::fromStdString(Json{{"data", data}}.dump());
}

double millis(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QString figure(double ms)
{
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int companyCount = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int holidayCount = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;
    QTextStream out(stdout);

    TestHttpsServer server;
    server.trustInThisProcess();
    ApiConfig::setCurrent({server.baseUrl(), QStringLiteral("token"), QStringLiteral("cookie"), server.baseUrl()});
    server.setReply("/companyList/token", {.body = companies(companyCount)});
    // Held back until the page has been drawn, as on a first visit.
    server.setReply("/holiday/token", {.body = holidays(holidayCount), .held = true});
    server.setReply("/lot_size/token/BANKNIFTY", {.body = R"({"data":{"id":1,"Qty":"15","MaxQty":"900"}})"});
    server.setReply({.body = R"({"data":[]})"}); // the page's expiry dates
    ScriptedPrompts prompts;

    // Company search and its frame.
    CompanyDirectory directory(&prompts);
    EquityAchiverScreen equity(directory, prompts);
    equity.resize(1280, 900);
    equity.show();
    if (!QTest::qWaitFor([&] { return directory.allCompanyList().size() == companyCount; }, 60000)) {
        qWarning("the companies did not arrive");
        return 1;
    }
    equity.grab();
    const QStringList searches{QStringLiteral("tc"), QStringLiteral("SYM99"), QStringLiteral("zz"),
                               QStringLiteral("sym1234"), QStringLiteral("s")};
    QList<double> searchMs;
    QHash<QString, double> worstBySearch;
    for (int round = 0; round < 5; ++round) {
        for (const QString &text : searches) {
            QElapsedTimer timer;
            timer.start();
            directory.searchCompany(text);
            equity.grab(); // the frame that shows the result
            searchMs << millis(timer);
            worstBySearch[text] = std::max(worstBySearch.value(text), searchMs.last());
        }
    }
    std::sort(searchMs.begin(), searchMs.end());

    // Holidays with their cross-checks, from the answer's records to the first frame.
    ConfigurationProvider config(&prompts);
    ConfigurationScreen page(config, prompts);
    page.resize(1280, 900);
    page.show();
    if (!QTest::qWaitFor([&] { return server.heldCount() == 1; }, 60000)) {
        qWarning("the holidays were not asked for");
        return 1;
    }
    page.grab(); // the page as it first appears, while the holidays load
    server.releaseHeld(0);
    if (!QTest::qWaitFor([&] { return config.holidayList().has_value(); }, 60000)) {
        qWarning("the holidays did not arrive");
        return 1;
    }
    const QList<HolidayMasterModel> records = *config.holidayList();
    QList<double> frameMs;
    QList<double> checkMs; // of which storing, checking and making the rows
    int marked = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        config.updateHolidayList(QList<HolidayMasterModel>(records.begin(), records.end()));
        checkMs << millis(timer);
        page.grab();
        frameMs << millis(timer);
    }
    for (const MasterDataRow &row : config.holidayRows())
        marked += !row.mark.isEmpty();
    const QList<double> roundMs = frameMs;
    std::sort(frameMs.begin(), frameMs.end());

    out << "companies: " << companyCount << "\n";
    out << "searchCompany and the next frame, median: " << figure(searchMs.at(searchMs.size() / 2))
        << ", worst: " << figure(searchMs.last()) << " (worst by search:";
    for (const QString &text : searches)
        out << " \"" << text << "\" " << QString::number(worstBySearch.value(text), 'f', 1);
    out << ")\n";
    out << "holidays: " << holidayCount << " (" << marked << " marked)\n";
    out << "holiday list with cross-checks to first painted frame, median: " << figure(frameMs.at(frameMs.size() / 2))
        << ", worst: " << figure(frameMs.last()) << " (rounds in order:";
    for (double ms : roundMs)
        out << " " << QString::number(ms, 'f', 1);
    out << "; of which records stored, checked and made rows:";
    for (double ms : checkMs)
        out << " " << QString::number(ms, 'f', 1);
    out << ")\n";
    return 0;
}
