/*
 * Checks the log page from the inside out: first the line splitting, level detection and pattern
 * matching on a fixed text, then the viewer widget alone, then the whole page. The page tests put
 * users and log answers on a local server, let a directory fetch the users, and drive the real
 * child widgets, which they find by object name. Dialog answers are queued beforehand and notices
 * are collected in the scripted prompts. Files are saved below a temporary HOME, which has to be
 * set before the first download.
 */
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/UserDirectory.h"
#include "providers/UserLogs.h"
#include "widgets/controls/UserPicker.h"
#include "screens/UserLogFile/UserLogFile.h"
#include "services/async/Clock.h"
#include "widgets/controls/ChipButton.h"
#include "widgets/controls/ChipRow.h"
#include "widgets/controls/CustomTextField.h"
#include "screens/UserLogFile/LogView.h"
#include "screens/UserLogFile/LogViewer.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace UserFixtures;

namespace {

// A log with levels, a "\r\n" ending, a tab and a last line without a break.
const QString kLog = QStringLiteral("09:15:00 INFO  engine started\n"
                                    "09:15:01 WARN  margin low for NIFTY\n"
                                    "09:15:02 ERROR order 42 rejected: error 7\r\n"
                                    "09:15:03 INFO  order 43 placed\tNIFTY\n"
                                    "09:15:04 ERR   socket closed\n"
                                    "09:15:05 DEBUG warning text is not a level\n"
                                    "09:15:06 INFO  done");

// The page over a holder whose directory has fetched the served users, shown.
struct ShownPage
{
    // The members are built from top to bottom, and each later one holds a pointer or reference to
    // an earlier one. Destruction runs the other way, so the page goes first and the prompts last.
    // Keep this order.
    ScriptedPrompts prompts;
    UserDirectory directory{&prompts};
    UserLogs logs{directory, &prompts};
    // Made in the constructor body and not as a plain member, because the user fetch has to finish
    // before the page is built.
    std::unique_ptr<UserLogFile> page;

    // The users must already be on the server, so a test calls serve() before it declares a
    // ShownPage.
    ShownPage()
    {
        runTask(directory.getUserDetailsListnew());
        page = std::make_unique<UserLogFile>(logs, directory);
        page->resize(1000, 600);
        page->show();
    }
};

} // namespace

// The log viewer on a fixture log, and the USER LOG FILE page with its holder
// against a real local HTTPS server.
class TestUserLogFilePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lines();
    void levels_data();
    void levels();
    void filter_data();
    void filter();
    void filterCountAndSaveButton();
    void searchStepsThroughShownMatches();
    void pageShowsChipsAndSetsSegment();
    void pageGetShowsLogAndDownload();
    void openingThePageEmptiesTheLog();
    void pickerFindsAUserAmongMany();

private:
    // Stands in for the home folder and is removed with the test object, together with the saved
    // logs.
    QTemporaryDir m_home;
    TestHttpsServer m_server;
};

// Runs once before the other tests. The environment is changed here so that the settings and
// Downloads folders resolve below m_home and not in the real home.
void TestUserLogFilePage::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    // Today is 12 January 2025, two days after the day the tests pick, so that day lies in the
    // past whenever the tests run.
    Clock::setFixed(QDateTime(QDate(2025, 1, 12), QTime(10, 0)));
    m_server.trustInThisProcess();
}

void TestUserLogFilePage::lines()
{
    const LogLines log(kLog);
    QCOMPARE(log.lineCount(), 7);
    // The "\r" of the "\r\n" ending belongs to the break and not to the line.
    QCOMPARE(log.line(2), u"09:15:02 ERROR order 42 rejected: error 7");
    QCOMPARE(log.line(6), u"09:15:06 INFO  done");
    // Turns an offset in the whole text into a line index counted from 0: "socket" stands in the
    // fifth line, so the answer is 4.
    QCOMPARE(log.lineAt(kLog.indexOf(u"socket")), 4);
    QCOMPARE(LogLines(u"a\nb\n"_qs).lineCount(), 2); // a final break starts no line
    QCOMPARE(LogLines(u"\n\n"_qs).lineCount(), 2);
    QCOMPARE(LogLines(QString()).lineCount(), 0);
}

// The expected level goes through the table as an int, and levels() casts the result the same way
// before comparing.
void TestUserLogFilePage::levels_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("level");
    const int plain = int(LogLines::Level::Plain), warning = int(LogLines::Level::Warning),
              error = int(LogLines::Level::Error);
    QTest::newRow("ERROR") << u"09:15 ERROR rejected"_qs << error;
    QTest::newRow("ERR in brackets") << u"[ERR] closed"_qs << error;
    QTest::newRow("WARN") << u"09:15 WARN low"_qs << warning;
    QTest::newRow("WARNING") << u"WARNING: low"_qs << warning;
    QTest::newRow("lower case is text") << u"09:15 INFO no error here"_qs << plain;
    // A level has to be a whole word: neither ERRORS nor WARNED counts, even in capitals.
    QTest::newRow("part of a word") << u"09:15 INFO ERRORS=0 WARNED"_qs << plain;
    QTest::newRow("the first level counts") << u"WARN retry after ERROR"_qs << warning;
}

