// CONFIGURATION against a real local HTTPS back end: what the page fetches
// and shows for each chip, the dialogs of each section and the record they
// act on, the notices, and the cross-check marks.
#include "ChangeOutcomes.h"
#include "MasterDataFixtures.h"
#include "PageDriver.h"
#include "providers/ConfigurationProvider.h"
#include "screens/Configuration/ConfigurationScreen.h"
#include "services/async/Clock.h"
#include "services/text/MasterDataRows.h"
#include "widgets/cards/CardListView.h"
#include "widgets/dialogs/ChangeFlow.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/cards/MasterDataTile.h"
#include "widgets/forms/FormDialog.h"
#include "widgets/controls/OptionDropDown.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace MasterDataFixtures;
using namespace PageDriver;

namespace {

// The times are UTC, and the page shows them 5:30 ahead, so 18:30 falls on the next day: record 1
// (24 January, 18:30Z) is shown as Thu 25-Jan-2024 and record 2 as Fri 26-Jan-2024.
const QByteArray kBankNiftyDates = list({expiry(1, "2024-01-24T18:30:00.000Z"), expiry(2, "2024-01-25T18:30:00.000Z")});
// By the same shift, holiday 11 falls on 26 January, the day of expiry record 2. The cross-check
// mark in marksShowOnRowsTileAndDialog rests on this overlap, so changing either date breaks that
// test.
const QByteArray kHolidays = list({holiday(11, "2024-01-25T18:30:00.000Z", "Republic Day"),
                                   holiday(12, "2024-03-07T18:30:00.000Z", "Mahashivratri")});

} // namespace

// Each test, and each data row of a test, gets a fresh provider and the standard replies from
// init(). Most then call openPage(), which waits for the first fetches and empties the request
// log, so later counts cover the test's own actions. Changes are checked by what reached the
// server, through lastChange() and countRequests(), and what the user was told is read from
// m_prompts. cleanup() takes the page down before the provider it refers to.
class TestConfigurationPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstVisitFetchesThreeAfterTheFirstFrame();
    void chipsFetchAndShowTheirSection();
    void emptyAnswerShowsAnEmptyList();
    void dialogsActOnTheRowTheyWereOpenedFrom();
    void deletionKeepsThePlaceInTheList_data();
    void deletionKeepsThePlaceInTheList();
    void expiryInsertFlow();
    void changeOutcomes_data();
    void changeOutcomes();
    void holidayDialogsShareTheirFields();
    void lotSizeDialogIsNotRefilledByALateFetch();
    void lotSizeNeedsWholeNumbers_data();
    void lotSizeNeedsWholeNumbers();
    void marksShowOnRowsTileAndDialog();

private:
    void openPage();
    QString rowText(CardListView *view, int row) const;
    MasterDataRow lotCard() const;
    void clickLotEdit();
    void pickDate(QWidget *dialog, const QString &field, QDate day);
    QByteArray lastChange() const;

    // One server serves the whole run, so replies and logged requests carry over from test to test
    // unless init() sets them again.
    TestHttpsServer m_server;
    // The provider keeps a pointer to this object and the page is built with it too, so it must
    // outlive both. It is declared before m_provider, and members are destroyed in reverse order.
    ScriptedPrompts m_prompts;
    std::unique_ptr<ConfigurationProvider> m_provider;
    // The QPointer turns null when the page is deleted, so cleanup() can delete it even if a test
    // ended before creating one.
    QPointer<ConfigurationScreen> m_page;
};

void TestConfigurationPage::initTestCase()
{
    m_server.trustInThisProcess();
    pointClientAt(m_server);
    // Today is pinned to 20 January 2024, ahead of the dates in kBankNiftyDates, so nothing that
    // asks the clock depends on the day the tests run.
    Clock::setFixed(QDateTime(QDate(2024, 1, 20), QTime(10, 0)));
}

