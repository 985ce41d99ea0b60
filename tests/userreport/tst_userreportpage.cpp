/*
 * Drives the user report screen through its real widgets: tests click and type, the requests go to
 * a local TestHttpsServer, and the outcome is read from labels, models, recorded prompts and the
 * server's request log. Most tests start with openPage(), which serves a user list and waits for
 * the first fetch, then reach a dialog with openFromCard() and send a change with click() or
 * updateAnswering(). The server and the prompt and printer recorders live as long as the test
 * object, while the provider and the page are made anew for each test. A special reply has to be
 * set before the click that causes the request, and the request log is cleared just before the
 * step whose requests are counted.
 */
#include "Requests.h"
#include "ScriptedPrompts.h"
#include "UserFixtures.h"
#include "providers/DashboardProvider.h"
#include "resources/ColorManager.h"
#include "services/reports/PrintService.h"
#include "widgets/controls/BusyBar.h"
#include "widgets/controls/LoadStatusView.h"
#include "widgets/cards/CardListView.h"
#include "widgets/dialogs/ChangeFlow.h"
#include "ChangeOutcomes.h"
#include "screens/UserReport/AutoTradeDialog.h"
#include "screens/UserReport/MessageDialog.h"
#include "screens/UserReport/TradeLocationDialog.h"
#include "screens/UserReport/UserReportScren.h"
#include "services/async/Clock.h"
#include "services/reports/ReportsFolder.h"
#include "services/text/UserCardText.h"
#include "widgets/controls/ToggleSwitch.h"
#include "widgets/cards/UserDetailTile.h"
#include "widgets/cards/UserListModel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QPushButton>
#include <QRadioButton>
#include <QHelpEvent>
#include <QProgressBar>
#include <QFileInfo>
#include <QDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace UserFixtures;