void TestUserLogFilePage::levels()
{
    QFETCH(QString, line);
    QFETCH(int, level);
    QCOMPARE(int(LogLines::levelOf(line)), level);
}

// The expected numbers are line indexes into kLog, counted from 0.
void TestUserLogFilePage::filter_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<qsizetype>>("lines");
    QTest::newRow("plain, any case") << u"error"_qs << false << false << QList<qsizetype>{2};
    QTest::newRow("plain, matching case") << u"ERR"_qs << false << true << QList<qsizetype>{2, 4};
    QTest::newRow("a line with two hits counts once") << u"order"_qs << false << false << QList<qsizetype>{2, 3};
    QTest::newRow("regular expression") << u"^09:15:0[34]"_qs << true << false << QList<qsizetype>{3, 4};
    // In a text of several lines "$" has to match before each break, not just at the very end,
    // where the log says "done".
    QTest::newRow("line end anchors per line") << u"nifty$"_qs << true << false << QList<qsizetype>{1, 3};
    QTest::newRow("regex characters are plain text") << u"42 rejected:"_qs << false << false
                                                      << QList<qsizetype>{2};
    QTest::newRow("no match") << u"xyz"_qs << false << false << QList<qsizetype>{};
    QTest::newRow("empty shows all") << QString() << false << false << QList<qsizetype>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("invalid expression shows all") << u"(order"_qs << true << false
                                                   << QList<qsizetype>{0, 1, 2, 3, 4, 5, 6};
}

void TestUserLogFilePage::filter()
{
    QFETCH(QString, pattern);
    QFETCH(bool, regex);
    QFETCH(bool, matchCase);
    QFETCH(QList<qsizetype>, lines);
    QCOMPARE(LogLines(kLog).matchingLines(LogPattern(pattern, regex, matchCase)), lines);
}

void TestUserLogFilePage::filterCountAndSaveButton()
{
    LogViewer viewer;
    viewer.resize(900, 400);
    viewer.show();
    viewer.setText(kLog);
    auto *count = viewer.findChild<QLabel *>(u"logLineCount"_qs);
    auto *save = viewer.findChild<QPushButton *>(u"saveFilteredButton"_qs);
    QCOMPARE(count->text(), u"7 lines"_qs);
    // Without a filter there is nothing to save apart from the whole log, so the button is off.
    QVERIFY(!save->isEnabled());

    viewer.findChild<QLineEdit *>(u"logFilter"_qs)->setText(u"nifty"_qs);
    QTRY_COMPARE(count->text(), u"2 matching lines"_qs); // after the typing pause
    QVERIFY(save->isEnabled());
    // The shown text ends every line with "\n", the last one included. The tab inside the line is
    // kept.
    QCOMPARE(viewer.view()->shownText(),
             u"09:15:01 WARN  margin low for NIFTY\n09:15:03 INFO  order 43 placed\tNIFTY\n"_qs);

    viewer.findChild<QCheckBox *>(u"logRegex"_qs)->setChecked(true);
    viewer.findChild<QLineEdit *>(u"logFilter"_qs)->setText(u"[unclosed"_qs);
    // Called directly so that the next checks need not wait for the typing pause. An expression
    // that does not compile hides no line, and saving is off because no filter is in force.
    viewer.applyFilter();
    QCOMPARE(count->text(), u"Invalid expression"_qs);
    QCOMPARE(viewer.view()->shownLineCount(), 7);
    QVERIFY(!save->isEnabled());
}

