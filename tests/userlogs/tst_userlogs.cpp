/*
 * Checks the log holder without any page: how a chosen user, day and segment become a file name
 * and a request, how the answer is decoded, and where a download is written. Before each test a
 * fresh directory fetches three users from the local server and a fresh holder is put on top of
 * it; afterwards the Downloads folder is removed. Most tests then run a fetch to its end and
 * compare the holder's state, the requests the server saw and the notices the prompts collected.
 */
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/UserDirectory.h"
#include "providers/UserLogs.h"
#include "services/async/Clock.h"
#include "services/text/LogText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace UserFixtures;

namespace {

// The clock is fixed to this moment, so its date is the "today" that the date picker tests expect.
const QDateTime kNow(QDate(2025, 1, 12), QTime(10, 0));

// The login comes from the id, as in LOGIN17 for 17. First name and broker are set apart because
// they go into the file name and the server path.
UserDetailsModel logUser(qint64 id, const QString &firstName, const QString &broker)
{
    UserDetailsModel u = user(id, firstName + QStringLiteral(" Kumar"));
    u.FirstName = firstName;
    u.Broker = broker;
    return u;
}

// The form in which the log server sends a file: Base64 between double quotes, so that abc becomes
// "YWJj" with the quotes included.
QByteArray quoted(const QByteArray &text)
{
    return '"' + text.toBase64() + '"';
}

// A file that cannot be opened gives "<missing>" and not an empty array, so that a failed
// comparison tells a missing file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The user log file holder against a real local HTTPS log server, writing
// into a temporary HOME's Downloads folder.
class TestUserLogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void decode_data();
    void decode();
    void chosenUserGivesPrefixAndBroker();
    void getAsksForTheFileAndDecodesIt();
    void getWithoutDateOrUserAsksNothing();
    void missingFileShowsNothing();
    void failedFetchKeepsTheShownLogAndSaysSo();
    void newestGetWins();
    void downloadWritesIntoTheSegmentFolder();
    void downloadFollowsTheSegmentButKeepsTheName();
    void unusableUserSaysSoAndAsksNothing_data();
    void unusableUserSaysSoAndAsksNothing();
    void hostileFirstNameStaysInTheFolder_data();
    void hostileFirstNameStaysInTheFolder();
    void failedDownloadSaysSoAndLeavesNoPartialFile();
    void datePickerEndsToday();

private:
    // With an empty file name this gives the segment's folder itself, which some tests use to list
    // it or to check that it does not exist.
    QString logPath(const QString &segment, const QString &file) const
    {
        return m_home.filePath(QStringLiteral("Downloads/ORVIX/User Logs/%1/%2").arg(segment, file));
    }
    void fetchRaviLog(const QByteArray &answer);

    QTemporaryDir m_home;
    TestHttpsServer m_server;
    // Declared before the directory and the holder, which keep a pointer to it and so must be
    // destroyed first.
    ScriptedPrompts m_prompts;
    std::unique_ptr<UserDirectory> m_directory;
    // Holds a reference to *m_directory, so it has to go before the directory does: the member
    // order sees to that at the end, and cleanup() between tests.
    std::unique_ptr<UserLogs> m_logs;
};

void TestUserLogs::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    Clock::setFixed(kNow);
    m_server.trustInThisProcess();
}

// Runs before each test, so that no chosen user, day, segment or notice carries over from the one
// before.
void TestUserLogs::init()
{
    serve(m_server, {logUser(17, QStringLiteral("Ravi"), QStringLiteral("Zerodha")),
                     logUser(18, QStringLiteral("Asha"), QStringLiteral("Upstox")),
                     logUser(19, QStringLiteral("../../evil"), QStringLiteral("Zerodha"))});
    m_server.setReply({.status = 200, .contentType = "application/json", .body = quoted("line one\nline two\n")});
    m_server.clearRequests();
    // Assigning a new value empties the notices and queued answers but keeps the object's address,
    // which is handed out again below.
    m_prompts = ScriptedPrompts();
    // Destroys the previous directory. This is fine only because cleanup() has already reset the
    // holder that referred to it.
    m_directory = std::make_unique<UserDirectory>(&m_prompts);
    runTask(m_directory->getUserDetailsListnew());
    m_logs = std::make_unique<UserLogs>(*m_directory, &m_prompts);
    // Forgets the request for the user list, so that the tests count log requests alone.
    m_server.clearRequests();
}