namespace {

// Finds a dialog below the page by object name and type, skipping hidden ones, since a closed
// dialog can still be a child of the page. A null name matches every object of the type, so
// dialogNamed(page(), {}) asks whether any dialog is open at all.
template<typename T = QDialog>
T *dialogNamed(QWidget *page, const QString &name)
{
    for (T *dialog : page->findChildren<T *>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Clicks a button found by object name. A mouse click on a disabled button would do nothing, so a
// missing or disabled button fails here under its own name. QVERIFY2 returns from this function
// alone: the failure is recorded and the calling test runs on.
void click(QWidget *parent, const QString &buttonName)
{
    auto *button = parent->findChild<QAbstractButton *>(buttonName);
    QVERIFY2(button, qPrintable(buttonName));
    QVERIFY2(button->isEnabled(), qPrintable(buttonName));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Records what it was asked to print; prints nothing.
class RecordingPrinter : public PrintService
{
public:
    // The bytes of each PDF handed over, in order. The printer outlives the single test, so init()
    // empties the list.
    QList<QByteArray> documents;
    QCoro::Task<bool> printPdf(QByteArray pdf, QString) override
    {
        // Nothing is awaited before this line, so the document is recorded by the time the call
        // returns its task.
        documents.append(pdf);
        co_return false;
    }
};

// The question updateAnswering() expects after "Update" is clicked on a message dialog with text
// in it.
const Question kAreYouSure{QStringLiteral("Update"), QStringLiteral("Are you sure"), QStringLiteral("Sure"),
                           QStringLiteral("Cancel")};

// Compares all four texts, so a changed title or button word fails a test just as a changed
// question does.
bool sameQuestion(const Question &a, const Question &b)
{
    return a.title == b.title && a.text == b.text && a.yes == b.yes && a.no == b.no;
}

// Strips the whitespace from a JSON body by parsing it and writing it out again. ordered_json
// keeps the keys in the order they were sent, so a comparison with the result checks the order of
// the fields as well as their values. Text that is not JSON makes parse() throw.
QByteArray compact(const QByteArray &json)
{
    return QByteArray::fromStdString(nlohmann::ordered_json::parse(json.toStdString()).dump());
}

} // namespace

// USER REPORT with its cards and dialogs, against a real local HTTPS back end.
class TestUserReportPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name and runs the tests in the order declared here.
    // initTestCase() runs once before them, init() and cleanup() run around each test, and a slot
    // ending in _data supplies the rows for the test it is named after.
    void initTestCase();
    void init();
    void cleanup();
    void pageFetchesOnceAndCounts();
    void fetchShowsBusyBarAndFailureNotice();
    void overlappingRefreshesShowTheNewestAnswer();
    void pageDeletedWhileFetchPendingAbortsQuietly();
    void pageDeletedWhilePrintRendersStillPrints();
    void cancelledExportSavesNothing();
    void pageDeletedWhileChangePendingAbortsQuietly();
    void refreshEmptiesSearchAtOnceListWaitsForFetch();
    void cardHitAreasOpenTheirDialogs();
    void cardsWorkUnderAProxy();
    void longTextsStayInTheirPlace();
    void autoTradeSendsOnlyTheTurnedSwitch();
    void autoTradeFromTheKeyboard();
    void autoTradeCancelSendsNothingButKeepsEditedPercent();
    void autoTradeReloadFailureKeepsDialogOpen();
    void tradeLocation_data();
    void tradeLocation();
    void userMessage_data();
    void userMessage();
    void userMessageBlankIsRefused();
    void unansweredChangeReloadsAndSaysItMayHaveBeenApplied();
    void userMessageWithoutUserIdIsNotSent();
    void commonMessageFlow();

private:
    // Null once a test has deleted the page; such tests go on with directory() and the recorders
    // instead.
    UserReportScren *page() const { return m_page.data(); }
    QListView *view() const { return m_page->listView(); }
    // Belongs to the provider, not to the page, so it can still be asked about fetches and users
    // after the page is deleted.
    UserDirectory &directory() const { return m_provider->userDirectory(); }
    // The page gets no parent, so the caller owns it. Storing it in m_page hands it to cleanup()
    // for deletion.
    UserReportScren *newPage() { return new UserReportScren(directory(), m_provider->autoTrade(), m_prompts, m_printer); }
    // Answers "Are you sure" with `yes` and clicks "Update" on the dialog.
    void updateAnswering(QWidget *dialog, bool yes);
    void openPage(QList<UserDetailsModel> users);
    void focusCard(int row);
    // Opens a dialog of a card with its key, as an operator does.
    template<typename T>
    T *openFromCard(int row, Qt::Key key, const QString &name)
    {
        // The key acts on the view's current card, so the row has to be made current first.
        focusCard(row);
        QTest::keyClick(view(), key);
        // Looked up without waiting: the dialog has to be visible by the time keyClick() returns.
        // Otherwise the result is null, which callers check before using it.
        return dialogNamed<T>(page(), name);
    }

    TestHttpsServer m_server;
    ScriptedPrompts m_prompts;
    RecordingPrinter m_printer;
    // Is given the address of m_prompts, which is declared earlier and therefore destroyed later.
    std::unique_ptr<DashboardProvider> m_provider;
    // A QPointer, because several tests delete the page themselves. It then turns null, and the
    // delete in cleanup() does nothing.
    QPointer<UserReportScren> m_page;
};

void TestUserReportPage::initTestCase()
{
    // Has to be done before the first HTTPS request, hence here and not in a test.
    m_server.trustInThisProcess();
    // Card texts are built from a time. With the clock held still, a UserCardText that a test
    // builds with Clock::now() does not depend on when the test runs.
    Clock::setFixed(QDateTime(QDate(2025, 1, 10), QTime(14, 5, 9)));
}

// Empties the recorders, which are shared by all tests. A leftover entry in confirmAnswers would
// answer a question of the next test, and a leftover notice would upset the checks on the number
// of notices.
void TestUserReportPage::init()
{
    m_prompts.notices.clear();
    m_prompts.confirmations.clear();
    m_prompts.confirmAnswers.clear();
    m_printer.documents.clear();
    // A new provider brings a new user directory and auto trade state, so no users or edits carry
    // over from the test before.
    m_provider = std::make_unique<DashboardProvider>(&m_prompts);
}

void TestUserReportPage::cleanup()
{
    // The page goes first: it was built on the directory and auto trade objects that the provider
    // hands out.
    delete m_page;
    m_provider.reset();
}

// Common start of most tests: serves the users, shows the page and returns once the list holds
// them. Replies that should differ from this plain list are set afterwards, so they meet only
// later requests.
void TestUserReportPage::openPage(QList<UserDetailsModel> users)
{
    serve(m_server, users);
    // Cleared before the page exists, so the page's first GET stays in the log. A test that counts
    // GETs without clearing again has to include it: one refresh gives 2.
    m_server.clearRequests();
    m_page = newPage();
    m_page->resize(1100, 800);
    m_page->show();
    // Mouse clicks, card rectangles and the grabbed image need a window that is really on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    // Waits for the first fetch by watching the row count. An empty `users` would leave nothing to
    // wait for.
    QTRY_COMPARE(m_page->listModel()->rowCount(), users.size());
}

// Makes a card current for the keyboard. The row counts in the page's own list model, so this fits
// only while the view shows that model; the proxy test sets its current index itself.
void TestUserReportPage::focusCard(int row)
{
    view()->setFocus();
    view()->setCurrentIndex(m_page->listModel()->index(row));
}

void TestUserReportPage::pageFetchesOnceAndCounts()
{
    // openPage() would wait for the fetch and miss the starting text, so the page is made by hand
    // here. It is not even shown: creating it is enough to get the users fetched.
    auto *count = [&] {
        serve(m_server, {user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh"))});
        m_server.clearRequests();
        m_page = newPage();
        return m_page->findChild<QLabel *>(QStringLiteral("totalUsers"));
    }();
    // No event loop runs between creating the page and this check, so the answer cannot have been
    // taken in yet.
    QCOMPARE(count->text(), "Total Users : 0"); // until the first fetch completes
    QTRY_COMPARE(count->text(), "Total Users : 2");
    // Exactly one GET: a second fetch at start would leave the label correct and show up only
    // here.
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 1);
}

void TestUserReportPage::updateAnswering(QWidget *dialog, bool yes)
{
    // The answer has to be queued before the click, because the question comes up as a result of
    // it.
    m_prompts.confirmAnswers.enqueue(yes);
    click(dialog, QStringLiteral("updateButton"));
    // The queue runs empty when the question takes its answer, which shows that the question was
    // asked. Only then is there a last confirmation to compare.
    QTRY_VERIFY(m_prompts.confirmAnswers.isEmpty());
    QVERIFY(sameQuestion(m_prompts.confirmations.last(), kAreYouSure));
}

void TestUserReportPage::fetchShowsBusyBarAndFailureNotice()
{
    openPage({user(1, QStringLiteral("Ramesh"))});
    auto *bar = page()->findChild<BusyBar *>();
    QVERIFY(bar && !bar->isVisible());
    // Set after openPage(), so only the refresh meets the error. A held reply stays open until
    // releaseHeld(), which gives a steady moment to look at the busy bar.
    m_server.setReply(usersPath(), {.status = 500, .held = true});
    click(page(), QStringLiteral("refreshButton"));
    // The request has to have reached the server before its reply can be released.
    QTRY_COMPARE(m_server.heldCount(), 1);
    QVERIFY(bar->isVisible()); // the operator sees the fetch running
    m_server.releaseHeld(0);
    QTRY_VERIFY(!bar->isVisible()); // and its end; the cards stay, labelled with why the reload failed
    auto *status = page()->findChild<LoadStatusView *>();
    QCOMPARE(status->state(), u"stale"_qs);
    QCOMPARE(status->text(), u"Showing the users; loading the users failed: The back end answered HTTP 500 "
                             "Internal Server Error"_qs);
    QVERIFY(status->findChild<QToolButton *>(QStringLiteral("retryButton"))->isVisible());
    QCOMPARE(page()->listModel()->rowCount(), 1);
}

void TestUserReportPage::overlappingRefreshesShowTheNewestAnswer()
{
    openPage({user(1, QStringLiteral("Ramesh"))});
    auto *count = page()->findChild<QLabel *>(QStringLiteral("totalUsers"));
    // Two refreshes overlap with answers that can be told apart: the older holds one user, A, and
    // the newer holds two, B and C. Both are held so that the test decides the order in which they
    // arrive.
    m_server.setReply(usersPath(), {.status = 200, .body = body({user(1, QStringLiteral("A"))}), .held = true});
    click(page(), QStringLiteral("refreshButton"));
    // The first request has to be at the server before the reply is replaced, or it could be
    // answered with the second list.
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_server.setReply(usersPath(), {.status = 200,
                                    .body = body({user(1, QStringLiteral("B")), user(2, QStringLiteral("C"))}),
                                    .held = true});
    click(page(), QStringLiteral("refreshButton"));
    QTRY_COMPARE(m_server.heldCount(), 2);
    // Held replies are numbered in order of arrival: 1 is the newer request, 0 the older one.
    m_server.releaseHeld(1);
    QTRY_COMPARE(count->text(), "Total Users : 2");
    m_server.releaseHeld(0); // the older answer arrives last and changes nothing
    // Waits until no fetch is shown as running, so that the comparisons below are made after the
    // older answer and not while it is still on its way.
    QTRY_VERIFY(!page()->findChild<BusyBar *>()->isVisible());
    QVERIFY(Requests::allAnswered());
    QCOMPARE(count->text(), "Total Users : 2");
    // The rows have to be the newer ones too, not just the number on the label.
    QCOMPARE(*page()->listModel()->userAt(0)->Name, "B");
}

void TestUserReportPage::pageDeletedWhileFetchPendingAbortsQuietly()
{
    openPage({user(1, QStringLiteral("Ramesh"))});
    // The held answer is an empty list. If it were taken in after all, the directory would drop
    // from 1 user to 0, which the last check of this test would notice.
    m_server.setReply(usersPath(), {.status = 200, .body = body({}), .held = true});
    click(page(), QStringLiteral("refreshButton"));
    QTRY_COMPARE(m_server.heldCount(), 1);
    // Makes sure a fetch is running; otherwise the wait for "not busy" after the delete would
    // prove nothing.
    QVERIFY(directory().fetches().busy());
    delete m_page;
    QTRY_VERIFY(!directory().fetches().busy()); // the request was aborted, not left hanging
    QVERIFY(m_prompts.notices.isEmpty());       // and nobody is told about it
    QCOMPARE(directory().userDetailsList().size(), 1);
}

void TestUserReportPage::pageDeletedWhilePrintRendersStillPrints()
{
    // With 600 users the report has many rows to render, while the page is deleted right after the
    // click.
    QList<UserDetailsModel> many;
    for (int id = 1; id <= 600; ++id)
        many.append(user(id, QStringLiteral("User %1").arg(id)));
    openPage(many);
    click(page(), QStringLiteral("printButton")); // the PDF renders on a worker...
    delete m_page;                                 // ...while the page goes
    // Rendering can outlast the default wait of the QTRY macros, so this one allows 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_printer.documents.size(), 1, 30000);
    // PDF files begin with this signature, so the printer received a document and not an empty or
    // foreign buffer.
    QVERIFY(m_printer.documents.first().startsWith("%PDF"));
}

// While an export runs the boxes rest and a progress bar with Cancel shows;
// Cancel stops it: the old file (if any) stays as it was, nothing is printed
// and the operator is told.
void TestUserReportPage::cancelledExportSavesNothing()
{
    QList<UserDetailsModel> many;
    for (int id = 1; id <= 600; ++id)
        many.append(user(id, QStringLiteral("User %1").arg(id)));
    openPage(many);
    const QFileInfo file(QDir(ReportsFolder::path()).filePath(QStringLiteral("user_report.pdf")));
    // An invalid QDateTime stands for "no file". The comparison at the end then covers both cases:
    // a missing file stays missing, and an existing one keeps its time.
    const QDateTime writtenBefore = file.exists() ? file.lastModified() : QDateTime();

    // From the keyboard: the focus goes from the box to Cancel and back.
    QApplication::setActiveWindow(m_page);
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks below depend on this.
    QVERIFY(QTest::qWaitForWindowActive(m_page));
    auto *print = page()->findChild<QAbstractButton *>(QStringLiteral("printButton"));
    print->setFocus(Qt::TabFocusReason);
    QTest::keyClick(print, Qt::Key_Space);
    auto *progress = page()->findChild<QProgressBar *>(QStringLiteral("exportProgress"));
    // Checked without waiting: the progress bar has to appear, and the other box has to be
    // disabled, as a direct result of the key press.
    QVERIFY(progress && progress->isVisible());
    QVERIFY(!page()->findChild<QAbstractButton *>(QStringLiteral("pdfButton"))->isEnabled());
    QWidget *cancel = page()->findChild<QWidget *>(QStringLiteral("exportCancel"));
    QCOMPARE(QApplication::focusWidget(), cancel);
    QTest::keyClick(cancel, Qt::Key_Space); // before the worker's first step

    // The export ends when its worker has noticed the cancel, so the bar may stay for a while.
    QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 30000);
    QCOMPARE(QApplication::focusWidget(), print);
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, "Export stopped; nothing was saved");
    QVERIFY(m_printer.documents.isEmpty());
    // A new QFileInfo, because an existing one may answer from the values it has cached.
    QFileInfo after(file.filePath());
    QCOMPARE(after.exists() ? after.lastModified() : QDateTime(), writtenBefore);
    QVERIFY(page()->findChild<QAbstractButton *>(QStringLiteral("pdfButton"))->isEnabled());
}

void TestUserReportPage::pageDeletedWhileChangePendingAbortsQuietly()
{
    openPage({user(7, QStringLiteral("Kiran"))});
    // The path carries the user id and the chosen location: 7 is Kiran, 1 is "onLocal".
    const QByteArray path = tokenPath("/location/", "/7/1");
    m_server.setReply(path, {.status = 200, .held = true});
    auto *dialog = openFromCard<TradeLocationDialog>(0, Qt::Key_L, QStringLiteral("tradeLocationDialog"));
    QVERIFY(dialog);
    click(dialog, QStringLiteral("onLocal"));
    // Drops the GET made by openPage(), so that a GET found at the end can only be a reload.
    m_server.clearRequests();
    click(dialog, QStringLiteral("updateButton"));
    QTRY_COMPARE(m_server.heldCount(), 1);
    delete m_page;
    // A plain check without waiting: deleting the page must itself leave no request open.
    QVERIFY(Requests::allAnswered()); // the change was stopped before its answer came
    // Lets go of the late answer, which must cause neither a notice nor a reload.
    m_server.releaseHeld(0);
    QVERIFY(Requests::allAnswered());
    QVERIFY(m_prompts.notices.isEmpty());
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 0); // no reload for a page that is gone
}