void TestConfigurationPage::init()
{
    // Assigning a fresh value empties the recorded notices and confirmations and the queued
    // answers, while the object keeps its address.
    m_prompts = ScriptedPrompts();
    m_provider = std::make_unique<ConfigurationProvider>(&m_prompts);
    // The replies are set before every test because several tests replace them, for instance with
    // an empty list or another record.
    m_server.setReply(expiryPath("BANKNIFTY"), {.body = kBankNiftyDates});
    m_server.setReply(expiryPath("NIFTY"), {.body = list({expiry(3, "2024-01-24T18:30:00.000Z", "NIFTY")})});
    m_server.setReply(expiryPath("STOCK"), {.body = list({expiry(4, "2024-01-24T18:30:00.000Z", "STOCK")})});
    m_server.setReply(holidayPath(), {.body = kHolidays});
    m_server.setReply(lotPath("BANKNIFTY"), {.body = envelope(lotSize(1, "BANKNIFTY", "15", "900"))});
    m_server.setReply(lotPath("NIFTY"), {.body = envelope(lotSize(2, "NIFTY", "25", "1800"))});
    m_server.setReply(lotPath("FINNIFTY"), {.body = envelope(lotSize(3, "FINNIFTY", "40", "1800"))});
    // A reply set without a path answers the requests that have no reply of their own, so the
    // POST, PUT and DELETE paths need not be listed. changeOutcomes() replaces just this one to
    // make a change fail while the fetches go on working.
    m_server.setReply({.status = 200, .body = R"({"message":"done"})"}); // every change
    m_server.clearRequests();
}

void TestConfigurationPage::cleanup()
{
    // The page goes first, because it was built on a reference to the provider that is released at
    // the end of this function.
    delete m_page;
    // An answer already on its way still reaches the holder: it lands first.
    QTRY_VERIFY(!m_provider->expiryFetches().busy() && !m_provider->holidayFetches().busy()
                && !m_provider->lotSizeFetches().busy());
    m_provider.reset();
}

// Opens the page and returns once all three first-visit answers are stored. A test that needs
// other data from the first fetch must set its reply before calling this, as
// marksShowOnRowsTileAndDialog does. A reply set afterwards is seen by the next fetch.
void TestConfigurationPage::openPage()
{
    m_page = new ConfigurationScreen(*m_provider, m_prompts);
    m_page->resize(1000, 700);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page))
        qWarning("the page was not exposed");
    QTRY_VERIFY(m_provider->holidayList() && m_provider->lotSizeDetails() && m_provider->expiryDatesList());
    // The three opening fetches are dropped from the log here, so a count of 1 later in a test
    // means one fetch caused by that test.
    m_server.clearRequests();
}

QString TestConfigurationPage::rowText(CardListView *view, int row) const
{
    // Reads the row's display text, in which the parts of a card are joined by commas. A mark,
    // when there is one, comes last.
    return view->model()->index(row, 0).data().toString();
}

// The record the lot-size card paints.
MasterDataRow TestConfigurationPage::lotCard() const
{
    return m_page->lotSizeView()->model()->index(0, 0).data(RecordRole).value<MasterDataRow>();
}

// The edit button is found by geometry and not as a child widget: its rectangle is computed from
// the card's rectangle, and the click goes to the viewport at its centre.
void TestConfigurationPage::clickLotEdit()
{
    CardListView *view = m_page->lotSizeView();
    const QRect item = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, MasterDataTile::editButton(item).center());
}

void TestConfigurationPage::pickDate(QWidget *dialog, const QString &field, QDate day)
{
    // The answer must be queued before the click, since the click is what asks for a date.
    m_prompts.dateAnswers.enqueue(day);
    auto *dateField = dialog->findChild<CustomTextField *>(field);
    QVERIFY(dateField);
    QTest::mouseClick(dateField->editor(), Qt::LeftButton);
    // The field holds the date in ISO form, for example 2024-02-01, which is also the form the
    // request paths carry. The wait matters because callers press a dialog button right after
    // this.
    QTRY_COMPARE(dateField->text(), day.toString(Qt::ISODate));
}