void TestUserLogs::cleanup()
{
    m_logs.reset();
    // Several tests check that a file or folder does not exist, which would fail on what an
    // earlier test left behind.
    QDir(m_home.filePath(QStringLiteral("Downloads"))).removeRecursively();
}

// Fetches a log for user 17 and 10 January 2025 and returns when the fetch is done. The segment is
// left alone, so a test that needs another one sets it beforehand.
void TestUserLogs::fetchRaviLog(const QByteArray &answer)
{
    m_server.setReply({.status = 200, .body = answer});
    m_logs->updateSelectedLoguser(QStringLiteral("LOGIN17"));
    m_logs->updateselectedDate(QDate(2025, 1, 10));
    runTask(m_logs->get());
}

// Each row gives an answer as sent, the text it must become, and whether that text may be
// downloaded. What cannot be decoded becomes "No Data Found", which is not downloadable.
void TestUserLogs::decode_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("logText");
    QTest::addColumn<bool>("downloadable");
    QTest::newRow("quoted Base64 of abc") << QByteArray("\"YWJj\"") << u"abc"_qs << true;
    QTest::newRow("unquoted Base64") << QByteArray("YWJj") << u"abc"_qs << true;
    QTest::newRow("quotes anywhere are dropped") << QByteArray("\"YW\"Jj\"") << u"abc"_qs << true;
    QTest::newRow("UTF-8 text") << quoted("Kauf 12 \xE2\x82\xB9 \xC3\xA4\n") << u"Kauf 12 \u20B9 \u00E4\n"_qs << true;
    QTest::newRow("not Base64") << QByteArray("No Data Found") << u"No Data Found"_qs << false;
    // The bytes FF and FE never occur in UTF-8, so the Base64 is fine but the text is not.
    QTest::newRow("Base64 of invalid UTF-8") << quoted("ab\xFF\xFE") << u"No Data Found"_qs << false;
    // E2 82 are the first two of the three bytes of the rupee sign.
    QTest::newRow("UTF-8 cut in the middle") << quoted("price \xE2\x82") << u"No Data Found"_qs << false;
    // This one decodes and is shown in full, yet the words inside it are enough to rule out the
    // download, because the decision looks at the text alone.
    QTest::newRow("a log mentioning the words") << quoted("09:15 No Data Found for NIFTY")
                                                << u"09:15 No Data Found for NIFTY"_qs << false;
    QTest::newRow("padded to two bytes") << QByteArray("YWI=") << u"ab"_qs << true;
    QTest::newRow("padded to one byte") << QByteArray("\"YQ==\"") << u"a"_qs << true;
    // Not Base64, though a lenient decoder reads something out of each.
    QTest::newRow("cut short") << QByteArray("\"SGVsbG8gd29yb\"") << u"No Data Found"_qs << false;
    // Three characters, where Base64 needs groups of four; with its "=" the same text is the valid
    // row above.
    QTest::newRow("padding left out") << QByteArray("YWI") << u"No Data Found"_qs << false;
    QTest::newRow("padding cut short") << QByteArray("YQ=") << u"No Data Found"_qs << false;
    // Eight characters, so the length is right; the "=" signs in the middle are what makes it
    // invalid.
    QTest::newRow("padding before the end") << QByteArray("YQ==YWJj") << u"No Data Found"_qs << false;
    QTest::newRow("outside the alphabet") << QByteArray("YWJj!") << u"No Data Found"_qs << false;
    // Four characters make a whole group, so a check of the length alone would let this pass. The
    // same goes for the blank in "Y Jj" below.
    QTest::newRow("outside the alphabet, whole groups") << QByteArray("YWJ!") << u"No Data Found"_qs << false;
    QTest::newRow("a blank inside") << QByteArray("YW Jj") << u"No Data Found"_qs << false;
    QTest::newRow("a blank inside, whole groups") << QByteArray("Y Jj") << u"No Data Found"_qs << false;
    // "-" and "_" belong to the URL-safe variant, which is not accepted in place of "+" and "/".
    QTest::newRow("URL-safe alphabet") << QByteArray("YW-_") << u"No Data Found"_qs << false;
    // Nothing at all stays an empty text and does not become "No Data Found"; the same holds once
    // the quotes are dropped from the next row.
    QTest::newRow("empty answer") << QByteArray() << QString() << false;
    QTest::newRow("only quotes") << QByteArray("\"\"") << QString() << false;
}