void TestUserReportPage::refreshEmptiesSearchAtOnceListWaitsForFetch()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh")), user(3, QStringLiteral("Bob"))});
    auto *field = page()->findChild<QLineEdit *>(QStringLiteral("searchField"));
    auto *count = page()->findChild<QLabel *>(QStringLiteral("totalUsers"));
    // Matches "Ramesh" and "Suresh" whatever the case and leaves out "Bob", so the count goes from
    // 3 to 2 once the search runs.
    QTest::keyClicks(field, QStringLiteral("ESH"));
    QCOMPARE(count->text(), "Total Users : 3"); // typing does not search
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(count->text(), "Total Users : 3"); // nor does Enter
    click(page(), QStringLiteral("searchButton"));
    QCOMPARE(count->text(), "Total Users : 2");
    QCOMPARE(page()->listModel()->rowCount(), 2);

    click(page(), QStringLiteral("refreshButton"));
    // The field empties within the click, while the list and its count keep the search result
    // until the new users arrive.
    QCOMPARE(field->text(), QString());
    QCOMPARE(count->text(), "Total Users : 2"); // the fetch has not completed yet
    QTRY_COMPARE(count->text(), "Total Users : 3");
    // One GET from opening the page and one from the refresh; the search itself asks the server
    // nothing.
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 2);
}

