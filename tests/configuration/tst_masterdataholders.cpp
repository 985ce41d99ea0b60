// The master-data holders against a real local HTTPS back end: what an empty
// answer, a late answer and a failure leave in the lists, the date picker,
// changes that name no record, and the company search.
#include "MasterDataFixtures.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "providers/CompanyDirectory.h"
#include "providers/ConfigurationProvider.h"
#include "services/async/Clock.h"

#include <QTest>

using namespace MasterDataFixtures;

class TestMasterDataHolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void emptyAnswerEmptiesTheList();
    void answerForAnInstrumentNoLongerSelectedIsDropped();
    void newestOfOverlappingFetchesWins();
    void failedFetchKeepsTheListAndSaysSo();
    void expiryRowsFollowTheHolidays();
    void datePicker_data();
    void datePicker();
    void changesWithoutARecordSendNothing();
    void searchCompany_data();
    void searchCompany();
    void emptyCompanyAnswerIsStored();

private:
    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<ConfigurationProvider> m_config;
    std::unique_ptr<CompanyDirectory> m_companies;
};

void TestMasterDataHolders::initTestCase()
{
    m_server.trustInThisProcess();
    pointClientAt(m_server);
}

void TestMasterDataHolders::init()
{
    m_prompts = ScriptedPrompts();
    m_config = std::make_unique<ConfigurationProvider>(&m_prompts);
    m_companies = std::make_unique<CompanyDirectory>(&m_prompts);
    m_server.clearRequests();
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
}

void TestMasterDataHolders::emptyAnswerEmptiesTheList()
{
    m_server.setReply(expiryPath("BANKNIFTY"), {.body = list({expiry(1, "2024-01-24T18:30:00.000Z")})});
    m_server.setReply(holidayPath(), {.body = list({holiday(4, "2024-01-25T18:30:00.000Z", "Republic Day")})});
    runTask(m_config->getExpiryList(QStringLiteral("BANKNIFTY")));
    runTask(m_config->getHiolidayList());
    QCOMPARE(m_config->expiryRows().size(), 1);
    QCOMPARE(m_config->holidayRows().size(), 1);

    // The last record was deleted: the lists say so instead of keeping it.
    m_server.setReply(expiryPath("BANKNIFTY"), {.body = list({})});
    m_server.setReply(holidayPath(), {.body = list({})});
    runTask(m_config->getExpiryList(QStringLiteral("BANKNIFTY")));
    runTask(m_config->getHiolidayList());
    QVERIFY(m_config->hasExpiryDatesOf(QStringLiteral("BANKNIFTY")));
    QVERIFY(m_config->expiryDatesList()->isEmpty());
    QVERIFY(m_config->expiryRows().isEmpty());
    QVERIFY(m_config->holidayList() && m_config->holidayList()->isEmpty());
    QVERIFY(m_config->holidayRows().isEmpty());
}

void TestMasterDataHolders::answerForAnInstrumentNoLongerSelectedIsDropped()
{
    m_config->updateSelectedSecrionType(QStringLiteral("NIFTY"));
    m_server.setReply(expiryPath("NIFTY"), {.body = list({expiry(2, "2024-01-24T18:30:00.000Z", "NIFTY")}), .held = true});
    m_server.setReply(lotPath("NIFTY"), {.body = envelope(lotSize(5, "NIFTY", "25", "1800")), .held = true});
    QCoro::Task<void> dates = m_config->getExpiryList(QStringLiteral("NIFTY"));
    QCoro::Task<void> lot = m_config->getLotSizeData(QStringLiteral("NIFTY"));
    QTRY_COMPARE(m_server.heldCount(), 2);
    m_config->updateSelectedSecrionType(QStringLiteral("BANKNIFTY")); // another chip, nothing fetched
    m_server.releaseHeld(0);
    m_server.releaseHeld(0);
    runTask(std::move(dates));
    runTask(std::move(lot));
    // Kept with the instrument they belong to: never taken for the selected chip's.
    QVERIFY(!m_config->hasExpiryDatesOf(QStringLiteral("BANKNIFTY")));
    QVERIFY(!m_config->hasLotSizeOf(QStringLiteral("BANKNIFTY")));
    QCOMPARE(m_config->expiryDatesInstrument(), u"NIFTY"_qs);
    QCOMPARE(m_config->lotSizeInstrument(), u"NIFTY"_qs);
}

