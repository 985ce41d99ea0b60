/*
 * Drives UserDirectory and AutoTradeDraft through HTTPS requests to a server owned by the test
 * object, then checks the lists, the change signals, the load state and the requests that arrived.
 * init() gives each test the default users, empty request and notice records and a new directory,
 * while the server and the draft are shared by all tests. A test sets the server's reply first,
 * then runs the returned task through runTask, or through failureOf where an error is expected.
 */
#include "ApiFailure.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/AutoTradeDraft.h"
#include "providers/UserDirectory.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace UserFixtures;

namespace {

QStringList names(const QList<UserDetailsPtr> &users)
{
    QStringList out;
    for (const UserDetailsPtr &u : users)
        out << u->Name.value_or(QStringLiteral("<none>"));
    return out;
}

// The names are picked for the search rows: "ram" finds Ramesh and RAMAN only if case is ignored,
// "esh" finds Ramesh and Suresh, and "b" finds Bob alone. The third user has no name, to test a
// search over an absent one.
const QList<UserDetailsModel> kUsers{user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh")),
                                     user(3, std::nullopt), user(4, QStringLiteral("RAMAN")),
                                     user(5, QStringLiteral("Bob"))};

} // namespace

// The user directory and the auto-trade draft against a real local HTTPS back end.
class TestUserDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void fetchFillsBothListsWithSharedRecords();
    void failedFetchKeepsBothListsAndSaysSo();
    void newestFetchWinsWhateverTheOrderOfAnswers();
    void hungServerEndsInTheTimeout();
    void searchUser_data();
    void searchUser();
    void searchBeforeAnyFetchFiltersTheShownList();
    void getIsAutoModelCopiesTheRecord();
    void changes_data();
    void changes();
    void userMessageWithoutIdIsNotSent();

private:
    TestHttpsServer m_server;
    // Declared before m_provider, which is given its address, so that it is destroyed after it.
    ScriptedPrompts m_prompts;
    std::unique_ptr<UserDirectory> m_provider;
    // Not renewed by init(), so it keeps what an earlier test loaded; a test has to load it before
    // relying on its content.
    AutoTradeDraft m_draft;
};

void TestUserDirectory::initTestCase()
{
    m_server.trustInThisProcess();
}

// Runs before each test. Serving the users again replaces any failing or held reply that the
// previous test left for that path, and the new directory starts with empty lists and no earlier
// load failure.
void TestUserDirectory::init()
{
    serve(m_server, kUsers);
    m_server.clearRequests();
    m_prompts.notices.clear();
    m_provider = std::make_unique<UserDirectory>(&m_prompts);
}

void TestUserDirectory::fetchFillsBothListsWithSharedRecords()
{
    QSignalSpy changed(m_provider.get(), &UserDirectory::changed);
    // Read inside the slot, because checking after the fetch would not show whether the full list
    // was already filled when the signal went out.
    QStringList allWhenNotified; // what a listener finds in the full list at the signal
    connect(m_provider.get(), &UserDirectory::changed, this,
            [&] { allWhenNotified = names(m_provider->allUserDetailsList()); });
    runTask(m_provider->getUserDetailsListnew());

    QCOMPARE(changed.count(), 1);
    QCOMPARE(allWhenNotified, QStringList({"Ramesh", "Suresh", "<none>", "RAMAN", "Bob"}));
    QCOMPARE(names(m_provider->userDetailsList()), QStringList({"Ramesh", "Suresh", "<none>", "RAMAN", "Bob"}));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().method, "GET");
    QCOMPARE(m_server.requests().first().rawPath, usersPath());

    // A search result holds the same record objects: an in-place edit shows through both lists.
    m_provider->searchUser(QStringLiteral("bob"));
    // The search leaves only Bob, so the first shown record is the one at index 4 of the full
    // list. Were the records copied, the edit would not reach it.
    m_provider->userDetailsList().first()->NIFTY = QStringLiteral("77");
    QCOMPARE(*m_provider->allUserDetailsList().at(4)->NIFTY, "77");
}

void TestUserDirectory::failedFetchKeepsBothListsAndSaysSo()
{
    runTask(m_provider->getUserDetailsListnew());
    // Narrows the shown list to two of the five users, so the checks below can tell that a failed
    // load keeps the search result as well as the full list.
    m_provider->searchUser(QStringLiteral("esh"));
    QSignalSpy changed(m_provider.get(), &UserDirectory::changed);

    for (int status : {500, 404}) {
        m_server.setReply(usersPath(), {.status = status, .body = "{}"});
        QCOMPARE(failureOf(m_provider->getUserDetailsListnew()), "Failed to Load API");
    }
    // A success status is not enough: an answer whose data is null counts as a failed load too.
    m_server.setReply(usersPath(), {.status = 200, .body = R"({"data":null})"});
    QCOMPARE(failureOf(m_provider->getUserDetailsListnew()), "Failed to Load API");

    QCOMPARE(changed.count(), 0);
    QCOMPARE(names(m_provider->userDetailsList()), QStringList({"Ramesh", "Suresh"}));
    QCOMPARE(m_provider->allUserDetailsList().size(), 5);
    // The page tells, from the fetches: the list shown stays, with why the last load failed.
    QVERIFY(m_prompts.notices.isEmpty());
    QVERIFY(!m_provider->fetches().busy());
    QVERIFY(m_provider->fetches().isStale());
    // The reason belongs to the last of the three failures, the null data, and not to the 500 or
    // 404 before it.
    QCOMPARE(m_provider->fetches().failure()->reason.text, u"The answer was not readable"_qs);
}