// The method and path of the last request that was not a fetch.
QByteArray TestConfigurationPage::lastChange() const
{
    // Walks the log from the newest entry back, so the reload that follows a change is skipped and
    // the change itself is found. With nothing but fetches in the log the result is empty, which
    // tests use to show that nothing was sent.
    for (auto it = m_server.requests().crbegin(); it != m_server.requests().crend(); ++it)
        if (it->method != "GET")
            return it->method + ' ' + it->rawPath;
    return {};
}

void TestConfigurationPage::firstVisitFetchesThreeAfterTheFirstFrame()
{
    // The page is built here without openPage(), which would wait for the opening fetches and then
    // wipe the log this test has to inspect.
    m_page = new ConfigurationScreen(*m_provider, m_prompts);
    QCOMPARE(m_server.requests().size(), 0); // nothing before the page is drawn
    m_page->show();
    // The three are the expiry dates and the lot size of BANKNIFTY, the instrument selected at the
    // start, and the holidays. The next lines check each path, so a repeated fetch could not stand
    // in for a missing one.
    QTRY_COMPARE(m_server.requests().size(), 3);
    QCOMPARE(countRequests(m_server, "GET", expiryPath("BANKNIFTY")), 1);
    QCOMPARE(countRequests(m_server, "GET", lotPath("BANKNIFTY")), 1);
    QCOMPARE(countRequests(m_server, "GET", holidayPath()), 1);

    QTRY_COMPARE(m_page->shownBody(), m_page->holidayView());
    QCOMPARE(m_page->sectionChips()->selectedValue(), "HOLIDAY");
    // Holidays do not belong to an instrument, so the instrument chips are hidden in this section,
    // and so is the other section's add button.
    QVERIFY(!m_page->instrumentChips()->isVisible());
    QVERIFY(m_page->findChild<QPushButton *>("addHolidayButton")->isVisible());
    QVERIFY(!m_page->findChild<QWidget *>("addExpiryButton")->isVisible());
    QCOMPARE(rowText(m_page->holidayView(), 0), "Fri , 26-Jan-2024, Republic Day");

    // Tapping the chip that is already selected works as a reload: the first fetch plus this one
    // make 2. Other tests use the same step to bring in changed data.
    tapChip(m_page->sectionChips(), "HOLIDAY"); // fetches again
    QTRY_COMPARE(countRequests(m_server, "GET", holidayPath()), 2);
}

void TestConfigurationPage::chipsFetchAndShowTheirSection()
{
    openPage();
    tapChip(m_page->sectionChips(), "EXPIRY");
    // Compared without waiting, because the first visit already stored BANKNIFTY's dates and the
    // switch needs no answer from the server.
    QCOMPARE(m_page->shownBody(), m_page->expiryView());
    QVERIFY(m_page->instrumentChips()->isVisible());
    QVERIFY(m_page->findChild<QWidget *>("addExpiryButton")->isVisible());
    QCOMPARE(rowText(m_page->expiryView(), 0), "Thu 25-Jan-2024, BANKNIFTY");
    QCOMPARE(m_server.requests().size(), 0); // the list was there

    tapChip(m_page->instrumentChips(), "STOCK");
    auto *message = m_page->findChild<QLabel *>("sectionMessage");
    // STOCK has a record in its reply, yet the section shows the message in place of the list. The
    // wait two lines down shows that the answer is stored even so.
    QCOMPARE(m_page->shownBody(), message);
    QCOMPARE(message->text(), "No Data Available");
    QTRY_COMPARE(m_provider->expiryDatesInstrument(), "STOCK"); // fetched and stored all the same

    tapChip(m_page->instrumentChips(), "NIFTY");
    QTRY_COMPARE(m_page->shownBody(), m_page->expiryView());
    QCOMPARE(rowText(m_page->expiryView(), 0), "Thu 25-Jan-2024, NIFTY");

    // LOT-SIZE held BANKNIFTY's record: NIFTY's is fetched, not BANKNIFTY's shown.
    tapChip(m_page->sectionChips(), "LOT-SIZE");
    // The wait is on the card's text, because the record held at the moment of the tap is
    // BANKNIFTY's and the title changes once NIFTY's answer arrives.
    QTRY_COMPARE(lotCard().title, "Lot-Size: 25 | MAX Qty : 1800");
    QCOMPARE(m_page->shownBody()->objectName(), "lotSizeTile");
    QCOMPARE(lotCard().subtitle, "NIFTY");
    tapChip(m_page->instrumentChips(), "FINNIFTY");
    QCOMPARE(m_page->shownBody(), message);
    QCOMPARE(message->text(), "No Data Available");
    // The fetch goes out although the section shows just the message. It asks for the lot size
    // alone, since the fetch follows the selected section and not merely the instrument.
    QTRY_COMPARE(countRequests(m_server, "GET", lotPath("FINNIFTY")), 1);
    QCOMPARE(countRequests(m_server, "GET", expiryPath("FINNIFTY")), 0);
}