void TestMasterDataHolders::newestOfOverlappingFetchesWins()
{
    m_server.setReply(expiryPath("NIFTY"), {.body = list({expiry(2, "2024-01-24T18:30:00.000Z", "NIFTY")}), .held = true});
    m_server.setReply(expiryPath("FINNIFTY"), {.body = list({expiry(3, "2024-01-23T18:30:00.000Z", "FINNIFTY")}), .held = true});
    m_config->updateSelectedSecrionType(QStringLiteral("NIFTY"));
    QCoro::Task<void> first = m_config->getExpiryList(QStringLiteral("NIFTY"));
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_config->updateSelectedSecrionType(QStringLiteral("FINNIFTY"));
    QCoro::Task<void> second = m_config->getExpiryList(QStringLiteral("FINNIFTY"));
    QTRY_COMPARE(m_server.heldCount(), 2);
    m_server.releaseHeld(1);
    runTask(std::move(second));
    m_server.releaseHeld(0); // the older answer arrives last
    runTask(std::move(first));
    QCOMPARE(m_config->expiryDatesInstrument(), "FINNIFTY");
    QCOMPARE(m_config->expiryRows().constFirst().id, 3);
    QVERIFY(!m_config->expiryFetches().busy());
}

void TestMasterDataHolders::failedFetchKeepsTheListAndSaysSo()
{
    m_server.setReply(lotPath("BANKNIFTY"), {.body = envelope(lotSize(1, "BANKNIFTY", "15", "900"))});
    runTask(m_config->getLotSizeData(QStringLiteral("BANKNIFTY")));
    m_server.setReply(lotPath("BANKNIFTY"), {.status = 500});
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_config->getLotSizeData(QStringLiteral("BANKNIFTY"))));
    QCOMPARE(m_config->lotSizeDetails()->Qty, "15");
    // The page tells, from the fetches: what failed, why, and what is still shown.
    QVERIFY(m_prompts.notices.isEmpty());
    const LoadState &fetches = m_config->lotSizeFetches();
    QVERIFY(fetches.isStale());
    QCOMPARE(fetches.failure()->query, u"the lot size of BANKNIFTY"_qs);
    QCOMPARE(fetches.failure()->reason.text, u"The back end answered HTTP 500 Internal Server Error"_qs);
}

void TestMasterDataHolders::expiryRowsFollowTheHolidays()
{
    m_server.setReply(expiryPath("BANKNIFTY"), {.body = list({expiry(1, "2024-01-25T18:30:00.000Z")})});
    runTask(m_config->getExpiryList(QStringLiteral("BANKNIFTY")));
    QCOMPARE(m_config->expiryRows().constFirst().mark, "");
    // The holidays arrive after the dates: the expiry on one is marked then.
    m_server.setReply(holidayPath(), {.body = list({holiday(4, "2024-01-25T18:30:00.000Z", "Republic Day")})});
    runTask(m_config->getHiolidayList());
    QCOMPARE(m_config->expiryRows().constFirst().mark, "Falls on a holiday: Republic Day");
    QCOMPARE(m_config->expiryRows().constFirst().title, "Fri 26-Jan-2024");
}

void TestMasterDataHolders::datePicker_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<std::optional<QDate>>("answer");
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::newRow("picked") << QDate(2025, 3, 15) << QString() << std::optional(QDate(2024, 1, 25))
                            << QDate(2025, 3, 15) << std::optional<QString>("2024-01-25");
    QTest::newRow("dismissed") << QDate(2025, 3, 15) << QString() << std::optional<QDate>() << QDate(2025, 3, 15)
                               << std::optional<QString>();
    QTest::newRow("today after the last day") << QDate(2050, 6, 1) << QString() << std::optional(QDate(2042, 1, 1))
                                              << QDate(2042, 1, 1) << std::optional<QString>("2042-01-01");
    // Opened again on a field, the picker starts at the field's day.
    QTest::newRow("the field's day") << QDate(2025, 3, 15) << QStringLiteral("2024-01-25") << std::optional<QDate>()
                                     << QDate(2024, 1, 25) << std::optional<QString>();
    QTest::newRow("an unreadable field") << QDate(2025, 3, 15) << QStringLiteral("25 Jan") << std::optional<QDate>()
                                         << QDate(2025, 3, 15) << std::optional<QString>();
}