void TestUserReportPage::cardHitAreasOpenTheirDialogs()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh"))});
    const QModelIndex second = page()->listModel()->index(1);
    // The click points come from the tile's own layout, computed for the row's rectangle and its
    // texts. They follow the card when its layout changes instead of being fixed pixels.
    const auto geometry = page()->tile()->geometry(view()->visualRect(second),
                                                   UserCardText::of(*page()->listModel()->userAt(1), Clock::now()));
    const struct
    {
        QPoint at;
        const char *dialog;
        const char *title;
    } hits[] = {{geometry.autoTradeButton.center(), "autoTradeDialog", "Update User Details"},
                {geometry.messageButton.center(), "userMessageDialog", "Edit User Message"},
                {geometry.locationWord.center(), "tradeLocationDialog", "Update Trade Location"}};
    // Each dialog is rejected before the next click, so the lookup finds only the one just opened.
    // The points are in viewport coordinates, like visualRect(), hence the click on viewport().
    for (const auto &hit : hits) {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, hit.at);
        QDialog *dialog = dialogNamed(page(), QString::fromLatin1(hit.dialog));
        QVERIFY2(dialog, hit.dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QString::fromLatin1(hit.title));
        dialog->reject();
    }
    // A click elsewhere on the card opens nothing.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, geometry.card.center());
    // With a null name any visible dialog would be found, so this also shows that the three
    // dialogs above have closed.
    QVERIFY(!dialogNamed(page(), {}));

    // The keyboard reaches the same dialogs on the current card.
    focusCard(1);
    const struct
    {
        Qt::Key key;
        const char *dialog;
    } keys[] = {{Qt::Key_Return, "autoTradeDialog"},
                {Qt::Key_A, "autoTradeDialog"},
                {Qt::Key_M, "userMessageDialog"},
                {Qt::Key_L, "tradeLocationDialog"}};
    for (const auto &key : keys) {
        QTest::keyClick(view(), key.key);
        QDialog *dialog = dialogNamed(page(), QString::fromLatin1(key.dialog));
        QVERIFY2(dialog, key.dialog);
        // The current card is row 1, which is user 2, hence LOGIN2. LOGIN1 would mean that the key
        // acted on the first card.
        QCOMPARE(m_provider->autoTrade().isAutoModel().loginId, "LOGIN2");
        dialog->reject();
    }
}