void TestConfigurationPage::emptyAnswerShowsAnEmptyList()
{
    openPage();
    tapChip(m_page->sectionChips(), "EXPIRY");
    QCOMPARE(m_page->expiryView()->model()->rowCount(), 2);
    // Replaced after the page is open and before the tap, so the tap's own fetch is the one that
    // gets the empty list.
    m_server.setReply(expiryPath("NIFTY"), {.body = list({})});
    tapChip(m_page->instrumentChips(), "NIFTY");
    auto *message = m_page->findChild<QLabel *>("sectionMessage");
    // This text differs from the "No Data Available" of STOCK: here the server answered and its
    // list was empty, and the message names the instrument.
    QTRY_COMPARE(message->text(), "No Data Found: the back end holds no expiry dates of NIFTY.");
    QCOMPARE(m_page->shownBody(), message);
    // No BANKNIFTY row is left under the NIFTY chip to edit or delete.
    QCOMPARE(m_page->expiryView()->model()->rowCount(), 0);

    // Deleting the last holiday empties the holiday list too.
    tapChip(m_page->sectionChips(), "HOLIDAY");
    QTRY_COMPARE(m_page->shownBody(), m_page->holidayView());
    // The reply is emptied before the deletion is confirmed, because the list is fetched again
    // after it. The scripted server does not remove records by itself.
    m_server.setReply(holidayPath(), {.body = list({})});
    QPointer<QWidget> question = m_page->deleteHoliday(0);
    click(question, "yesButton");
    QTRY_COMPARE(m_page->shownBody(), message);
    QCOMPARE(message->text(), "No Data Found: the back end holds no holidays.");
    QCOMPARE(lastChange(), "DELETE " + tokenPath("/holiday/", "/11"));
}

void TestConfigurationPage::dialogsActOnTheRowTheyWereOpenedFrom()
{
    openPage();
    tapChip(m_page->sectionChips(), "EXPIRY");
    // Both dialogs are opened on row 0 while it holds record 1, and both must go on meaning record
    // 1 whatever row 0 holds later.
    QPointer<FormDialog> edit = m_page->_editcard(0);
    QPointer<QWidget> question = m_page->deleteExpiry(0);
    // A reload puts another record at the top while both are open.
    m_server.setReply(expiryPath("BANKNIFTY"), {.body = list({expiry(9, "2024-01-17T18:30:00.000Z"),
                                                              expiry(1, "2024-01-24T18:30:00.000Z")})});
    tapChip(m_page->instrumentChips(), "BANKNIFTY");
    // Record 9 is now in row 0 and record 1 has moved to row 1. A dialog that looked its row up
    // again when confirmed would change record 9.
    QTRY_COMPARE(m_provider->expiryRows().constFirst().id, 9);

    click(question, "yesButton");
    // The path ends in /1, the id taken when the question was opened, and not in /9.
    QTRY_COMPARE(lastChange(), "DELETE " + tokenPath("/expiry_date/", "/1"));
    QTRY_VERIFY(gone(question));

    // The update is still addressed to record 1 after its deletion, because the scripted server
    // answers any change with success. What counts here is the id in the path.
    pickDate(edit, "expiryDateField", QDate(2024, 2, 1));
    pressAnswering(m_prompts, edit, "updateButton", true);
    QTRY_COMPARE(lastChange(), "PUT " + tokenPath("/expiry_date/", "/1/2024-02-01"));
    QTRY_VERIFY(gone(edit));
}

