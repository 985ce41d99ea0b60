/*
 * Runs the DailyLogins holder against a local HTTPS server that plays prepared replies, with
 * scripted prompts in place of a user. init() builds a fresh holder before a test, so rows, chosen
 * login id and date range start untouched, while the server lives as long as the test object and
 * gets a new reply and an empty request log. The search tests set login id and range, run the
 * search task, then compare requests, rows, the changed signal and the fetch state. Row texts are
 * checked directly through DailyLoginText, with no request involved.
 */
#include "ApiFailure.h"
#include "LoginFixtures.h"
#include "ScriptedPrompts.h"
#include "providers/DailyLogins.h"
#include "services/text/DailyLoginText.h"

#include <QSignalSpy>
#include <QTest>

using namespace LoginFixtures;
using UserFixtures::serve;

// Test data columns carry their values by meta type, which addColumn and QFETCH need for this
// optional. The macro specialises a Qt template, so it stands at global scope, outside the
// namespace below.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QList<qint64> ids(const QList<DailyLoginModel> &logins)
{
    // A row without an Id appears as -1, so it breaks a comparison instead of dropping out of the
    // list.
    QList<qint64> out;
    for (const DailyLoginModel &login : logins)
        out << login.Id.value_or(-1);
    return out;
}

DailyLoginModel record(qint64 id)
{
    // Has nothing but an id: a marker for rows that were there before a search.
    DailyLoginModel login;
    login.Id = id;
    return login;
}

const QDateTime kFrom(QDate(2025, 3, 10), QTime(0, 0));
// 29 days after kFrom, which makes 30 days with both ends counted. The date picker test relies on
// this distance.
const QDateTime kTo(QDate(2025, 4, 8), QTime(0, 0));

} // namespace

// The daily login part of the dashboard holder against a real local HTTPS back end.
class TestDailyLogins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void rowTexts_data();
    void rowTexts();
    void nothingIsSentWithoutUserOrRange_data();
    void nothingIsSentWithoutUserOrRange();
    void searchSendsDaysAndKeepsTheOrderReceived();
    void failedSearchKeepsRowsAndSaysSo();
    void newestSearchWins();
    void datePickerGivesTheDayAsFieldText();

private:
    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<DailyLogins> m_logins;
};

void TestDailyLogins::initTestCase()
{
    m_server.trustInThisProcess();
}

void TestDailyLogins::init()
{
    serve(m_server, {});
    // No test that keeps old rows expects id 1: they seed 42, so a search that wrongly stored this
    // answer would show.
    m_server.setReply({.status = 200, .body = body({login(1, "2025-03-10 14:05:09", "1500")})});
    // Request counts in a test then refer to that test alone.
    m_server.clearRequests();
    // Assigned in place, so the address handed to the holder stays the same while queued answers
    // and recorded picks start empty.
    m_prompts = ScriptedPrompts();
    m_logins = std::make_unique<DailyLogins>(&m_prompts);
}

void TestDailyLogins::rowTexts_data()
{
    QTest::addColumn<std::optional<QString>>("loginDate");
    QTest::addColumn<std::optional<QString>>("margin");
    // In the order date, time, margin, as rowTexts() puts them together.
    QTest::addColumn<QStringList>("shown");

    const std::optional<QString> none;
    // The margin is compared as text: formatting it as a number could lose the last zero of
    // 1500.50.
    QTest::newRow("afternoon, margin as sent") << std::optional<QString>("2025-03-10 14:05:09")
                                               << std::optional<QString>("1500.50")
                                               << QStringList{"10-Mar-2025", "02:05:09 PM", "1500.50"};
    QTest::newRow("no margin gives 0.0") << std::optional<QString>("2025-03-10 14:05:09") << none
                                         << QStringList{"10-Mar-2025", "02:05:09 PM", "0.0"};
    // A UTC instant is shown as written: no shift to Indian time.
    QTest::newRow("UTC instant, no shift") << std::optional<QString>("2025-12-31T23:59:59.000Z")
                                           << std::optional<QString>("0")
                                           << QStringList{"31-Dec-2025", "11:59:59 PM", "0"};
    // On the 12-hour clock the hour 00 reads as 12 AM.
    QTest::newRow("just after midnight") << std::optional<QString>("2025-01-02T00:00:01") << none
                                         << QStringList{"02-Jan-2025", "12:00:01 AM", "0.0"};
    QTest::newRow("no date") << none << std::optional<QString>("900")
                             << QStringList{QStringLiteral("—"), QStringLiteral("—"), "900"};
    // The date column falls back to the raw text, but the time column has nothing to show and gets
    // the dash.
    QTest::newRow("not a date: shown as sent") << std::optional<QString>("yesterday") << none
                                               << QStringList{"yesterday", QStringLiteral("—"), "0.0"};
}