// Cards read their record through the model's record role, so a sorting
// proxy between the list and the view changes which record a row shows.
// Texts of any length keep to their places on the card: the two texts of a
// line share it, a long one is cut short, and its tooltip holds it in full.
void TestUserReportPage::longTextsStayInTheirPlace()
{
    UserDetailsModel longTexts = user(1, QStringLiteral("Ramesh"));
    // One unbroken run of 2000 letters gives no place to wrap, so the text has to be shortened to
    // fit.
    longTexts.Broker = QString(2000, u'B');
    longTexts.LoginId = QString(2000, u'L');
    longTexts.MobileNo = QStringLiteral("9876543210");
    openPage({longTexts});
    const QRect item = view()->visualRect(page()->listModel()->index(0));
    const UserCardText text = UserCardText::of(*page()->listModel()->userAt(0), Clock::now());
    const UserDetailTile::Geometry geometry = page()->tile()->geometry(item, text);
    const QList<UserDetailTile::PlacedText> placed = page()->tile()->placedTexts(geometry, text);

    // Checks that each text lies within the card and is no wider than its area in its own font.
    // The inner loop starts at i + 1, so each pair of areas is tested once for overlap.
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const QByteArray name = placed[i].shown.left(20).toUtf8();
        QVERIFY2(geometry.card.contains(placed[i].area), name);
        QVERIFY2(QFontMetrics(placed[i].font).horizontalAdvance(placed[i].shown) <= placed[i].area.width(), name);
        for (qsizetype j = i + 1; j < placed.size(); ++j)
            QVERIFY2(!placed[i].area.intersects(placed[j].area), name + " overlaps " + placed[j].shown.left(20).toUtf8());
    }
    // Looks up a placed text by its full form, since the shown form may be cut. `full` has to be
    // the text of a placed entry, because the iterator is dereferenced directly.
    const auto find = [&placed](const QString &full) {
        return *std::find_if(placed.begin(), placed.end(), [&full](const auto &p) { return p.text == full; });
    };
    const UserDetailTile::PlacedText broker = find(text.broker);
    // Far fewer than the 2000 letters given, so the text really was shortened and does not merely
    // run out of its area.
    QVERIFY(broker.shown.size() < 200);
    QVERIFY(find(text.loginId).shown.size() < 200);
    // Every other text, their neighbours included, is shown whole.
    for (const UserDetailTile::PlacedText &other : placed) {
        if (other.text != text.broker && other.text != text.loginId)
            QCOMPARE(other.shown, other.text);
    }

    // A tooltip is requested with a help event on the viewport, carrying the same point in
    // viewport and in screen coordinates. Sending the event directly avoids waiting for the mouse
    // to rest there.
    QHelpEvent tip(QEvent::ToolTip, broker.area.center(), view()->viewport()->mapToGlobal(broker.area.center()));
    QApplication::sendEvent(view()->viewport(), &tip);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QString(2000, u'B')));
    // Tooltips belong to the application, not to the page, so it is hidden before the next test.
    QToolTip::hideText();
}

void TestUserReportPage::cardsWorkUnderAProxy()
{
    openPage({user(1, QStringLiteral("Anil")), user(2, QStringLiteral("Bina")), user(3, QStringLiteral("Chetan"))});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(page()->listModel());
    // Sorted down, the order is Chetan, Bina, Anil: row 0 of the proxy is row 2 of the source.
    // Code that used the view's row directly on the source list would find Anil.
    proxy.sort(0, Qt::DescendingOrder);
    view()->setModel(&proxy);
    view()->setFocus();
    // Set after setModel(), which gives the view a new selection, and with an index of the proxy,
    // the model the view now shows.
    view()->setCurrentIndex(proxy.index(0, 0));
    QTest::keyClick(view(), Qt::Key_A);
    auto *dialog = dialogNamed<AutoTradeDialog>(page(), QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    QCOMPARE(m_provider->autoTrade().isAutoModel().loginId, "LOGIN3"); // Chetan, first when sorted down
    dialog->reject();
    // The card is painted: its dark face shows inside the left padding.
    const QImage shown = view()->viewport()->grab().toImage();
    const QRect row = view()->visualRect(proxy.index(0, 0));
    // A point 4 pixels inside the card's left edge, half way down the card.
    const QPoint insideCard(row.left() + UserDetailTile::kGap + 4, row.top() + UserDetailTile::kCardHeight / 2);
    // The grabbed image is in device pixels, so the point is scaled: at a ratio of 2, x = 10 in
    // the widget is x = 20 in the image.
    QCOMPARE(shown.pixelColor(insideCard * shown.devicePixelRatio()), ColorManager::balck255());
    // The proxy is a local variable and ends with this function, while the view lives until
    // cleanup(), so the view goes back to the page's own model first.
    view()->setModel(page()->listModel());
}

void TestUserReportPage::autoTradeSendsOnlyTheTurnedSwitch()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(7, QStringLiteral("Kiran"))});
    m_server.setReply(tokenPath("/auto_trade/"), {.status = 200});
    auto *dialog = openFromCard<AutoTradeDialog>(1, Qt::Key_A, QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    // Fields and switches are addressed by instrument: 0 is BANKNIFTY, 1 is NIFTY, 3 is Midcap.
    QCOMPARE(dialog->percentField(0)->text(), QString()); // absent BANKNIFTY: an empty field
    QCOMPARE(dialog->percentField(1)->text(), "25");
    QVERIFY(dialog->autoSwitch(0)->isChecked());
    QVERIFY(!dialog->autoSwitch(1)->isChecked());

    click(dialog, QStringLiteral("switchNifty"));
    // Turning a switch writes to the shared auto trade model at once, before "Update" is clicked.
    QCOMPARE(m_provider->autoTrade().isAutoModel().NIsAuto, 1);
    m_server.clearRequests();
    // The dialog may be deleted when it closes. The QPointer then turns null, where the plain
    // pointer would be left dangling.
    QPointer<AutoTradeDialog> guard(dialog);
    click(dialog, QStringLiteral("updateButton"));
    QTRY_VERIFY(!guard || !guard->isVisible()); // closes after the reload

    // Exactly two requests, in this order: the POST with the change, then the GET that reloads the
    // users.
    QCOMPARE(m_server.requests().size(), 2);
    const auto &post = m_server.requests().at(0);
    QCOMPARE(post.method, "POST");
    QCOMPARE(post.rawPath, tokenPath("/auto_trade/"));
    // The whole record is sent, not only what changed: NIsAuto went from 0 to 1 and the rest is as
    // before. BNPercent is "0" although its field was empty, because the percentage is absent from
    // the record.
    QCOMPARE(compact(post.body), R"({"BNIsAuto":1,"NIsAuto":1,"NFIsAuto":0,"MCIsAuto":0,"EQIsAuto":1,)"
                                 R"("BNPercent":"0","NPercent":"25","NFPercent":"10","MCPercent":"5",)"
                                 R"("EQPercent":"50","loginId":"LOGIN7"})");
    QCOMPARE(post.header("Cookie"), "connect.sid=" + kCookie.toUtf8());
    QCOMPARE(post.header("Content-Type"), "application/json");
    QCOMPARE(m_server.requests().at(1).rawPath, usersPath()); // the reload
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, "update successfully!");
}