void TestUserLogs::decode()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, logText);
    QFETCH(bool, downloadable);
    const QString decoded = LogText::decode(answer);
    QCOMPARE(decoded, logText);
    QCOMPARE(LogText::isDownloadable(decoded), downloadable);
}

void TestUserLogs::chosenUserGivesPrefixAndBroker()
{
    m_logs->updateSelectedLoguser(QStringLiteral("LOGIN18"));
    QCOMPARE(m_logs->selectedLogUser(), u"LOGIN18"_qs);
    QCOMPARE(m_logs->logUserPrefix(), u"18_Asha"_qs);
    QCOMPARE(m_logs->logUserBroker(), u"Upstox"_qs);

    m_logs->updateSelectedLoguser(QString()); // an item without LoginId
    QCOMPARE(m_logs->selectedLogUser(), QString());
    // The prefix and the broker are unset, not merely empty, when no user is chosen.
    QVERIFY(!m_logs->logUserPrefix());
    QVERIFY(!m_logs->logUserBroker());
}

void TestUserLogs::getAsksForTheFileAndDecodesIt()
{
    m_logs->updateSelectedSecrionType(QStringLiteral("STOCK"));
    fetchRaviLog(quoted("09:15:01 INFO started\n"));

    QCOMPARE(m_logs->fileName(), u"17_Ravi_2025-01-10"_qs);
    QCOMPARE(m_server.requests().size(), 1);
    // The raw path is percent-encoded because of the backslashes and the colon, so it is decoded
    // before the comparison.
    const QByteArray path = QByteArray::fromPercentEncoding(m_server.requests().first().rawPath);
    // The segment and the user's broker are folders in the path, and the file name is the fixed
    // name with ".txt" added.
    QCOMPARE(path, QByteArray("/api/Image/GetImage?imgPath=C:\\ORVIX\\Velmora\\STOCK\\Zerodha\\Logs\\"
                              "17_Ravi_2025-01-10.txt"));
    QVERIFY(m_logs->hasLogResponse());
    QCOMPARE(m_logs->logText(), u"09:15:01 INFO started\n"_qs);
    QVERIFY(m_logs->canDownload());
}

void TestUserLogs::getWithoutDateOrUserAsksNothing()
{
    m_logs->updateSelectedLoguser(QStringLiteral("LOGIN17"));
    runTask(m_logs->get()); // no date
    // Without a day get() stops before it fixes a file name.
    QVERIFY(!m_logs->fileName());

    m_logs->updateSelectedLoguser(QStringLiteral("NOBODY"));
    m_logs->updateselectedDate(QDate(2025, 1, 10));
    runTask(m_logs->get()); // no such user: the name is fixed, nothing is asked
    // An unknown login has no prefix, and "null" takes its place in the name.
    QCOMPARE(m_logs->fileName(), u"null_2025-01-10"_qs);
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(!m_logs->hasLogResponse());
    QCOMPARE(m_logs->logText(), QString());
}

// A 404 means that there is no log for that day: the earlier log is emptied and no notice is
// given, unlike a server error, which keeps the shown log.
void TestUserLogs::missingFileShowsNothing()
{
    fetchRaviLog(quoted("earlier log"));
    m_server.setReply({.status = 404, .contentType = "text/plain", .body = "No Data Found"});
    runTask(m_logs->get());
    QCOMPARE(m_logs->logText(), QString());
    QVERIFY(!m_logs->canDownload());
    QVERIFY(m_prompts.notices.isEmpty());
}

