#include "ApiFailure.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/DashboardProvider.h"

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

const QList<UserDetailsModel> kUsers{user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh")),
                                     user(3, std::nullopt), user(4, QStringLiteral("RAMAN")),
                                     user(5, QStringLiteral("Bob"))};

} // namespace

// The user directory of DashboardProvider against a real local HTTPS back end.
class TestUserDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void fetchFillsBothListsWithSharedRecords();
    void failedFetchKeepsBothLists();
    void searchUser_data();
    void searchUser();
    void searchBeforeAnyFetchFiltersTheShownList();
    void getIsAutoModelCopiesTheRecord();
    void submitIsAuto_data();
    void submitIsAuto();
    void updateIsLocal_data();
    void updateIsLocal();

private:
    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<DashboardProvider> m_provider;
};

void TestUserDirectory::initTestCase()
{
    m_server.trustInThisProcess();
}

void TestUserDirectory::init()
{
    serve(m_server, kUsers);
    m_server.clearRequests();
    m_prompts.notices.clear();
    m_provider = std::make_unique<DashboardProvider>(&m_prompts);
}

void TestUserDirectory::fetchFillsBothListsWithSharedRecords()
{
    QSignalSpy changed(m_provider.get(), &DashboardProvider::changed);
    QStringList allWhenNotified; // what a listener finds in the full list at the signal
    connect(m_provider.get(), &DashboardProvider::changed, this,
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
    m_provider->userDetailsList().first()->NIFTY = QStringLiteral("77");
    QCOMPARE(*m_provider->allUserDetailsList().at(4)->NIFTY, "77");
}

void TestUserDirectory::failedFetchKeepsBothLists()
{
    runTask(m_provider->getUserDetailsListnew());
    m_provider->searchUser(QStringLiteral("esh"));
    QSignalSpy changed(m_provider.get(), &DashboardProvider::changed);

    for (int status : {500, 404}) {
        m_server.setReply(usersPath(), {.status = status, .body = "{}"});
        QCOMPARE(failureOf(m_provider->getUserDetailsListnew()), "Failed to Load API");
    }
    m_server.setReply(usersPath(), {.status = 200, .body = R"({"data":null})"});
    QCOMPARE(failureOf(m_provider->getUserDetailsListnew()), "Failed to Load API");

    QCOMPARE(changed.count(), 0);
    QCOMPARE(names(m_provider->userDetailsList()), QStringList({"Ramesh", "Suresh"}));
    QCOMPARE(m_provider->allUserDetailsList().size(), 5);
    QVERIFY(m_prompts.notices.isEmpty());
}

void TestUserDirectory::searchUser_data()
{
    QTest::addColumn<QStringList>("queries"); // searched one after another
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"Ramesh", "Suresh", "<none>", "RAMAN", "Bob"};
    QTest::newRow("lower case") << QStringList{"ram"} << QStringList{"Ramesh", "RAMAN"};
    QTest::newRow("upper case") << QStringList{"RAM"} << QStringList{"Ramesh", "RAMAN"};
    QTest::newRow("middle of the name") << QStringList{"esh"} << QStringList{"Ramesh", "Suresh"};
    QTest::newRow("empty query brings all back, the nameless too") << QStringList{"ram", ""} << all;
    QTest::newRow("no match") << QStringList{"zz"} << QStringList{};
    QTest::newRow("second search starts from all users") << QStringList{"ram", "b"} << QStringList{"Bob"};
    QTest::newRow("not trimmed") << QStringList{" bob"} << QStringList{};
}

void TestUserDirectory::searchUser()
{
    QFETCH(QStringList, queries);
    QFETCH(QStringList, shown);
    runTask(m_provider->getUserDetailsListnew());
    QSignalSpy changed(m_provider.get(), &DashboardProvider::changed);
    for (const QString &query : queries)
        m_provider->searchUser(query);
    QCOMPARE(names(m_provider->userDetailsList()), shown);
    QCOMPARE(changed.count(), queries.size());
    QCOMPARE(m_provider->allUserDetailsList().size(), 5);
}

void TestUserDirectory::searchBeforeAnyFetchFiltersTheShownList()
{
    m_provider->updateTradeData({std::make_shared<UserDetailsModel>(user(1, QStringLiteral("Anil"))),
                                 std::make_shared<UserDetailsModel>(user(2, QStringLiteral("Sunil")))});
    m_provider->searchUser(QStringLiteral("su"));
    QCOMPARE(names(m_provider->userDetailsList()), QStringList{"Sunil"});
    QVERIFY(m_provider->allUserDetailsList().isEmpty());
}

void TestUserDirectory::getIsAutoModelCopiesTheRecord()
{
    UserDetailsModel u = user(9, QStringLiteral("Nina"));
    u.isAuto.reset();
    u.LoginId.reset();
    QSignalSpy changed(m_provider.get(), &DashboardProvider::changed);
    m_provider->getIsAutoModel(u);
    QCOMPARE(changed.count(), 1);
    const IsAutoModel &pending = m_provider->isAutoModel();
    QVERIFY(!pending.BNIsAuto.has_value()); // absent stays absent until sent
    QCOMPARE(pending.NIsAuto, 0);
    QCOMPARE(pending.EQIsAuto, 1);
    QCOMPARE(pending.NPercent, "25");
    QVERIFY(!pending.BNPercent.has_value());
    QCOMPARE(pending.loginId, QString());
}

void TestUserDirectory::submitIsAuto_data()
{
    addNotifiedOnlyOn200Rows();
}

void TestUserDirectory::submitIsAuto()
{
    QFETCH(int, status);
    QFETCH(bool, notified);
    m_server.setReply(tokenPath("/auto_trade/"), {.status = status});
    m_provider->getIsAutoModel(user(1, QStringLiteral("Ramesh")));
    runTask(m_provider->submitIsAuto(m_provider->isAutoModel()));

    QCOMPARE(countRequests(m_server, "POST", "/auto_trade/"), 1);
    QCOMPARE(m_prompts.notices.size(), notified ? 1 : 0);
    if (notified) {
        QCOMPARE(m_prompts.notices.first().text, "update successfully!");
        QCOMPARE(m_prompts.notices.first().colour, QColor(0xFF4CAF50u));
    }
}

void TestUserDirectory::updateIsLocal_data()
{
    addNotifiedOnlyOn200Rows();
}

void TestUserDirectory::updateIsLocal()
{
    QFETCH(int, status);
    QFETCH(bool, notified);
    m_server.setReply(tokenPath("/location/", "/7/1"), {.status = status});
    runTask(m_provider->updateIsLocal(7, 1));

    QCOMPARE(countRequests(m_server, "PUT", tokenPath("/location/", "/7/1")), 1);
    QCOMPARE(m_prompts.notices.size(), notified ? 1 : 0);
    if (notified) {
        QCOMPARE(m_prompts.notices.first().text, "Updated Succesfully");
        QVERIFY(!m_prompts.notices.first().colour.has_value()); // the default notice colour
    }
}

QTEST_GUILESS_MAIN(TestUserDirectory)
#include "tst_userdirectory.moc"