void TestUserDirectory::newestFetchWinsWhateverTheOrderOfAnswers()
{
    QList<bool> busy;
    // Notes the busy flag only when it differs from the last entry, so two overlapping fetches
    // should leave a single true followed by a single false.
    connect(&m_provider->fetches(), &LoadState::changed, this, [&] {
        if (busy.isEmpty() || busy.last() != m_provider->fetches().busy())
            busy.append(m_provider->fetches().busy());
    });
    m_server.setReply(usersPath(), {.status = 200, .body = body({user(1, QStringLiteral("Old"))}), .held = true});
    auto older = m_provider->getUserDetailsListnew();
    // The older request must have reached the server before the reply is changed, or it could be
    // given the "New" body and the test would prove nothing.
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_server.setReply(usersPath(), {.status = 200, .body = body({user(2, QStringLiteral("New"))}), .held = true});
    auto newer = m_provider->getUserDetailsListnew();
    QTRY_COMPARE(m_server.heldCount(), 2);
    QVERIFY(m_provider->fetches().busy());

    // Held answers are numbered in order of arrival: 0 is the older request, 1 the newer.
    m_server.releaseHeld(1); // the newer answer arrives first...
    runTask(std::move(newer));
    QCOMPARE(names(m_provider->userDetailsList()), QStringList{"New"});
    // The older request is still unanswered here, yet the directory is no longer busy: only the
    // newest fetch counts.
    QVERIFY(!m_provider->fetches().busy());
    m_server.releaseHeld(0); // ...the older one later, and is dropped
    runTask(std::move(older));
    QCOMPARE(names(m_provider->userDetailsList()), QStringList{"New"});
    QCOMPARE(names(m_provider->allUserDetailsList()), QStringList{"New"});
    QCOMPARE(busy, (QList<bool>{true, false})); // on once, off once
}

void TestUserDirectory::hungServerEndsInTheTimeout()
{
    ApiConfig config = ApiConfig::current();
    // Short enough to keep the test quick. The setting is shared by the whole process, so the
    // default is put back at the end.
    config.requestTimeoutSeconds = 1;
    ApiConfig::setCurrent(config);
    m_server.setReply(usersPath(), {.status = 200, .body = body(kUsers), .held = true}); // never answered
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(failureOf(m_provider->getUserDetailsListnew()), "Failed to Load API");
    // A wide margin over the 1 s timeout, so that a slow machine does not fail the test while a
    // real hang still does.
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(!m_provider->fetches().busy());
    QCOMPARE(m_provider->fetches().failure()->reason.text, u"No answer from the back end within 1 s"_qs);
    config.requestTimeoutSeconds = ApiConfig::kDefaultRequestTimeoutSeconds;
    ApiConfig::setCurrent(config);
}

void TestUserDirectory::searchUser_data()
{
    QTest::addColumn<QStringList>("queries"); // searched one after another
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"Ramesh", "Suresh", "<none>", "RAMAN", "Bob"};
    QTest::newRow("lower case") << QStringList{"ram"} << QStringList{"Ramesh", "RAMAN"};
    QTest::newRow("upper case") << QStringList{"RAM"} << QStringList{"Ramesh", "RAMAN"};
    QTest::newRow("middle of the name") << QStringList{"esh"} << QStringList{"Ramesh", "Suresh"};
    // The empty query has to skip the name test altogether, or the user without a name would stay
    // hidden.
    QTest::newRow("empty query brings all back, the nameless too") << QStringList{"ram", ""} << all;
    QTest::newRow("no match") << QStringList{"zz"} << QStringList{};
    // If the second search worked on the first result, "b" would be sought in Ramesh and RAMAN and
    // find nothing.
    QTest::newRow("second search starts from all users") << QStringList{"ram", "b"} << QStringList{"Bob"};
    QTest::newRow("not trimmed") << QStringList{" bob"} << QStringList{};
}