void TestUserLogs::failedFetchKeepsTheShownLogAndSaysSo()
{
    fetchRaviLog(quoted("earlier log"));
    m_server.setReply({.status = 500, .contentType = "text/plain", .body = "boom"});
    runTask(m_logs->get());
    QCOMPARE(m_logs->logText(), u"earlier log"_qs);
    QVERIFY(m_prompts.notices.isEmpty()); // the page tells, from the fetches
    QVERIFY(!m_logs->fetches().busy());
    // The failed fetch is described by login, day and segment, with the day written day first.
    // BANKNIFTY is the segment of a new holder, as none was set here.
    QCOMPARE(m_logs->fetches().query(), u"the log of LOGIN17 for 10-01-2025 (BANKNIFTY)"_qs);
    QCOMPARE(m_logs->fetches().failure()->reason.text, u"The log server answered HTTP 500 Internal Server Error"_qs);
}

// Two fetches overlap and are answered in reverse order. Only the later request may set the log,
// whichever answer comes last.
void TestUserLogs::newestGetWins()
{
    m_logs->updateSelectedLoguser(QStringLiteral("LOGIN17"));
    m_logs->updateselectedDate(QDate(2025, 1, 9));
    m_server.setReply({.status = 200, .body = quoted("old day"), .held = true});
    QCoro::Task<void> first = m_logs->get();
    // Waiting until the server holds the first request makes sure that it has index 0 and the
    // second one index 1.
    QTRY_COMPARE(m_server.heldCount(), 1);

    m_logs->updateselectedDate(QDate(2025, 1, 10));
    m_server.setReply({.status = 200, .body = quoted("new day"), .held = true});
    QCoro::Task<void> second = m_logs->get();
    QTRY_COMPARE(m_server.heldCount(), 2);
    QVERIFY(m_logs->fetches().busy());

    m_server.releaseHeld(1); // the newer answer first
    // A QCoro task can be moved but not copied, so it is handed over with std::move.
    runTask(std::move(second));
    QCOMPARE(m_logs->logText(), u"new day"_qs);
    // The answer for 9 January now arrives last and has to be dropped; the first task must still
    // finish, or the holder would stay busy.
    m_server.releaseHeld(0);
    runTask(std::move(first));
    QCOMPARE(m_logs->logText(), u"new day"_qs);
    QCOMPARE(m_logs->fileName(), u"17_Ravi_2025-01-10"_qs);
    QVERIFY(!m_logs->fetches().busy());
}

void TestUserLogs::downloadWritesIntoTheSegmentFolder()
{
    m_logs->updateSelectedSecrionType(QStringLiteral("STOCK"));
    // Contains a character of several bytes, so the comparison below also shows that the text goes
    // back to the same UTF-8.
    const QByteArray log = "09:15:01 INFO started \xE2\x82\xB9\n09:15:02 ERROR rejected\n";
    fetchRaviLog(quoted(log));
    runTask(m_logs->download());

    QCOMPARE(readFile(logPath(QStringLiteral("STOCK"), QStringLiteral("17_Ravi_2025-01-10.txt"))), log);
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, u"Download successfully!"_qs);
    QCOMPARE(m_prompts.notices.first().severity, Severity::Success);
}

// The file name is fixed by get(), while the folder is taken from the segment at the moment of
// writing. Choosing another user and day in between must not relabel a log that was already
// fetched.
void TestUserLogs::downloadFollowsTheSegmentButKeepsTheName()
{
    m_logs->updateSelectedSecrionType(QStringLiteral("STOCK"));
    fetchRaviLog(quoted("the log"));
    m_logs->updateSelectedLoguser(QStringLiteral("LOGIN18")); // changes no fixed name
    m_logs->updateselectedDate(QDate(2025, 1, 11));
    m_logs->updateSelectedSecrionType(QStringLiteral("EQUITY"));
    QVERIFY(runTask(m_logs->writeJsonToFile(m_logs->logText())));

    QCOMPARE(readFile(logPath(QStringLiteral("EQUITY"), QStringLiteral("17_Ravi_2025-01-10.txt"))), "the log");
    // The folder of the segment used for the fetch is not even created.
    QVERIFY(!QDir(logPath(QStringLiteral("STOCK"), QString())).exists());
}

