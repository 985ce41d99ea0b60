#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "TestHttpsServer.h"
#include "providers/UserDirectory.h"
#include "services/net/ApiConfig.h"
#include "widgets/controls/UserPicker.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// {"data":[...]} with `count` users "User <i>" / "L<i>"; the user at
// `withoutLoginId` (if any) has no LoginId.
QByteArray usersBody(int count, int withoutLoginId = -1)
{
    QByteArray body = "{\"data\":[";
    body.reserve(count * 64);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            body += ',';
        const QByteArray n = QByteArray::number(i);
        body += "{\"userId\":" + n + ",\"Name\":\"User " + n + "\"";
        if (i != withoutLoginId)
            body += ",\"LoginId\":\"L" + n + "\"";
        body += ",\"margin\":\"0\"}";
    }
    return body + "]}";
}

// An item as the drop-down shows it: the name and the login id each isolated,
// so neither can reorder the other; an empty one stays empty.
QString shown(const QString &name, const QString &loginId)
{
    const auto isolated = [](const QString &text) { return text.isEmpty() ? text : u'\u2068' + text + u'\u2069'; };
    return isolated(name) + u" ("_qs + isolated(loginId) + u')';
}

} // namespace

// The user drop-down: its items and values, the typed search, a directory of 100,000 users.
class TestUserPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void choosingGivesTheLoginId();
    void typedTextThatChoseNobodyGivesWay();
    void shownChoiceSurvivesAReload();
    void typeToSearchAmong100000Users();
    void directionControlsShowAsText();

private:
    void load(const QByteArray &body);

    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<UserDirectory> m_directory;
    std::unique_ptr<UserPicker> m_picker;
};

void TestUserPicker::initTestCase()
{
    m_server.trustInThisProcess();
    ApiConfig::setCurrent({m_server.baseUrl(), QStringLiteral("tok"), QStringLiteral("cookie"), m_server.baseUrl()});
}

void TestUserPicker::init()
{
    m_directory = std::make_unique<UserDirectory>(&m_prompts);
    m_picker = std::make_unique<UserPicker>(*m_directory);
    m_picker->resize(300, 55);
    m_picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_picker.get()));
}

void TestUserPicker::cleanup()
{
    m_picker.reset();
    m_directory.reset();
}

void TestUserPicker::load(const QByteArray &body)
{
    m_server.setReply({.status = 200, .body = body});
    runTask(m_directory->getUserDetailsListnew());
}

void TestUserPicker::choosingGivesTheLoginId()
{
    load(usersBody(3, 2));
    QSignalSpy chosen(m_picker.get(), &UserPicker::loginIdChosen);
    // Popup rows hold two lines: the name, then the login id.
    const QStyleOptionViewItem option;
    QVERIFY(m_picker->itemDelegate()->sizeHint(option, m_picker->model()->index(0, 0)).height()
            >= 2 * option.fontMetrics.height());

    for (int row : {2, 1}) {
        m_picker->showPopup();
        QAbstractItemView *list = m_picker->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(m_picker->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
    }
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(0).at(0).toString(), "L3");
    QCOMPARE(chosen.at(1).at(0).toString(), ""); // a user without LoginId
    QCOMPARE(m_picker->currentText(), shown("User 2", ""));
}

void TestUserPicker::typedTextThatChoseNobodyGivesWay()
{
    load(usersBody(3));
    m_picker->showLoginId(QStringLiteral("L2"));
    QSignalSpy chosen(m_picker.get(), &UserPicker::loginIdChosen);
    m_picker->lineEdit()->setFocus();
    m_picker->lineEdit()->selectAll();
    QTest::keyClicks(m_picker->lineEdit(), QStringLiteral("zzz"));
    QTest::keyClick(m_picker->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(m_picker->lineEdit()->text(), shown("User 2", "L2"));
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(m_picker->shownLoginId(), std::optional<QString>("L2"));
}

void TestUserPicker::shownChoiceSurvivesAReload()
{
    load(usersBody(3));
    m_picker->showLoginId(QStringLiteral("L3"));
    load(usersBody(5)); // USER REPORT refreshed meanwhile
    QCOMPARE(m_picker->count(), 5);
    QCOMPARE(m_picker->shownLoginId(), std::optional<QString>("L3"));
    QCOMPARE(m_picker->currentText(), shown("User 3", "L3"));
    m_picker->showLoginId(QStringLiteral("nobody has this"));
    QCOMPARE(m_picker->shownLoginId(), std::nullopt);
    QCOMPARE(m_picker->currentText(), QString());
}

void TestUserPicker::typeToSearchAmong100000Users()
{
    load(usersBody(100000));
    QCOMPARE(m_picker->count(), 100000);
    QSignalSpy chosen(m_picker.get(), &UserPicker::loginIdChosen);

    m_picker->showPopup();
    QTRY_VERIFY(m_picker->view()->isVisible());
    m_picker->hidePopup();

    m_picker->lineEdit()->setFocus();
    QTest::keyClicks(m_picker->lineEdit(), QStringLiteral("ser 9999")); // any part of the name, any case
    QAbstractItemView *results = m_picker->search()->popup();
    QTRY_VERIFY(results->isVisible());
    // "User 9999" and "User 99990" .. "User 99999".
    QCOMPARE(m_picker->search()->completionCount(), 11);
    QTest::keyClick(results, Qt::Key_Down);
    QTest::keyClick(results, Qt::Key_Return);
    QTRY_COMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), "L9999");
    QCOMPARE(m_picker->currentIndex(), 9998);
}

// A right-to-left override in a name or login id reads as written and does
// not turn the item around; the item's value is the login id as it came.
void TestUserPicker::directionControlsShowAsText()
{
    load(R"({"data":[{"userId":1,"Name":"\u202Eevil","LoginId":"\u202Egnp.exe","margin":"0"}]})");
    QCOMPARE(m_picker->itemText(0), shown("evil", "gnp.exe"));
    QCOMPARE(m_picker->itemData(0, UserPicker::LoginIdRole).toString(), u"\u202Egnp.exe"_qs);
    m_picker->lineEdit()->setFocus();
    QTest::keyClicks(m_picker->lineEdit(), QStringLiteral("gnp.exe"));
    QTRY_VERIFY(m_picker->search()->popup()->isVisible());
    QCOMPARE(m_picker->search()->completionCount(), 1);
}

QTEST_MAIN(TestUserPicker)
#include "tst_userpicker.moc"