void TestMasterDataHolders::datePicker()
{
    QFETCH(QDate, today);
    QFETCH(QString, shown);
    QFETCH(std::optional<QDate>, answer);
    QFETCH(QDate, initial);
    QFETCH(std::optional<QString>, text);
    Clock::setFixed(QDateTime(today, QTime(9, 0)));
    m_prompts.dateAnswers.enqueue(answer);
    QCOMPARE(runTask(m_config->showCustomDatePicker(shown)), text);
    const ScriptedPrompts::DatePick offered = m_prompts.datePicks.last();
    QCOMPARE(offered.initial, initial);
    QCOMPARE(offered.first, QDate(2000, 1, 1));
    QCOMPARE(offered.last, QDate(2042, 1, 1));
}

void TestMasterDataHolders::changesWithoutARecordSendNothing()
{
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_config->updateSelectedExpiryData(std::nullopt, "2024-01-25")));
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_config->deleteSelectedHoliday(std::nullopt)));
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_config->insertExpiryDate(std::nullopt, "2024-01-25")));
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_config->updateSelectedLotSizeData(1, std::nullopt, 900)));
    QVERIFY_THROWS_EXCEPTION(ApiException,
                             runTask(m_companies->updateSelectedCompanyData(7, "TCS", std::nullopt, "Tata")));
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_companies->deleteCompany(CompanyMasterModel{})));
    QCOMPARE(m_server.requests().size(), 0);
}

void TestMasterDataHolders::searchCompany_data()
{
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<QStringList>("symbols");
    QTest::newRow("tc finds TCS and ABTC") << QStringList{"tc"} << QStringList{"TCS", "ABTC"};
    QTest::newRow("infy is INFY") << QStringList{"infy"} << QStringList{"INFY"};
    QTest::newRow("INFY is INFY") << QStringList{"INFY"} << QStringList{"INFY"};
    QTest::newRow("names are not searched") << QStringList{"tata"} << QStringList{};
    QTest::newRow("no match, then a match from the full list") << QStringList{"zzz", "in"}
                                                               << QStringList{"INFY", "INDIGO"};
    QTest::newRow("the empty text is every company") << QStringList{"tc", ""}
                                                     << QStringList{"TCS", "INFY", "ABTC", "INDIGO", ""};
}

void TestMasterDataHolders::searchCompany()
{
    QFETCH(QStringList, searches);
    QFETCH(QStringList, symbols);
    Json noSymbol = company(5, "x", "NSE", "Nameless");
    noSymbol["symbol"] = nullptr;
    m_server.setReply(companyPath(), {.body = list({company(1, "TCS", "NSE", "Tata Consultancy"),
                                                    company(2, "INFY", "NSE", "Infosys"),
                                                    company(3, "ABTC", "BSE", "AB Textiles"),
                                                    company(4, "INDIGO", "NSE", "InterGlobe"), noSymbol})});
    runTask(m_companies->getCompanyList());
    for (const QString &text : searches)
        m_companies->searchCompany(text);
    QStringList shown;
    for (const CompanyMasterModel &found : m_companies->companyList())
        shown << found.symbol.value_or(QString());
    QCOMPARE(shown, symbols);
    QCOMPARE(m_companies->allCompanyList().size(), 5);
}

void TestMasterDataHolders::emptyCompanyAnswerIsStored()
{
    m_server.setReply(companyPath(), {.body = list({company(1, "TCS", "NSE", "Tata Consultancy")})});
    runTask(m_companies->getCompanyList());
    m_server.setReply(companyPath(), {.body = list({})});
    runTask(m_companies->getCompanyList());
    QVERIFY(m_companies->companyList().isEmpty());
    QVERIFY(m_companies->allCompanyList().isEmpty());
}

QTEST_GUILESS_MAIN(TestMasterDataHolders)
#include "tst_masterdataholders.moc"