void TestUserLogs::unusableUserSaysSoAndAsksNothing_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("broker");
    QTest::addColumn<QString>("notice");
    // The value shown stands between the isolates U+2068 and U+2069, so that text direction marks
    // in it cannot reorder the rest of the notice.
    const QString brokerNotice = u"This user's broker name cannot be used in a log path: '\u2068%1\u2069'"_qs;
    const QString nameNotice = u"This user's first name cannot be used in a log path: '\u2068%1\u2069'"_qs;
    QTest::newRow("broker with a slash") << u"Ravi"_qs << u"A/B"_qs << brokerNotice.arg(u"A/B"_qs);
    QTest::newRow("broker with a backslash") << u"Ravi"_qs << u"A\\B"_qs << brokerNotice.arg(u"A\\B"_qs);
    QTest::newRow("broker is the folder above") << u"Ravi"_qs << u".."_qs << brokerNotice.arg(u".."_qs);
    // The bell character is shown as U+FFFD in the notice, so the expected text differs from the
    // broker itself.
    QTest::newRow("broker with a control character")
        << u"Ravi"_qs << u"Zer\u0007odha"_qs << brokerNotice.arg(u"Zer\uFFFDodha"_qs);
    QTest::newRow("first name with slashes") << u"../x"_qs << u"Zerodha"_qs << nameNotice.arg(u"../x"_qs);
    QTest::newRow("first name with a backslash") << u"a\\b"_qs << u"Zerodha"_qs << nameNotice.arg(u"a\\b"_qs);
    QTest::newRow("first name with a line break") << u"Ra\nvi"_qs << u"Zerodha"_qs << nameNotice.arg(u"Ra\uFFFDvi"_qs);
}

// A user whose broker or first name cannot be part of a path on the log
// server is named in a red notice; nothing is asked and the shown log stays.
void TestUserLogs::unusableUserSaysSoAndAsksNothing()
{
    QFETCH(QString, firstName);
    QFETCH(QString, broker);
    QFETCH(QString, notice);
    // Gives the holder a log to keep. Its request is cleared again below, so the empty request
    // list speaks for the refused get() alone.
    fetchRaviLog(quoted("earlier log"));
    serve(m_server, {logUser(19, firstName, broker)});
    // The holder reads users from the directory, so the new user can be chosen only after this
    // second fetch.
    runTask(m_directory->getUserDetailsListnew());
    m_server.clearRequests();
    m_logs->updateSelectedLoguser(QStringLiteral("LOGIN19"));
    runTask(m_logs->get());

    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, notice);
    QCOMPARE(m_prompts.notices.first().severity, Severity::Error);
    QCOMPARE(m_logs->logText(), u"earlier log"_qs);
}

// Each "..", slash, backslash, colon and control character becomes one "_", while direction marks
// vanish. For "../../evil" that makes four, and with the "_" after the id five stand before
// "evil". A single dot, as in "gnp.exe", stays.
void TestUserLogs::hostileFirstNameStaysInTheFolder_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("parent folders") << u"../../evil"_qs << u"19_____evil_2025-01-10.txt"_qs;
    QTest::newRow("backslashes and a drive") << u"..\\C:\\x"_qs << u"19___C__x_2025-01-10.txt"_qs;
    QTest::newRow("control characters") << u"Ra\nvi\u0001"_qs << u"19_Ra_vi__2025-01-10.txt"_qs;
    QTest::newRow("dots only") << u"...."_qs << u"19____2025-01-10.txt"_qs;
    QTest::newRow("direction override") << u"\u202Egnp.exe"_qs << u"19_gnp.exe_2025-01-10.txt"_qs;
    QTest::newRow("isolates and embeddings") << u"\u2066a\u2069\u202Ab\u202C"_qs << u"19_ab_2025-01-10.txt"_qs;
}