void TestDailyLogins::rowTexts()
{
    QFETCH(std::optional<QString>, loginDate);
    QFETCH(std::optional<QString>, margin);
    QFETCH(QStringList, shown);
    DailyLoginModel login;
    login.LoginDate = loginDate;
    login.Margin = margin;
    const DailyLoginText text = DailyLoginText::of(login);
    QCOMPARE(QStringList({text.date, text.time, text.margin}), shown);
}

void TestDailyLogins::nothingIsSentWithoutUserOrRange_data()
{
    QTest::addColumn<std::optional<QString>>("loginId");
    QTest::addColumn<bool>("withRange");
    QTest::newRow("no range yet") << std::optional<QString>("LOGIN7") << false;
    // The back end would be asked about a user called "null".
    QTest::newRow("no user chosen") << std::optional<QString>() << true;
    // Unlike the row before, the optional does hold a value here, so testing for its presence
    // would not stop the request; the empty text has to be caught too.
    QTest::newRow("a user without login id") << std::optional<QString>("") << true;
}

void TestDailyLogins::nothingIsSentWithoutUserOrRange()
{
    QFETCH(std::optional<QString>, loginId);
    QFETCH(bool, withRange);
    // Seeded so that the last check can tell "left alone" from "cleared".
    m_logins->updateDailyLoginData({record(42)});
    m_logins->updateSelectedLoginId(loginId);
    if (withRange)
        m_logins->updateDate(kFrom, kTo);
    // Created after the setup calls, so that signals from those do not count.
    QSignalSpy changed(m_logins.get(), &DailyLogins::changed);

    runTask(m_logins->getDailyLoginDetailsListnew());

    QCOMPARE(m_server.requests().size(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(ids(m_logins->dailyLoginList()), QList<qint64>{42});
}

void TestDailyLogins::searchSendsDaysAndKeepsTheOrderReceived()
{
    // The ids 3, 1, 2 are in neither rising nor falling order, so sorting either way would show.
    m_server.setReply({.status = 200, .body = body({login(3, nullptr, nullptr), login(1, nullptr, nullptr),
                                                    login(2, nullptr, nullptr)})});
    m_logins->updateSelectedLoginId(QStringLiteral("LOGIN7"));
    // Times of day are not sent; a To before From goes as it is.
    m_logins->updateDate(QDateTime(QDate(2025, 3, 10), QTime(23, 30)), QDateTime(QDate(2025, 3, 1), QTime(6, 0)));
    QSignalSpy changed(m_logins.get(), &DailyLogins::changed);

    runTask(m_logins->getDailyLoginDetailsListnew());

    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().method, "GET");
    // 23:30 on 10 March still goes out as 2025-03-10, and the earlier To as 2025-03-01, without
    // the two being swapped.
    QCOMPARE(m_server.requests().first().rawPath, historyPath("LOGIN7", "2025-03-10", "2025-03-01"));
    QCOMPARE(ids(m_logins->dailyLoginList()), QList<qint64>({3, 1, 2}));
    // One signal for the whole list, not one for each of the three rows.
    QCOMPARE(changed.count(), 1);
}

void TestDailyLogins::failedSearchKeepsRowsAndSaysSo()
{
    m_logins->updateDailyLoginData({record(42)});
    m_logins->updateSelectedLoginId(QStringLiteral("LOGIN7"));
    m_logins->updateDate(kFrom, kTo);
    QSignalSpy changed(m_logins.get(), &DailyLogins::changed);

    m_server.setReply({.status = 500, .body = "{}"});
    QCOMPARE(failureOf(m_logins->getDailyLoginDetailsListnew()), "Failed to Load API");
    // Status 200 with a row that cannot be decoded has to fail just as the 500 does, and must not
    // replace the rows with a partial list.
    m_server.setReply({.status = 200, .body = R"({"data":[{"Id":"not a number"}]})"});
    QCOMPARE(failureOf(m_logins->getDailyLoginDetailsListnew()), "Failed to Load API");

    QCOMPARE(changed.count(), 0);
    QCOMPARE(ids(m_logins->dailyLoginList()), QList<qint64>{42});
    QVERIFY(m_prompts.notices.isEmpty()); // the page tells, from the fetches
    QVERIFY(!m_logins->fetches().busy());
    QVERIFY(m_logins->fetches().isStale());
    // The reason is that of the second failure; the first one, from status 500, has been replaced.
    QCOMPARE(m_logins->fetches().failure()->reason.text, u"The answer was not readable"_qs);
}

void TestDailyLogins::newestSearchWins()
{
    m_logins->updateSelectedLoginId(QStringLiteral("LOGIN7"));
    m_logins->updateDate(kFrom, kTo);
    // A held reply stays at the server until it is released by index, which lets the test choose
    // the order of arrival.
    m_server.setReply({.status = 200, .body = body({login(1, nullptr, nullptr)}), .held = true});
    QCoro::Task<void> older = m_logins->getDailyLoginDetailsListnew();
    // Wait until the first request has reached the server before changing the reply; otherwise the
    // older search could be given the answer meant for the newer one.
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_server.setReply({.status = 200, .body = body({login(2, nullptr, nullptr)}), .held = true});
    QCoro::Task<void> newer = m_logins->getDailyLoginDetailsListnew();
    QTRY_COMPARE(m_server.heldCount(), 2);
    QVERIFY(m_logins->fetches().busy());

    m_server.releaseHeld(1); // the newer answer first
    runTask(std::move(newer));
    QCOMPARE(ids(m_logins->dailyLoginList()), QList<qint64>{2});
    // The older request is still open at this point, yet it no longer counts as busy, because a
    // newer search has taken its place.
    QVERIFY(!m_logins->fetches().busy());
    m_server.releaseHeld(0); // the older answer arrives late and is dropped
    // The overtaken search still has to run to its end, and without throwing, before the holder
    // goes away.
    runTask(std::move(older));
    QCOMPARE(ids(m_logins->dailyLoginList()), QList<qint64>{2});
}

void TestDailyLogins::datePickerGivesTheDayAsFieldText()
{
    // While From is unset, the To picker does not open.
    QCOMPARE(runTask(m_logins->showCustomDatePicker()), std::nullopt);
    QCOMPARE(m_prompts.datePicks.size(), 0);

    // Used up in this order: the From picker, a To picker that is closed, and a To picker with a
    // choice.
    m_prompts.dateAnswers.enqueue(QDate(2025, 3, 10));
    m_prompts.dateAnswers.enqueue(std::nullopt);
    m_prompts.dateAnswers.enqueue(QDate(2025, 3, 20));
    QCOMPARE(runTask(m_logins->showCustomDatePicker(true)), std::optional<QString>("10-03-2025"));
    // Choosing From also moves To: 10 March plus 29 days is 8 April.
    QCOMPARE(m_logins->toDate(), kTo);
    QCOMPARE(runTask(m_logins->showCustomDatePicker()), std::nullopt); // closed without a choice
    QCOMPARE(m_logins->toDate(), kTo);
    QCOMPARE(runTask(m_logins->showCustomDatePicker(false)), std::optional<QString>("20-03-2025"));
    QCOMPARE(m_logins->toDate(), QDateTime(QDate(2025, 3, 20), QTime(0, 0)));
    // Entry 0 is the From picker, so entry 1 is the To picker that was closed without a choice.
    QCOMPARE(m_prompts.datePicks.at(1).last, QDate(2025, 4, 8));
}

QTEST_GUILESS_MAIN(TestDailyLogins)
#include "tst_dailylogins.moc"