void TestConfigurationPage::deletionKeepsThePlaceInTheList_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("current");
    // With three holidays, deleting row 1 leaves row 1 current, now holding the former row 2.
    // Deleting row 2 leaves rows 0 and 1, so the current row drops to 1.
    QTest::newRow("a holiday in the middle") << "HOLIDAY" << 1 << 1;
    QTest::newRow("the last holiday") << "HOLIDAY" << 2 << 1;
    QTest::newRow("the first expiry") << "EXPIRY" << 0 << 0;
}

// A deletion confirmed with Enter leaves the keyboard on the list, on the row
// now in the deleted row's place (the last row, when it was the last).
void TestConfigurationPage::deletionKeepsThePlaceInTheList()
{
    QFETCH(QString, section);
    QFETCH(int, deleted);
    QFETCH(int, current);
    QList<Json> records{holiday(11, "2024-01-25T18:30:00.000Z", "Republic Day"),
                        holiday(12, "2024-03-07T18:30:00.000Z", "Mahashivratri"),
                        holiday(13, "2024-03-24T18:30:00.000Z", "Holi")};
    QByteArray path = holidayPath();
    if (section == u"EXPIRY") {
        records = {expiry(1, "2024-01-24T18:30:00.000Z"), expiry(2, "2024-01-25T18:30:00.000Z")};
        path = expiryPath("BANKNIFTY");
    }
    // The lambda captures the records by reference, so calling it again after removeAt() gives the
    // shorter list without building a second fixture.
    const auto reply = [&records] {
        Json array = Json::array();
        for (const Json &record : std::as_const(records))
            array.push_back(record);
        return envelope(std::move(array));
    };
    m_server.setReply(path, {.body = reply()});
    openPage();
    tapChip(m_page->sectionChips(), section);
    CardListView *view = section == u"EXPIRY" ? m_page->expiryView() : m_page->holidayView();
    QTRY_COMPARE(view->model()->rowCount(), records.size());
    records.removeAt(deleted);
    // The shorter list is in place before the deletion is asked for, so the reload finds the row
    // gone.
    m_server.setReply(path, {.body = reply()});

    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(view->model()->index(deleted, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QPointer<QDialog> question = openDialog(m_page, "deleteDialog");
    QVERIFY(question);
    // The key goes to the widget holding the focus inside the dialog, as a real key press would,
    // and to the dialog itself if none does.
    QTest::keyClick(question->focusWidget() ? question->focusWidget() : question.data(), Qt::Key_Return);
    QTRY_VERIFY(gone(question));
    // Compared without waiting: once the question has closed, the reloaded list must already be in
    // the view.
    QCOMPARE(view->model()->rowCount(), records.size());
    QCOMPARE(view->currentIndex().row(), current);
    QCOMPARE(m_page->focusWidget(), view);
}

void TestConfigurationPage::expiryInsertFlow()
{
    openPage();
    tapChip(m_page->sectionChips(), "EXPIRY");
    click(m_page, "addExpiryButton");
    QPointer<FormDialog> dialog = openDialog<FormDialog>(m_page, "expiryInsertDialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), "Insert Expiry Data");
    auto *instrument = dialog->findChild<OptionDropDown *>("instrumentDropDown");
    QCOMPARE(instrument->placeholderText(), "Instrument");
    // Without a choice the value is empty and not the first instrument, so an insert cannot go out
    // for an instrument nobody picked.
    QCOMPARE(instrument->value(), std::nullopt);

    click(dialog, "insertButton"); // nothing chosen yet: said, nothing sent
    QCOMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.last().severity, Severity::Error);
    QVERIFY(m_prompts.confirmations.isEmpty());

    instrument->setCurrentIndex(1);
    // Qt emits activated for a user's choice and not for setCurrentIndex(), so the test emits it
    // to make the choice count.
    Q_EMIT instrument->activated(1);
    QCOMPARE(m_provider->selectedInstrument(), "NIFTY");
    m_prompts.dateAnswers.enqueue(std::nullopt); // a closed picker leaves the field
    QTest::mouseClick(dialog->findChild<CustomTextField *>("expiryDateField")->editor(), Qt::LeftButton);
    // The recorded request shows that the picker was really opened. Without it, the empty field
    // checked next would prove nothing.
    QTRY_COMPARE(m_prompts.datePicks.size(), 1);
    QCOMPARE(m_page->fields().expiryDate, "");
    pickDate(dialog, "expiryDateField", QDate(2024, 1, 25));

    pressAnswering(m_prompts, dialog, "insertButton", true);
    QCOMPARE(m_prompts.confirmations.last().text, "Are you sure you want to insert this record in the list.");
    QTRY_VERIFY(gone(dialog));
    // Instrument and date travel in the path, in that order, and the record has no id yet.
    QCOMPARE(lastChange(), "POST " + tokenPath("/expiry_date/", "/NIFTY/2024-01-25"));
    QCOMPARE(m_prompts.notices.last().text, "Inserted successfully!");
    QCOMPARE(m_prompts.notices.last().severity, Severity::Success);
    // The reload is the chip's list, not the instrument inserted for.
    QCOMPARE(countRequests(m_server, "GET", expiryPath("BANKNIFTY")), 1);
    QCOMPARE(countRequests(m_server, "GET", expiryPath("NIFTY")), 0);
    QCOMPARE(m_page->fields().expiryDate, "");

    // The next insert dialog starts with the instrument chosen last.
    click(m_page, "addExpiryButton");
    QPointer<FormDialog> next = openDialog<FormDialog>(m_page, "expiryInsertDialog");
    QCOMPARE(next->findChild<OptionDropDown *>("instrumentDropDown")->value(), "NIFTY");
}

void TestConfigurationPage::changeOutcomes_data()
{
    // The outcome rows come from a shared helper. The success notice is passed in, and each row
    // supplies the status, the notice and whether the dialog closes.
    ChangeOutcomes::addRows(QStringLiteral("update successfully!"));
}

void TestConfigurationPage::changeOutcomes()
{
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(bool, closed);
    const QString fieldAfter = closed ? QString() : QStringLiteral("2024-02-01"); // emptied only once stored
    openPage();
    tapChip(m_page->sectionChips(), "EXPIRY");
    m_server.setReply({.status = status, .body = R"({"message":"x"})"});
    // Row 1 holds record 2, which is why the path checked at the end has /2/ in it.
    QPointer<FormDialog> edit = m_page->_editcard(1);
    pickDate(edit, "expiryDateField", QDate(2024, 2, 1));
    pressAnswering(m_prompts, edit, "updateButton", true);
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QCOMPARE(m_prompts.notices.last().text, notice);
    // Only status 200 counts as a success here; any other status in the rows must give an error
    // notice.
    QCOMPARE(m_prompts.notices.last().severity, status == 200 ? Severity::Success : Severity::Error);
    // After a failure the dialog stays open and the field keeps its date, so the user can try
    // again without entering it anew.
    QTRY_COMPARE(gone(edit), closed);
    QCOMPARE(m_page->fields().expiryDate, fieldAfter);
    QCOMPARE(lastChange(), "PUT " + tokenPath("/expiry_date/", "/2/2024-02-01"));
}

void TestConfigurationPage::holidayDialogsShareTheirFields()
{
    openPage();
    click(m_page, "addHolidayButton");
    QPointer<FormDialog> insert = openDialog<FormDialog>(m_page, "holidayInsertDialog");
    QCOMPARE(insert->windowTitle(), "Insert Holiday Data");
    type(insert, "holidayField", "Holi / Dhulandi");
    insert->reject(); // Escape: the text stays for the next dialog
    // Row 1 is holiday 12. The edit dialog starts with the text left by the cancelled insert and
    // not with the name of that holiday.
    QPointer<FormDialog> edit = m_page->_holidayeditcard(1);
    QCOMPARE(edit->findChild<QLineEdit *>("holidayField")->text(), "Holi / Dhulandi");
    click(edit, "updateButton"); // no date yet: said, nothing asked
    QCOMPARE(m_prompts.confirmations.size(), 0);
    QCOMPARE(m_prompts.notices.last().text, "Enter the holiday and pick its date first.");
    pickDate(edit, "holidayDateField", QDate(2024, 3, 25));
    pressAnswering(m_prompts, edit, "updateButton", true);
    QTRY_VERIFY(gone(edit));
    // The slash in the name is sent as %2F and the spaces as %20. A bare slash would split the
    // name into two path segments.
    QCOMPARE(lastChange(), "PUT " + tokenPath("/holiday/", "/12/2024-03-25/Holi%20%2F%20Dhulandi"));
    QCOMPARE(m_page->fields().holiday, "");
    QCOMPARE(m_page->fields().holidayDate, "");
    QCOMPARE(countRequests(m_server, "GET", holidayPath()), 1);
}

void TestConfigurationPage::lotSizeDialogIsNotRefilledByALateFetch()
{
    openPage();
    tapChip(m_page->sectionChips(), "LOT-SIZE");
    clickLotEdit();
    QPointer<FormDialog> dialog = openDialog<FormDialog>(m_page, "lotSizeDialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel *>("lotInstrument")->text(), "BANKNIFTY");
    QCOMPARE(dialog->findChild<QLineEdit *>("lotSizeField")->text(), "15");
    QCOMPARE(dialog->findChild<QLineEdit *>("maxQtyField")->text(), "900");
    type(dialog, "lotSizeField", "25");
    type(dialog, "maxQtyField", "1800");

    // A fetch started earlier ends now with another record.
    m_server.setReply(lotPath("BANKNIFTY"), {.body = envelope(lotSize(77, "BANKNIFTY", "30", "600"))});
    tapChip(m_page->instrumentChips(), "BANKNIFTY");
    QTRY_COMPARE(m_provider->lotSizeDetails()->id, 77);
    QCOMPARE(dialog->findChild<QLineEdit *>("lotSizeField")->text(), "25");
    QCOMPARE(dialog->findChild<QLineEdit *>("maxQtyField")->text(), "1800");

    pressAnswering(m_prompts, dialog, "updateButton", true);
    QTRY_VERIFY(gone(dialog));
    // Both the id and the numbers are the dialog's own: record 1 from when it was opened, and 25
    // and 1800 as typed.
    QCOMPARE(lastChange(), "PUT " + tokenPath("/lot_size/", "/1/25/1800"));
}

void TestConfigurationPage::lotSizeNeedsWholeNumbers_data()
{
    QTest::addColumn<QString>("lotSize");
    QTest::addColumn<QString>("maxQty");
    // The column holds either the request expected or, when it begins with "Not sent", the notice
    // expected. The test branches on that prefix.
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("25 and 1800") << "25" << "1800" << QByteArray("PUT " + tokenPath("/lot_size/", "/1/25/1800"));
    QTest::newRow("25.5 sends nothing") << "25.5" << "1800" << QByteArray("Not sent: Lot-Size is not a whole number.");
    // The space before 1800 is enough for a refusal: the text is not trimmed into a valid number.
    QTest::newRow("blank max sends nothing") << "25" << " 1800" << QByteArray("Not sent: Max-Qty is not a whole number.");
}

void TestConfigurationPage::lotSizeNeedsWholeNumbers()
{
    QFETCH(QString, lotSize);
    QFETCH(QString, maxQty);
    QFETCH(QByteArray, sent);
    openPage();
    tapChip(m_page->sectionChips(), "LOT-SIZE");
    QPointer<FormDialog> dialog = m_page->_loteditcard();
    type(dialog, "lotSizeField", lotSize);
    type(dialog, "maxQtyField", maxQty);
    // The yes is queued for every row, so the valid row can go through, while in the refused rows
    // no question comes up to use it.
    m_prompts.confirmAnswers.enqueue(true);
    click(dialog, "updateButton");
    if (sent.startsWith("Not sent")) {
        QCOMPARE(m_prompts.notices.last().text, QString::fromUtf8(sent));
        QVERIFY(m_prompts.confirmations.isEmpty()); // refused before anything is asked or sent
        QVERIFY(dialog->isVisible());
        QCOMPARE(lastChange(), QByteArray());
    } else {
        QTRY_VERIFY(gone(dialog));
        QCOMPARE(lastChange(), sent);
    }
}

void TestConfigurationPage::marksShowOnRowsTileAndDialog()
{
    // Set before openPage(), whose first fetch reads it. 1810 = 72 × 25 + 10, so the remainder of
    // 10 raises the mark.
    m_server.setReply(lotPath("BANKNIFTY"), {.body = envelope(lotSize(1, "BANKNIFTY", "25", "1810"))});
    openPage();
    tapChip(m_page->sectionChips(), "EXPIRY");
    QCOMPARE(rowText(m_page->expiryView(), 0), "Thu 25-Jan-2024, BANKNIFTY");
    // Record 2 is shown as 26 January, the date of holiday 11, so its row names that holiday. The
    // row above, one day earlier, stays unmarked.
    QCOMPARE(rowText(m_page->expiryView(), 1), "Fri 26-Jan-2024, BANKNIFTY, Falls on a holiday: Republic Day");

    tapChip(m_page->sectionChips(), "LOT-SIZE");
    QCOMPARE(m_page->shownBody(), m_page->lotSizeView());
    QCOMPARE(lotCard().mark, "Max-Qty 1810 is not a multiple of the Lot-Size 25"); // painted after "⚠ "

    // The dialog says so while the numbers are typed, and refuses to send them.
    QPointer<FormDialog> dialog = m_page->_loteditcard();
    auto *dialogMark = dialog->findChild<QLabel *>("lotSizeMark");
    QVERIFY(dialogMark->isVisible());
    // 1800 is exactly 72 × 25, so the mark disappears while typing, before anything is sent.
    type(dialog, "maxQtyField", "1800");
    QVERIFY(!dialogMark->isVisible());
    // Zero has a message of its own, as no quantity can be checked as a multiple of it. The same
    // wording, with "Not sent:" in front, is used when the update is refused.
    type(dialog, "lotSizeField", "0");
    QCOMPARE(dialogMark->text(), "⚠ Lot-Size must be above zero");
    click(dialog, "updateButton");
    QCOMPARE(m_prompts.notices.last().text, "Not sent: Lot-Size must be above zero.");
    QVERIFY(m_prompts.confirmations.isEmpty());
    QCOMPARE(lastChange(), QByteArray());
}

QTEST_MAIN(TestConfigurationPage)
#include "tst_configurationpage.moc"