void TestUserLogs::hostileFirstNameStaysInTheFolder()
{
    QFETCH(QString, firstName);
    QFETCH(QString, savedAs);
    serve(m_server, {logUser(19, firstName, QStringLiteral("Zerodha"))});
    runTask(m_directory->getUserDetailsListnew());
    m_logs->updateSelectedSecrionType(QStringLiteral("NIFTY"));
    m_logs->updateSelectedLoguser(QStringLiteral("LOGIN19"));
    // The name is set by hand because get() refuses first names with slashes or control
    // characters, so it would never reach the writing step.
    m_logs->updateFileName(*m_logs->logUserPrefix() + QStringLiteral("_2025-01-10"));
    QVERIFY(runTask(m_logs->writeJsonToFile(QStringLiteral("text"))));

    const QDir folder(logPath(QStringLiteral("NIFTY"), QString()));
    // Exactly one file under the expected name; a name that led to another folder would leave this
    // list empty.
    QCOMPARE(folder.entryList(QDir::Files), QStringList{savedAs});
    // Nothing else was written anywhere under the Downloads folder.
    QDir downloads(m_home.filePath(QStringLiteral("Downloads")));
    QCOMPARE(downloads.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"ORVIX"_qs});
    QCOMPARE(QDir(m_home.filePath(QStringLiteral("Downloads/ORVIX/User Logs")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{u"NIFTY"_qs});
}

void TestUserLogs::failedDownloadSaysSoAndLeavesNoPartialFile()
{
    m_logs->updateSelectedSecrionType(QStringLiteral("STOCK"));
    fetchRaviLog(quoted("first version"));
    runTask(m_logs->download());
    const QString file = logPath(QStringLiteral("STOCK"), QStringLiteral("17_Ravi_2025-01-10.txt"));
    // Shows that the path is right, so that the failure below comes from the blocked target and
    // nothing else.
    QCOMPARE(readFile(file), "first version");

    // QSaveFile writes beside the file and renames: a folder standing where
    // the temporary file would go is not possible to predict, so make the
    // rename fail instead: the target becomes a non-empty folder.
    QVERIFY(QFile::remove(file));
    // Creates a folder with the file's own name, and "keep" inside it makes it non-empty.
    QVERIFY(QDir().mkpath(file + QStringLiteral("/keep")));
    // Drops the success notice of the first download, so that the failure notice is the only one
    // counted.
    m_prompts.notices.clear();
    runTask(m_logs->download());
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, u"Download failed!"_qs);
    QCOMPARE(m_prompts.notices.first().severity, Severity::Error);
    QVERIFY(QFileInfo(file).isDir());
    // No temporary file is left beside it.
    QCOMPARE(QDir(logPath(QStringLiteral("STOCK"), QString())).entryList(QDir::Files), QStringList());
}

void TestUserLogs::datePickerEndsToday()
{
    m_prompts.dateAnswers.enqueue(QDate(2024, 12, 31));
    runTask(m_logs->selectDateNow());
    QCOMPARE(m_prompts.datePicks.size(), 1);
    // With no day chosen yet the picker opens on today, which is also the last day it offers.
    QCOMPARE(m_prompts.datePicks.first().initial, kNow.date());
    QCOMPARE(m_prompts.datePicks.first().first, QDate(2000, 1, 1));
    QCOMPARE(m_prompts.datePicks.first().last, kNow.date());
    QCOMPARE(m_logs->selectedDate(), QDate(2024, 12, 31));

    m_prompts.dateAnswers.enqueue(std::nullopt); // cancelled: nothing changes
    runTask(m_logs->selectDateNow());
    // The second picker opens on the day chosen before, not on today.
    QCOMPARE(m_prompts.datePicks.last().initial, QDate(2024, 12, 31));
    QCOMPARE(m_logs->selectedDate(), QDate(2024, 12, 31));
}

// Nothing here uses widgets, so a QCoreApplication is enough for the event loop and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestUserLogs)
#include "tst_userlogs.moc"