// The whole change without a mouse: Enter opens the dialog, Tab reaches a
// switch, Space turns it, Enter sends.
void TestUserReportPage::autoTradeFromTheKeyboard()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(7, QStringLiteral("Kiran"))});
    m_server.setReply(tokenPath("/auto_trade/"), {.status = 200});
    QPointer<AutoTradeDialog> dialog = openFromCard<AutoTradeDialog>(1, Qt::Key_Return, QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    // Key presses below go to the focus widget, which exists only once the dialog's window is
    // active.
    QTRY_VERIFY(dialog->isActiveWindow());
    // Presses Tab on whatever has the focus, or on the dialog when nothing has it yet. The loop
    // ends when the NIFTY switch is reached, so the switch has to be in the tab order.
    while (QApplication::focusWidget() != dialog->autoSwitch(1))
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(dialog->autoSwitch(1)->isChecked());
    m_server.clearRequests();
    // Pressed while the focus is still on the switch: Enter has to send from there, without a move
    // to the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog || !dialog->isVisible());

    QVERIFY(!m_server.requests().isEmpty());
    QCOMPARE(m_server.requests().at(0).method, "POST");
    QVERIFY(compact(m_server.requests().at(0).body).contains(R"("NIsAuto":1)"));
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, "update successfully!");
}

void TestUserReportPage::autoTradeCancelSendsNothingButKeepsEditedPercent()
{
    openPage({user(1, QStringLiteral("Ramesh")), user(2, QStringLiteral("Suresh"))});
    // The search field is empty, so everyone is found, but the shown list now comes from a search.
    // The checks on both directory lists below depend on this.
    click(page(), QStringLiteral("searchButton")); // the shown list is now a search result
    m_server.clearRequests();
    auto *dialog = openFromCard<AutoTradeDialog>(0, Qt::Key_A, QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    click(dialog, QStringLiteral("switchMidcap"));
    QLineEdit *bankNifty = dialog->percentField(0);
    bankNifty->setFocus();
    // The field starts empty, so "33" becomes its whole text.
    QTest::keyClicks(bankNifty, QStringLiteral("33"));
    click(dialog, QStringLiteral("cancelButton"));
    QVERIFY(m_server.requests().isEmpty());

    // The edit stands in the record both lists hold, and the card shows it.
    QCOMPARE(*directory().userDetailsList().first()->BANKNIFTY, "33");
    QCOMPARE(*directory().allUserDetailsList().first()->BANKNIFTY, "33");
    const UserCardText card = UserCardText::of(*page()->listModel()->userAt(0), Clock::now());
    // U+2068 and U+2069 are invisible marks that isolate the number's writing direction from the
    // text around it. They are part of the card text and have to be in the expected string.
    QCOMPARE(card.instruments[0].percent, u"\u206833\u2069 %"_qs);

    // Reopened: the percentage is kept, the switch starts from the record again.
    QTest::keyClick(view(), Qt::Key_A);
    dialog = dialogNamed<AutoTradeDialog>(page(), QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->percentField(0)->text(), "33");
    // Switch 3 was turned before Cancel and is off again: switches are loaded from the record on
    // opening, and the turn never reached it.
    QVERIFY(!dialog->autoSwitch(3)->isChecked());
    QCOMPARE(m_provider->autoTrade().isAutoModel().BNPercent, "33");
    QCOMPARE(m_provider->autoTrade().isAutoModel().MCIsAuto, 0);
    dialog->reject();
}

void TestUserReportPage::autoTradeReloadFailureKeepsDialogOpen()
{
    openPage({user(1, QStringLiteral("Ramesh"))});
    // What fails here is the change itself: the POST is answered with 500. The 503 on the user
    // list would matter only if a reload were made, and the checks below expect none.
    m_server.setReply(tokenPath("/auto_trade/"), {.status = 500});
    m_server.setReply(usersPath(), {.status = 503});
    auto *dialog = openFromCard<AutoTradeDialog>(0, Qt::Key_A, QStringLiteral("autoTradeDialog"));
    QVERIFY(dialog);
    m_server.clearRequests();
    click(dialog, QStringLiteral("updateButton"));
    QTRY_COMPARE(m_server.requests().size(), 1);
    // The button becoming usable again marks the end of the attempt, so the checks after it look
    // at a finished state.
    QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("updateButton"))->isEnabled());
    QVERIFY(dialog->isVisible());
    // Not stored: one notice that names the refused change, never a success; nothing to reload.
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.at(0).text,
             u"Not saved: The back end refused the change (HTTP 500 Internal Server Error)"_qs);
    QCOMPARE(m_prompts.notices.at(0).severity, Severity::Error);
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 0);
    QCOMPARE(page()->listModel()->rowCount(), 1);
}