void TestUserDirectory::searchUser()
{
    QFETCH(QStringList, queries);
    QFETCH(QStringList, shown);
    runTask(m_provider->getUserDetailsListnew());
    QSignalSpy changed(m_provider.get(), &UserDirectory::changed);
    for (const QString &query : queries)
        m_provider->searchUser(query);
    QCOMPARE(names(m_provider->userDetailsList()), shown);
    // Each search signals once, even when it finds no one.
    QCOMPARE(changed.count(), queries.size());
    QCOMPARE(m_provider->allUserDetailsList().size(), 5);
}

// updateTradeData fills only the shown list. With the full list empty, the search has to work on
// the shown users, or it would find nobody.
void TestUserDirectory::searchBeforeAnyFetchFiltersTheShownList()
{
    m_provider->updateTradeData({std::make_shared<UserDetailsModel>(user(1, QStringLiteral("Anil"))),
                                 std::make_shared<UserDetailsModel>(user(2, QStringLiteral("Sunil")))});
    m_provider->searchUser(QStringLiteral("su"));
    QCOMPARE(names(m_provider->userDetailsList()), QStringList{"Sunil"});
    QVERIFY(m_provider->allUserDetailsList().isEmpty());
}

// The draft keeps absent switches and percentages apart from zero and empty ones. user() sets no
// BANKNIFTY, so BNPercent stays absent, while a missing login id becomes an empty string.
void TestUserDirectory::getIsAutoModelCopiesTheRecord()
{
    UserDetailsModel u = user(9, QStringLiteral("Nina"));
    u.isAuto.reset();
    u.LoginId.reset();
    QSignalSpy changed(&m_draft, &AutoTradeDraft::changed);
    m_draft.getIsAutoModel(u);
    QCOMPARE(changed.count(), 1);
    const IsAutoModel &pending = m_draft.isAutoModel();
    QVERIFY(!pending.BNIsAuto.has_value()); // absent stays absent until sent
    QCOMPARE(pending.NIsAuto, 0);
    QCOMPARE(pending.EQIsAuto, 1);
    QCOMPARE(pending.NPercent, "25");
    QVERIFY(!pending.BNPercent.has_value());
    QCOMPARE(pending.loginId, QString());
}

// Each change says whether the back end stored it: 200 yes, another success
// status no; a failure raises, except for the auto-trade update, which never does.
void TestUserDirectory::changes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outcome");
    for (const char *change : {"auto-trade", "location", "user message", "common message"}) {
        // Decides only the 500 row: auto-trade must report "not stored" there, where the other
        // three must throw.
        const bool raises = QByteArray(change) != "auto-trade";
        QTest::addRow("%s 200", change) << change << 200 << "stored";
        QTest::addRow("%s 204", change) << change << 204 << "not stored";
        QTest::addRow("%s 500", change) << change << 500 << (raises ? "raised" : "not stored");
    }
}

void TestUserDirectory::changes()
{
    QFETCH(QString, change);
    QFETCH(int, status);
    QFETCH(QString, outcome);
    // Pairs each change with the path it must request. The paths spell out the arguments, such as
    // /7/1 for user 7 and value 1, so the comparison below also checks where each argument lands.
    // The calls are wrapped in lambdas so that only the change named by the row is sent.
    const QMap<QString, std::pair<QByteArray, std::function<QCoro::Task<bool>()>>> calls{
        {"auto-trade", {tokenPath("/auto_trade/"), [&] { return m_draft.submitIsAuto(m_draft.isAutoModel()); }}},
        {"location", {tokenPath("/location/", "/7/1"), [&] { return m_provider->updateIsLocal(7, 1); }}},
        {"user message", {tokenPath("/user_message/", "/7/Hi"), [&] { return m_provider->updateUserMsg(7, "Hi"); }}},
        {"common message", {tokenPath("/common_message/", "/Hi"), [&] { return m_provider->updateCommanMsg("Hi"); }}},
    };
    const auto &[path, call] = calls.value(change);
    m_server.setReply(path, {.status = status});
    // Loaded for every row, though only the auto-trade change reads it.
    m_draft.getIsAutoModel(user(1, QStringLiteral("Ramesh")));
    QString seen;
    try {
        seen = runTask(call()) ? "stored" : "not stored";
    } catch (const ApiException &error) {
        seen = "raised";
        QCOMPARE(error.what(), "Failed to load API");
    }
    QCOMPARE(seen, outcome);
    // Exactly one request, also after a 500: a failed change is not sent again.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().rawPath, path);
    QVERIFY(m_prompts.notices.isEmpty()); // the dialog's change flow tells the operator
}

// The missing id is caught before anything is sent, with a message of its own rather than the one
// for a failed request.
void TestUserDirectory::userMessageWithoutIdIsNotSent()
{
    QCOMPARE(failureOf(m_provider->updateUserMsg(std::nullopt, "Hi")), "The user has no id");
    QVERIFY(m_server.requests().isEmpty());
}

QTEST_GUILESS_MAIN(TestUserDirectory)
#include "tst_userdirectory.moc"