// Positions are pairs of line and column, both counted from 0, where the line is the index in the
// whole log and not in the filtered view.
void TestUserLogFilePage::searchStepsThroughShownMatches()
{
    LogViewer viewer;
    viewer.resize(900, 400);
    viewer.show();
    viewer.activateWindow();
    // Keyboard focus needs an active window, and a window system may activate it with a delay, so
    // the test waits before it sets the focus and sends keys.
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    viewer.setText(kLog);
    viewer.view()->setFocus();
    LogView *view = viewer.view();
    QLineEdit *search = viewer.findChild<QLineEdit *>(u"logSearch"_qs);
    // Gives (-1, -1) when there is no current match, so that one comparison covers both cases.
    const auto at = [view] {
        return view->currentMatch() ? std::pair(view->currentMatch()->line, view->currentMatch()->column)
                                    : std::pair(qsizetype(-1), qsizetype(-1));
    };

    search->setText(u"order"_qs); // typing jumps to the first match
    // "09:15:02 ERROR " takes up 15 characters, which puts "order" at column 15.
    QCOMPARE(at(), std::pair(qsizetype(2), qsizetype(15)));
    QTest::keyClick(view, Qt::Key_F3);
    QCOMPARE(at(), std::pair(qsizetype(3), qsizetype(15)));
    QTest::keyClick(view, Qt::Key_F3); // wraps around
    QCOMPARE(at(), std::pair(qsizetype(2), qsizetype(15)));
    // Stepping back from the first match wraps to the last one.
    QTest::keyClick(view, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(at(), std::pair(qsizetype(3), qsizetype(15)));

    // With a filter, only shown lines hold matches; two matches in one line are both visited.
    search->setText(u"error"_qs);
    QCOMPARE(at(), std::pair(qsizetype(2), qsizetype(9)));
    QTest::keyClick(view, Qt::Key_F3);
    // The second hit in the same line is the "error" after "rejected: ", at column 34.
    QCOMPARE(at(), std::pair(qsizetype(2), qsizetype(34)));
    viewer.findChild<QLineEdit *>(u"logFilter"_qs)->setText(u"socket"_qs);
    viewer.applyFilter();
    QCOMPARE(at(), std::pair(qsizetype(-1), qsizetype(-1))); // its line is hidden now
    QVERIFY(!view->findNext());                            // "ERR" alone is not "error"
    search->setText(u"closed"_qs);
    // The line keeps its index 4 from the whole log although it is the only one shown.
    QCOMPARE(at(), std::pair(qsizetype(4), qsizetype(22)));
    QVERIFY(!search->text().isEmpty());
    QCOMPARE(view->lines().matchesInLine(2, LogPattern(u"ERROR"_qs, false, false)).size(), 2);
}

// No users are fetched here, since the chips do not depend on the directory.
void TestUserLogFilePage::pageShowsChipsAndSetsSegment()
{
    ScriptedPrompts prompts;
    UserDirectory directory(&prompts);
    UserLogs logs(directory, &prompts);
    UserLogFile page(logs, directory);
    auto *chips = page.findChild<ChipRow *>(u"segmentChips"_qs);
    QStringList labels;
    for (const ChipRow::Chip &chip : chips->chips())
        labels << chip.label;
    QCOMPARE(labels, (QStringList{u"BANKNIFTY"_qs, u"NIFTY"_qs, u"NIFTY-FIN"_qs, u"MID-CAP"_qs,
                                  u"STOCK OPTIONS"_qs, u"EQUITY"_qs}));
    QCOMPARE(chips->selectedValue(), u"BANKNIFTY"_qs);
    // Chips are looked up by value and not by label: the value "STOCK" belongs to the chip
    // labelled "STOCK OPTIONS". The holder receives the value.
    chips->chip(u"STOCK"_qs)->click();
    QCOMPARE(logs.selectedSectionType(), u"STOCK"_qs);
    QCOMPARE(chips->selectedValue(), u"STOCK"_qs);
}

// Follows one user's way through the page: pick a user, pick a day, GET, save the filtered lines
// and the whole log, then GET an answer without a log.
void TestUserLogFilePage::pageGetShowsLogAndDownload()
{
    UserDetailsModel ravi = user(17, u"Ravi Kumar"_qs);
    // The fixture user has no FirstName, and the file name is built from the id and this field.
    ravi.FirstName = u"Ravi"_qs;
    serve(m_server, {ravi});
    ShownPage shown;
    ScriptedPrompts &prompts = shown.prompts;
    UserLogs &logs = shown.logs;
    UserLogFile &page = *shown.page;
    auto *download = page.findChild<QPushButton *>(u"downloadButton"_qs);
    auto *date = page.findChild<CustomTextField *>(u"selectDateField"_qs);
    QVERIFY(!download->isVisible());
    QVERIFY(!page.viewer()->isVisible());

    auto *picker = page.findChild<UserPicker *>(u"logUserPicker"_qs);
    QCOMPARE(picker->count(), 1);
    // Emits the signal that a pick from the list would send; setting the index from code would not
    // emit activated.
    Q_EMIT picker->activated(0);
    QCOMPARE(logs.logUserPrefix(), u"17_Ravi"_qs);
    // The answer has to be queued before the click, which opens the scripted date dialog.
    prompts.dateAnswers.enqueue(QDate(2025, 1, 10));
    QTest::mouseClick(date->editor(), Qt::LeftButton);
    QTRY_COMPARE(date->text(), u"2025-01-10"_qs);

    // Held, so the busy bar can be seen while the fetch runs.
    m_server.setReply({.status = 200, .body = "\"" + kLog.toUtf8().toBase64() + "\"", .held = true});
    page.findChild<QPushButton *>(u"getButton"_qs)->click();
    // Once the server holds the request the fetch is surely running, so the busy bar can be
    // checked without a race.
    QTRY_COMPARE(m_server.heldCount(), 1);
    QTRY_VERIFY(page.findChild<QWidget *>(u"busyBar"_qs)->isVisible());
    m_server.releaseHeld(0);
    QTRY_VERIFY(download->isVisible());
    QVERIFY(!page.findChild<QWidget *>(u"busyBar"_qs)->isVisible());
    QVERIFY(page.viewer()->isVisible());
    QCOMPARE(page.viewer()->view()->lines().lineCount(), 7);

    // Only the filtered lines, beside the whole log.
    page.viewer()->findChild<QLineEdit *>(u"logFilter"_qs)->setText(u"ERR"_qs);
    page.viewer()->findChild<QCheckBox *>(u"logMatchCase"_qs)->setChecked(true);
    // A disabled button ignores click(), so this works only if the filter is already in force
    // here, without a wait for the typing pause.
    page.viewer()->findChild<QPushButton *>(u"saveFilteredButton"_qs)->click();
    download->click();
    // Both files are written asynchronously and each reports with one notice, so two notices mean
    // that both files can be read.
    QTRY_COMPARE(prompts.notices.size(), 2);
    const QString folder = m_home.filePath(u"Downloads/ORVIX/User Logs/BANKNIFTY/"_qs);
    QFile whole(folder + u"17_Ravi_2025-01-10.txt"_qs);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // The whole log is saved byte for byte, with its "\r\n" and without a final break. The
    // filtered file below ends each line with "\n" instead.
    QCOMPARE(whole.readAll(), kLog.toUtf8());
    QFile filtered(folder + u"17_Ravi_2025-01-10_filtered.txt"_qs);
    QVERIFY(filtered.open(QIODevice::ReadOnly));
    QCOMPARE(filtered.readAll(), "09:15:02 ERROR order 42 rejected: error 7\n09:15:04 ERR   socket closed\n");

    // A log that only says there is nothing offers no Download.
    m_server.setReply({.status = 200, .body = "No Data Found"});
    page.findChild<QPushButton *>(u"getButton"_qs)->click();
    QTRY_VERIFY(!download->isVisible());
    QCOMPARE(page.viewer()->view()->lines().line(0), u"No Data Found");
}

void TestUserLogFilePage::openingThePageEmptiesTheLog()
{
    ScriptedPrompts prompts;
    UserDirectory directory(&prompts);
    UserLogs logs(directory, &prompts);
    logs.updateselectedDate(QDate(2025, 1, 10));
    // Base64 of "abc", so the holder has a log before the page is built.
    logs.updateLogText(QByteArray("\"YWJj\""));
    UserLogFile page(logs, directory);
    auto *date = page.findChild<CustomTextField *>(u"selectDateField"_qs);
    QCOMPARE(date->text(), "2025-01-10"); // the kept day, which GET sends
    // Waited for, because the log need not be empty as soon as the constructor returns. The chosen
    // day must survive the emptying.
    QTRY_COMPARE(logs.logText(), QString());
    QCOMPARE(logs.selectedDate(), QDate(2025, 1, 10));
}

void TestUserLogFilePage::pickerFindsAUserAmongMany()
{
    QList<UserDetailsModel> many;
    // Room for all users at once, so that the list is not moved again and again while it grows.
    many.reserve(100000);
    for (qint64 id = 1; id <= 100000; ++id)
        many.append(user(id, QStringLiteral("User %1").arg(id)));
    serve(m_server, many);
    ShownPage shown;
    UserLogs &logs = shown.logs;
    UserLogFile &page = *shown.page;
    auto *picker = page.findChild<UserPicker *>(u"logUserPicker"_qs);
    QCOMPARE(picker->count(), 100000);

    picker->setFocus();
    QTest::keyClicks(picker->lineEdit(), u"LOGIN99998"_qs);
    QCompleter *completer = picker->search();
    // Exactly one completion is possible: the ids end at 100000, so no longer login begins with
    // LOGIN99998. The count is waited for because the search may lag behind the typing.
    QTRY_COMPARE(completer->completionCount(), 1);
    // Name and login each stand between the Unicode isolates U+2068 and U+2069, which keep
    // right-to-left text in one from reordering the other.
    QCOMPARE(completer->currentCompletion(), u"\u2068User 99998\u2069 (\u2068LOGIN99998\u2069)"_qs);
    // Down selects the first row of the popup and Return accepts it, as a user would without a
    // mouse.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QTRY_COMPARE(logs.selectedLogUser(), u"LOGIN99998"_qs);
    QCOMPARE(logs.logUserPrefix(), u"99998_null"_qs); // these users have no FirstName
}

// The widgets need a QApplication, which this macro creates. The moc file is included because the
// class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestUserLogFilePage)
#include "tst_userlogfilepage.moc"