// The location change: 200 is stored, another success status is not, and a
// failed request keeps the dialog open for another try.
void TestUserReportPage::tradeLocation_data()
{
    // The rows hold the columns status, notice and closed, which tradeLocation() fetches by these
    // names. The text passed in belongs to this kind of change; userMessage_data() passes another.
    ChangeOutcomes::addRows(QStringLiteral("Updated Succesfully"));
}

void TestUserReportPage::tradeLocation()
{
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(bool, closed);
    UserDetailsModel onServer = user(7, QStringLiteral("Kiran"));
    // Without a stored location the dialog starts on "onServer", so choosing "onLocal" is a real
    // change, to location 1.
    onServer.islocal.reset();
    openPage({onServer});
    const QByteArray path = tokenPath("/location/", "/7/1");
    m_server.setReply(path, {.status = status});

    auto *dialog = openFromCard<TradeLocationDialog>(0, Qt::Key_L, QStringLiteral("tradeLocationDialog"));
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("onServer"))->isChecked());
    click(dialog, QStringLiteral("onLocal"));
    QCOMPARE(dialog->selectedLocation(), 1);
    m_server.clearRequests();
    QPointer<TradeLocationDialog> guard(dialog);
    click(dialog, QStringLiteral("updateButton"));
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, notice);
    // Only 200 counts as stored. A 204, though also a success status, would have to give an error
    // notice.
    QCOMPARE(m_prompts.notices.first().severity, status == 200 ? Severity::Information : Severity::Error);
    QCOMPARE(countRequests(m_server, "PUT", path), 1);
    if (closed) {
        QTRY_VERIFY(!guard || !guard->isVisible()); // closed after the reload
        // Needs no waiting: the dialog closes after the reload, so the GET is already in the log.
        QCOMPARE(countRequests(m_server, "GET", usersPath()), 1);
    } else {
        // Once the button can be used again the attempt is over, and a count of 0 GETs means that
        // no reload was made.
        QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("updateButton"))->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->selectedLocation(), 1);
        QCOMPARE(countRequests(m_server, "GET", usersPath()), 0);
        dialog->reject();
    }
}

void TestUserReportPage::userMessage_data()
{
    ChangeOutcomes::addRows(QStringLiteral("update successfully!"));
}

void TestUserReportPage::userMessage()
{
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(bool, closed);
    UserDetailsModel kiran = user(7, QStringLiteral("Kiran"));
    kiran.Message = QStringLiteral("Old");
    openPage({kiran});
    // The message travels as one piece of the path, so "Hello there/?" has to be escaped. Left
    // plain, the slash would start a new path segment and the question mark a query.
    const QByteArray path = tokenPath("/user_message/", "/7/Hello%20there%2F%3F");
    m_server.setReply(path, {.status = status});

    auto *dialog = openFromCard<MessageDialog>(0, Qt::Key_M, QStringLiteral("userMessageDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), "Old");
    dialog->field()->setText(QStringLiteral("Hello there/?"));
    m_server.clearRequests();
    QPointer<MessageDialog> guard(dialog);
    // Unlike the location change, a message is confirmed first, so the answer "yes" has to be
    // supplied.
    updateAnswering(dialog, true);
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(countRequests(m_server, "PUT", path), 1);
    QCOMPARE(m_prompts.notices.first().text, notice);
    // A stored message is reported as Success, where a stored location is reported as Information.
    QCOMPARE(m_prompts.notices.first().severity, status == 200 ? Severity::Success : Severity::Error);
    if (closed) {
        QTRY_VERIFY(!guard || !guard->isVisible());
        QTRY_COMPARE(countRequests(m_server, "GET", usersPath()), 1); // the reload
    } else {
        QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("updateButton"))->isEnabled());
        QVERIFY(dialog->isVisible());
        // The text as typed is still in the field, so the operator can try again without writing
        // it anew.
        QCOMPARE(dialog->message(), "Hello there/?");
        QCOMPARE(countRequests(m_server, "GET", usersPath()), 0);
        dialog->reject();
    }
}

// A change that gets no answer may have reached the back end: the console
// says so, reloads to show what the back end holds, and keeps the dialog and
// its text for the operator to decide.
void TestUserReportPage::unansweredChangeReloadsAndSaysItMayHaveBeenApplied()
{
    openPage({user(7, QStringLiteral("Kiran"))});
    ApiConfig config = ApiConfig::current();
    // With a limit of 1 second the test need not sit through the default one. It is set after
    // openPage(), so the first fetch ran under the usual limit.
    config.requestTimeoutSeconds = 1;
    ApiConfig::setCurrent(config);
    const QByteArray path = tokenPath("/user_message/", "/7/Hello");
    m_server.setReply(path, {.status = 200, .held = true}); // never answered

    auto *dialog = openFromCard<MessageDialog>(0, Qt::Key_M, QStringLiteral("userMessageDialog"));
    QVERIFY(dialog);
    dialog->field()->setText(QStringLiteral("Hello"));
    m_server.clearRequests();
    updateAnswering(dialog, true);
    // Leaves room for the 1 second limit and the reload after it. The notice says what the list
    // now shows, so it comes after the reload, and the GET can be counted below without waiting.
    QTRY_COMPARE_WITH_TIMEOUT(m_prompts.notices.size(), 1, 8000);
    QCOMPARE(m_prompts.notices.first().severity, Severity::Warning);
    QCOMPARE(m_prompts.notices.first().text,
             u"The change may or may not have been applied (No answer from the back end within 1 s); the list now "
             "shows what the back end holds."_qs);
    QCOMPARE(countRequests(m_server, "PUT", path), 1); // never sent twice
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 1); // the reload
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->message(), "Hello");
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("updateButton"))->isEnabled());
    dialog->reject();
    // The configuration applies to the whole process, so the default limit is put back for the
    // tests that follow.
    config.requestTimeoutSeconds = ApiConfig::kDefaultRequestTimeoutSeconds;
    ApiConfig::setCurrent(config);
}

void TestUserReportPage::userMessageBlankIsRefused()
{
    openPage({user(7, QStringLiteral("Kiran"))});
    auto *dialog = openFromCard<MessageDialog>(0, Qt::Key_M, QStringLiteral("userMessageDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), QString()); // absent Message: an empty field

    click(dialog, QStringLiteral("updateButton"));
    QTRY_COMPARE(m_prompts.confirmations.size(), 1);
    // The refusal has no text for "yes", only "Cancel": there is nothing to agree to. No answer is
    // queued for it in this test.
    const Question refusal{QStringLiteral("Update"), QStringLiteral("Blank message can not be updated"), QString(),
                           QStringLiteral("Cancel")};
    QVERIFY(sameQuestion(m_prompts.confirmations.first(), refusal));
    QVERIFY(dialog->isVisible()); // only the refusal closes

    // Three blanks are blank too: the same refusal, nothing asked or sent.
    dialog->field()->setText(QStringLiteral("   "));
    click(dialog, QStringLiteral("updateButton"));
    QTRY_COMPARE(m_prompts.confirmations.size(), 2);
    QVERIFY(sameQuestion(m_prompts.confirmations.last(), refusal));
    // The blanks are gone from the field as well, not just refused.
    QCOMPARE(dialog->message(), QString());
    QCOMPARE(countRequests(m_server, "PUT", "/"), 0);
}

void TestUserReportPage::userMessageWithoutUserIdIsNotSent()
{
    UserDetailsModel nameless = user(7, QStringLiteral("Kiran"));
    // The message path needs the user id, so without one there is no address to send the change
    // to.
    nameless.userId.reset();
    openPage({nameless});
    auto *dialog = openFromCard<MessageDialog>(0, Qt::Key_M, QStringLiteral("userMessageDialog"));
    QVERIFY(dialog);
    dialog->field()->setText(QStringLiteral("Hi"));
    m_server.clearRequests();
    // The question still comes up and is answered; the missing id is reported after that.
    updateAnswering(dialog, true);
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.first().text, "Not saved: The user has no id");
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->message(), "Hi");
    dialog->reject();
}

void TestUserReportPage::commonMessageFlow()
{
    openPage({user(1, QStringLiteral("Ramesh"))});
    const QByteArray path = tokenPath("/common_message/", "/Hello%20all"); // sent trimmed

    // Text left in the dialog is there again when it is reopened (Escape keeps it).
    click(page(), QStringLiteral("infoButton"));
    auto *dialog = dialogNamed<MessageDialog>(page(), QStringLiteral("commonMessageDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), "Upload Message");
    dialog->field()->setText(QStringLiteral(" Hello all "));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    click(page(), QStringLiteral("infoButton"));
    dialog = dialogNamed<MessageDialog>(page(), QStringLiteral("commonMessageDialog"));
    // The blanks at both ends are kept in the dialog. They are trimmed only for the request, whose
    // path ends in "Hello%20all".
    QCOMPARE(dialog->message(), " Hello all ");

    // A failed send keeps the dialog and the text.
    m_server.setReply(path, {.status = 500});
    // The log is not cleared again in this test, so the counts add up over the three sends: 500,
    // 204 and 200 give the 3 PUTs checked at the end.
    m_server.clearRequests();
    updateAnswering(dialog, true);
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(countRequests(m_server, "PUT", path), 1);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->message(), " Hello all ");

    // 204 is not a confirmation: an error notice, and the dialog stays open with the text.
    m_server.setReply(path, {.status = 204});
    QPointer<QDialog> guard(dialog);
    updateAnswering(dialog, true);
    // The notice of the first send is still in the list, so the newest one is read with last().
    QTRY_COMPARE(m_prompts.notices.last().text, notSavedText());
    QCOMPARE(m_prompts.notices.last().severity, Severity::Error);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->message(), " Hello all ");

    // 200: the green notice, the text emptied, the dialog closed.
    m_server.setReply(path, {.status = 200});
    guard = dialog;
    updateAnswering(dialog, true);
    // Only the confirmed send closes the dialog; the two attempts before left it open with its
    // text.
    QTRY_VERIFY(!guard || !guard->isVisible());
    QCOMPARE(countRequests(m_server, "PUT", path), 3);
    QCOMPARE(m_prompts.notices.last().text, "update successfully!");
    QCOMPARE(m_prompts.notices.last().severity, Severity::Success);
    QCOMPARE(countRequests(m_server, "GET", usersPath()), 0); // the common message reloads nothing

    click(page(), QStringLiteral("infoButton"));
    dialog = dialogNamed<MessageDialog>(page(), QStringLiteral("commonMessageDialog"));
    // Escape kept the text, a confirmed send does not: the reopened dialog starts empty.
    QCOMPARE(dialog->message(), QString());
    dialog->reject();
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because a class with Q_OBJECT that is defined in a source file has its meta-object code compiled
// as part of that file.
QTEST_MAIN(TestUserReportPage)
#include "tst_userreportpage.moc"
