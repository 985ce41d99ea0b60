// The guard rails before a change is sent, as one table over every dialog
// that changes the trading engine's data, against a real local HTTPS back
// end: an input is refused with a given text and nothing is sent, or it is
// sent as a given request (after the given question).
#include "MasterDataFixtures.h"
#include "PageDriver.h"
#include "providers/CompanyDirectory.h"
#include "providers/ConfigurationProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/UserDirectory.h"
#include "screens/Configuration/ConfigurationScreen.h"
#include "screens/EquityAchiver/EquityAchiverScreen.h"
#include "screens/UserReport/MessageDialog.h"
#include "screens/UserReport/UserReportScren.h"
#include "NoPrinter.h"
#include "UserFixtures.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/forms/FormDialog.h"
#include "widgets/controls/OptionDropDown.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace MasterDataFixtures;
using namespace PageDriver;

namespace {

// Mon 26-Jan-2026 is Republic Day; BANKNIFTY expires on Wed 28-Jan-2026 (id 1)
// and Wed 04-Feb-2026 (id 2).
const QByteArray kHolidays = list({holiday(11, "2026-01-25T18:30:00.000Z", "Republic Day"),
                                   holiday(12, "2026-03-03T18:30:00.000Z", "Holi")});
// The back end sends UTC instants for midnight in India (UTC+5:30): 2026-01-27T18:30Z is
// 2026-01-28 00:00 there, so id 1 reads as Wed 28-Jan. A day written here must be one earlier than
// the day the table expects.
const QByteArray kExpiries = list({expiry(1, "2026-01-27T18:30:00.000Z"), expiry(2, "2026-02-03T18:30:00.000Z")});
// Row 0 (id 1) and row 2 (id 3) hold one symbol and exchange once case and trailing blanks are
// ignored. The insert, rename and delete cases rest on that pair, and the update and delete cases
// address rows by their position here.
const QByteArray kCompanies = list({company(1, "TCS", "NSE", "Tata Consultancy Services"),
                                    company(2, "INFY", "NSE", "Infosys"), company(3, "tcs ", "nse", "Tata (old row)"),
                                    company(4, "RELIANCE", "BSE", "Reliance Industries")});

// The auto-trade case without inputs presses update with this 150 untouched, so the refusal has to
// come from the held value and not from something typed.
UserDetailsModel userWithHeldPercent()
{
    UserDetailsModel kiran = UserFixtures::user(7, QStringLiteral("Kiran"));
    kiran.NIFTY = QStringLiteral("150"); // what the back end holds already breaks the rule
    return kiran;
}

// Both tests are needed. A PUT to /lot_size/ shares its path with a fetch and differs by method,
// while /deleteCompanyData/ goes out as a GET and differs by path. Judged by method alone, the
// company changes would be missed and their refusals would prove nothing.
bool isFetch(const TestHttpsServer::Request &request)
{
    if (request.method != "GET")
        return false;
    // Just the beginning is compared, because the rest of the path varies with the request. A new
    // list that the pages load must be added here, or its GET is counted as a change and breaks
    // the refused rows.
    for (const QByteArray fetched : {"/allusers/", "/holiday/", "/expiry_date/", "/lot_size/", "/companyList/"})
        if (request.rawPath.startsWith(fetched))
            return true;
    return false;
}

} // namespace

// One table row is one case. init() builds new providers and replies, a driver function works one
// dialog as an operator would, and refusedOrSent() then compares what m_prompts was asked to show
// and what m_server received with the row. cleanup() takes the page down before the next row.
class TestGuardRails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refusedOrSent_data();
    void refusedOrSent();

private:
    // Each opens its page and dialog, enters the inputs and presses the
    // button that sends (answering "Sure" to any question); returns the
    // dialog for its record-name line.
    QWidget *lotSizeDialog(const QStringList &inputs);
    QWidget *expiryInsert(const QStringList &inputs);
    QWidget *expiryEdit(const QStringList &inputs);
    QWidget *holidayInsert(const QStringList &inputs);
    QWidget *holidayEdit(const QStringList &inputs);
    QWidget *companyInsert(const QStringList &inputs);
    QWidget *companyUpdate(const QStringList &inputs);
    QWidget *companyDelete(const QStringList &inputs);
    QWidget *autoTrade(const QStringList &inputs);
    QWidget *userMessage(const QStringList &inputs);
    QWidget *commonMessage(const QStringList &inputs);

    ConfigurationScreen *configurationPage(const QString &section);
    EquityAchiverScreen *equityPage();
    UserReportScren *userReportPage();
    void pickDate(QWidget *dialog, const QString &field, const QString &day);
    void show(QWidget *page);
    QList<TestHttpsServer::Request> changes() const;

    // Shared by all rows, so the replies are set again and the request log is emptied in init().
    TestHttpsServer m_server;
    // The providers keep its address and the pages a reference, so it is declared before the
    // providers and is destroyed after them.
    ScriptedPrompts m_prompts;
    NoPrinter m_printer;
    std::unique_ptr<ConfigurationProvider> m_configuration;
    std::unique_ptr<CompanyDirectory> m_companies;
    std::unique_ptr<DashboardProvider> m_dashboard;
    // Not an owner: cleanup() deletes the page. The pointer turns null if the page goes earlier,
    // and deleting null does nothing, so a row that failed before opening a page is cleaned up the
    // same way.
    QPointer<QWidget> m_page;
};

// Runs once, before the first row. The server's certificate has to be trusted in this process
// before a provider makes its first HTTPS request.
void TestGuardRails::initTestCase()
{
    m_server.trustInThisProcess();
    pointClientAt(m_server);
}

// Runs before each row. New providers start without lists, so the waits in the page helpers cannot
// be met by data left from the row before.
void TestGuardRails::init()
{
    // Assigned in place, which keeps its address valid and drops answers left in the queues: a row
    // refused by a notice leaves its queued "Sure" unused, and the next row must not find it.
    m_prompts = ScriptedPrompts();
    m_configuration = std::make_unique<ConfigurationProvider>(&m_prompts);
    m_companies = std::make_unique<CompanyDirectory>(&m_prompts);
    m_dashboard = std::make_unique<DashboardProvider>(&m_prompts);
    m_server.setReply(holidayPath(), {.body = kHolidays});
    m_server.setReply(expiryPath("BANKNIFTY"), {.body = kExpiries});
    // NIFTY gets a list without rows of its own; otherwise the general reply below would answer
    // for it with a body that is no list.
    m_server.setReply(expiryPath("NIFTY"), {.body = list({})});
    m_server.setReply(lotPath("BANKNIFTY"), {.body = envelope(lotSize(5, "BANKNIFTY", "15", "900"))});
    m_server.setReply(companyPath(), {.body = kCompanies});
    m_server.setReply(tokenPath("/allusers/"), {.body = UserFixtures::body({userWithHeldPercent()})});
    // Without a path this is the answer for whatever has no reply above. A change that should have
    // been refused therefore succeeds, and shows up in changes() instead of as a server error.
    m_server.setReply({.status = 200, .body = R"({"message":"done"})"}); // every change
    // Last, so that changes() counts from an empty log for this row.
    m_server.clearRequests();
}

// The order matters: first the page, which refers to the providers, then the fetches still
// running, then the providers those fetches report to.
void TestGuardRails::cleanup()
{
    delete m_page;
    QTRY_VERIFY(!m_configuration->expiryFetches().busy() && !m_configuration->holidayFetches().busy()
                && !m_configuration->lotSizeFetches().busy() && !m_companies->fetches().busy());
    m_dashboard.reset();
    m_companies.reset();
    m_configuration.reset();
}

// m_page is set before the window check, so cleanup() deletes the page even when it is not
// exposed. A failed QVERIFY leaves this helper alone; its callers run on, and refusedOrSent()
// looks for the failure afterwards.
void TestGuardRails::show(QWidget *page)
{
    m_page = page;
    page->resize(1000, 700);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

// Opens the page and taps the chip once holidays, lot size and expiry dates have all arrived.
// Every section waits for all three, because a dialog checks against more than its own list: a new
// expiry is compared with the holidays too.
ConfigurationScreen *TestGuardRails::configurationPage(const QString &section)
{
    auto *page = new ConfigurationScreen(*m_configuration, m_prompts);
    show(page);
    QTest::qWaitFor([this] {
        return m_configuration->holidayList() && m_configuration->lotSizeDetails() && m_configuration->expiryDatesList();
    });
    tapChip(page->sectionChips(), section);
    return page;
}

// The wait is for the four rows of kCompanies, and the number must follow that list. The edit
// dialog is opened by row number and a new symbol is compared with the loaded rows, so an early
// start would test against a partly filled page.
EquityAchiverScreen *TestGuardRails::equityPage()
{
    auto *page = new EquityAchiverScreen(*m_companies, m_prompts);
    show(page);
    QTest::qWaitFor([this] { return m_companies->allCompanyList().size() == 4; });
    return page;
}

// Users and auto-trade come from one DashboardProvider. The wait is for the single user init()
// serves, since the drivers take first() of the list, which must not be empty.
UserReportScren *TestGuardRails::userReportPage()
{
    UserDirectory &users = m_dashboard->userDirectory();
    auto *page = new UserReportScren(users, m_dashboard->autoTrade(), m_prompts, m_printer);
    show(page);
    QTest::qWaitFor([&users] { return users.userDetailsList().size() == 1; });
    return page;
}

// The answer is queued before the click, because the click is what makes the dialog ask m_prompts
// for a date. The field then has to show the same ISO day, which proves the answer was taken
// before a button is pressed.
void TestGuardRails::pickDate(QWidget *dialog, const QString &field, const QString &day)
{
    m_prompts.dateAnswers.enqueue(QDate::fromString(day, Qt::ISODate));
    auto *dateField = dialog->findChild<CustomTextField *>(field);
    QVERIFY(dateField);
    QTest::mouseClick(dateField->editor(), Qt::LeftButton);
    QTRY_COMPARE(dateField->text(), day);
}

// Every request that was not a fetch.
QList<TestHttpsServer::Request> TestGuardRails::changes() const
{
    QList<TestHttpsServer::Request> found;
    for (const TestHttpsServer::Request &request : m_server.requests())
        if (!isFetch(request))
            found.append(request);
    return found;
}

// Inputs: lot size, maximum quantity. The record edited is the BANKNIFTY one with id 5 from
// init(), which is why the expected paths contain /5/.
QWidget *TestGuardRails::lotSizeDialog(const QStringList &inputs)
{
    ConfigurationScreen *page = configurationPage(QStringLiteral("LOT-SIZE"));
    FormDialog *dialog = page->_loteditcard();
    type(dialog, "lotSizeField", inputs[0]);
    type(dialog, "maxQtyField", inputs[1]);
    click(dialog, "updateButton");
    return dialog;
}

// Inputs: instrument, ISO day.
QWidget *TestGuardRails::expiryInsert(const QStringList &inputs)
{
    ConfigurationScreen *page = configurationPage(QStringLiteral("EXPIRY"));
    // Chosen on the provider before the dialog opens, so the drop-down is not worked here. The
    // choice is still checked, as the expected path ends in /BANKNIFTY/ and the day.
    m_configuration->updateSelectedInstrument(inputs[0]);
    FormDialog *dialog = page->_insertcard();
    pickDate(dialog, "expiryDateField", inputs[1]);
    click(dialog, "insertButton");
    return dialog;
}

// Inputs: row number, new ISO day. Row 0 is the expiry with id 1. toInt() gives 0 for text that is
// no number, so a mistyped row in the table would edit the first record.
QWidget *TestGuardRails::expiryEdit(const QStringList &inputs)
{
    ConfigurationScreen *page = configurationPage(QStringLiteral("EXPIRY"));
    FormDialog *dialog = page->_editcard(inputs[0].toInt());
    pickDate(dialog, "expiryDateField", inputs[1]);
    click(dialog, "updateButton");
    return dialog;
}

// Inputs: name, ISO day. The name is typed with its blanks, as trimming is part of what is tested.
QWidget *TestGuardRails::holidayInsert(const QStringList &inputs)
{
    ConfigurationScreen *page = configurationPage(QStringLiteral("HOLIDAY"));
    FormDialog *dialog = page->_insertholidaycard();
    type(dialog, "holidayField", inputs[0]);
    pickDate(dialog, "holidayDateField", inputs[1]);
    click(dialog, "insertButton");
    return dialog;
}

// Inputs: row number, name, new ISO day. Row 1 is Holi, id 12.
QWidget *TestGuardRails::holidayEdit(const QStringList &inputs)
{
    ConfigurationScreen *page = configurationPage(QStringLiteral("HOLIDAY"));
    FormDialog *dialog = page->_holidayeditcard(inputs[0].toInt());
    type(dialog, "holidayField", inputs[1]);
    pickDate(dialog, "holidayDateField", inputs[2]);
    click(dialog, "updateButton");
    return dialog;
}

// Inputs: symbol, exchange, company name. The exchange is used first, because it is set on the
// directory before the dialog is opened.
QWidget *TestGuardRails::companyInsert(const QStringList &inputs)
{
    EquityAchiverScreen *page = equityPage();
    m_companies->updateselectedItem(inputs[1]);
    FormDialog *dialog = page->_insertcard();
    type(dialog, "symbolField", inputs[0]);
    type(dialog, "companyField", inputs[2]);
    click(dialog, "insertButton");
    return dialog;
}

// Inputs: row number, symbol, company name. The exchange is left alone, so the request must carry
// the one the row already has: NSE for INFY.
QWidget *TestGuardRails::companyUpdate(const QStringList &inputs)
{
    EquityAchiverScreen *page = equityPage();
    FormDialog *dialog = page->_editcard(inputs[0].toInt());
    type(dialog, "symbolField", inputs[1]);
    type(dialog, "companyField", inputs[2]);
    click(dialog, "updateButton");
    return dialog;
}

// Input: row number. Delete is a button of the edit dialog, and the fields stay as they were
// filled from the row.
QWidget *TestGuardRails::companyDelete(const QStringList &inputs)
{
    EquityAchiverScreen *page = equityPage();
    FormDialog *dialog = page->_editcard(inputs[0].toInt());
    click(dialog, "deleteButton");
    return dialog;
}

// Inputs: none, to send the allocations as held, or the object name of one field and the text for
// it.
QWidget *TestGuardRails::autoTrade(const QStringList &inputs)
{
    UserReportScren *page = userReportPage();
    page->openAutoTrade(m_dashboard->userDirectory().userDetailsList().first());
    auto *dialog = openDialog(page, "autoTradeDialog");
    if (!inputs.isEmpty()) {
        auto *field = dialog->findChild<QLineEdit *>(inputs[0]);
        // Emptied first, or the keys would be added to the held value: 40 typed behind 150 would
        // read 15040.
        field->clear();
        QTest::keyClicks(field, inputs[1]);
    }
    click(dialog, "updateButton");
    return dialog;
}

// Input: the message. The driver opens this dialog itself, where commonMessage() lets the page
// open its dialog and then finds it by name.
QWidget *TestGuardRails::userMessage(const QStringList &inputs)
{
    UserReportScren *page = userReportPage();
    MessageDialog *dialog = page->_userMessage(m_dashboard->userDirectory().userDetailsList().first());
    dialog->open();
    dialog->field()->setText(inputs[0]);
    click(dialog, "updateButton");
    return dialog;
}

QWidget *TestGuardRails::commonMessage(const QStringList &inputs)
{
    UserReportScren *page = userReportPage();
    page->openCommonMessage();
    auto *dialog = openDialog<MessageDialog>(page, "commonMessageDialog");
    dialog->field()->setText(inputs[0]);
    click(dialog, "updateButton");
    return dialog;
}

// The `sent` column decides how a row is judged. Empty means refused: `refusal` is compared and
// `question` is not looked at. Filled means sent: `question` is compared and `refusal` is not
// looked at. A text put in the wrong column would go unchecked.
void TestGuardRails::refusedOrSent_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("refusal");  // the notice or refusal that stops it; empty: it is sent
    QTest::addColumn<QString>("question"); // the confirmation asked before sending; empty: none
    QTest::addColumn<QByteArray>("sent");  // method, path and, when there is one, the body
    QTest::addColumn<QString>("recordName"); // what the dialog says it changes; empty: not checked

    const QString areYouSure = QStringLiteral("Are you sure");
    const QString insertSure = QStringLiteral("Are you sure you want to insert this record in the list.");
    // The cases append lot and maximum, so 25 and 1800 end the path as /5/25/1800.
    const QByteArray lot = "PUT " + tokenPath("/lot_size/", "/5/");

    // Lot size and maximum quantity.
    QTest::newRow("lot 0") << "lot" << QStringList{"0", "900"} << "Not sent: Lot-Size must be above zero." << ""
                           << QByteArray() << "";
    QTest::newRow("lot -5") << "lot" << QStringList{"-5", "900"} << "Not sent: Lot-Size must be above zero." << ""
                            << QByteArray() << "";
    // 72 lots of 25 make 1800, which leaves 10 over from 1810. The accepted case below uses 1800
    // itself, so the pair shows both sides of the rule.
    QTest::newRow("max not a multiple")
        << "lot" << QStringList{"25", "1810"} << "Not sent: Max-Qty 1810 is not a multiple of the Lot-Size 25."
        << "" << QByteArray() << "";
    // Beyond even an unsigned 64-bit number, whose largest value is 18446744073709551615. It has
    // to be refused for its length before any arithmetic, or a failed conversion could pass as
    // some other quantity.
    QTest::newRow("max of 20 digits")
        << "lot" << QStringList{"25", "99999999999999999999"}
        << "Not sent: Max-Qty has 20 digits: too long for a number." << "" << QByteArray() << "";
    QTest::newRow("lot 25 max 1800") << "lot" << QStringList{"25", "1800"} << "" << areYouSure << lot + "25/1800"
                                     << "";

    // Expiry dates: the findings are asked about, then sent.
    QTest::newRow("expiry on a holiday")
        << "expiryInsert" << QStringList{"BANKNIFTY", "2026-01-26"} << ""
        << "Mon 26-Jan-2026 is a holiday (Republic Day). Save anyway?"
        << "POST " + tokenPath("/expiry_date/", "/BANKNIFTY/2026-01-26") << "";
    QTest::newRow("expiry on a Saturday")
        << "expiryInsert" << QStringList{"BANKNIFTY", "2026-01-24"} << "" << "Sat 24-Jan-2026 is a Saturday. Save anyway?"
        << "POST " + tokenPath("/expiry_date/", "/BANKNIFTY/2026-01-24") << "";
    QTest::newRow("expiry twice")
        << "expiryInsert" << QStringList{"BANKNIFTY", "2026-01-28"} << ""
        << "Wed 28-Jan-2026 is already an expiry of BANKNIFTY. Save anyway?"
        << "POST " + tokenPath("/expiry_date/", "/BANKNIFTY/2026-01-28") << "";
    // A Thursday that is neither a holiday nor an expiry in the fixtures. With nothing found, the
    // ordinary insert question is asked instead of "Save anyway?".
    QTest::newRow("plain expiry") << "expiryInsert" << QStringList{"BANKNIFTY", "2026-01-29"} << "" << insertSure
                                  << "POST " + tokenPath("/expiry_date/", "/BANKNIFTY/2026-01-29") << "";
    // Id 1 moves from 28-Jan onto the day of id 2. The record-name line must still give the old
    // day, so the operator sees which record is being changed.
    QTest::newRow("expiry moved onto another")
        << "expiryEdit" << QStringList{"0", "2026-02-04"} << ""
        << "Wed 04-Feb-2026 is already an expiry of BANKNIFTY. Save anyway?"
        << "PUT " + tokenPath("/expiry_date/", "/1/2026-02-04")
        << "Changing the BANKNIFTY expiry of Wed 28-Jan-2026";
    // The record being edited has to be left out of the search for duplicates; otherwise saving it
    // unchanged would report its own day as already taken.
    QTest::newRow("expiry kept on its own day")
        << "expiryEdit" << QStringList{"0", "2026-01-28"} << "" << areYouSure
        << "PUT " + tokenPath("/expiry_date/", "/1/2026-01-28") << "";

    // Holidays: names trimmed, never blank; findings asked about.
    QTest::newRow("holiday of blanks") << "holidayInsert" << QStringList{"   ", "2026-01-27"}
                                       << "Enter the holiday and pick its date first." << "" << QByteArray() << "";
    // The blanks around the name must be gone from the path, while the Sunday is merely asked
    // about and can be confirmed.
    QTest::newRow("holiday on a Sunday, trimmed")
        << "holidayInsert" << QStringList{"  Diwali ", "2026-11-08"} << "" << "Sun 08-Nov-2026 is a Sunday. Save anyway?"
        << "POST " + tokenPath("/holiday/", "/2026-11-08/Diwali") << "";
    // Holi is served as 2026-03-03T18:30Z and so named as 04-Mar. Its new day belongs to Republic
    // Day, id 11, which is the name the question has to give.
    QTest::newRow("holiday twice")
        << "holidayEdit" << QStringList{"1", "Holi", "2026-01-26"} << ""
        << "Mon 26-Jan-2026 is already a holiday (Republic Day). Save anyway?"
        << "PUT " + tokenPath("/holiday/", "/12/2026-01-26/Holi") << "Changing the holiday Holi of Wed , 04-Mar-2026";

    // Companies: trimmed, never blank, never a second row with one symbol and exchange.
    QTest::newRow("company again, other case and blanks")
        << "companyInsert" << QStringList{" tcs", "NSE", "Tata"}
        << "Not sent: tcs on NSE is already listed: TCS / NSE / Tata Consultancy Services (id 1)." << ""
        << QByteArray() << "";
    QTest::newRow("company symbol of blanks") << "companyInsert" << QStringList{"   ", "NSE", "Blank Ltd"}
                                              << "Enter the symbol and the company first." << "" << QByteArray() << "";
    // Symbol and exchange form the key together, so TCS on NSE does not stand in the way of TCS on
    // BSE. The body is compared byte for byte, hence the trimmed values and the fixed order of the
    // JSON keys.
    QTest::newRow("company on another exchange")
        << "companyInsert" << QStringList{"TCS ", "BSE", " Tata on BSE"} << "" << insertSure
        << "GET " + tokenPath("/insertCompanyData/") + R"( {"symbol":"TCS","exchange":"BSE","name":"Tata on BSE"})"
        << "";
    // Row 1 is INFY, id 2. Ids 1 and 3 both match the new key, and the refusal names the first of
    // them.
    QTest::newRow("company renamed onto another")
        << "companyUpdate" << QStringList{"1", "TCS", "Infosys"}
        << "Not sent: TCS on NSE is already listed: TCS / NSE / Tata Consultancy Services (id 1)." << ""
        << QByteArray() << "Changing INFY / NSE / Infosys (id 2)";
    // Just the name changes. The row's own symbol and exchange must not count as a duplicate, or
    // no company could be renamed.
    QTest::newRow("company keeps its own key")
        << "companyUpdate" << QStringList{"1", "INFY", "Infosys Ltd"} << "" << areYouSure
        << "GET " + tokenPath("/updateCompanyData/")
               + R"( {"id":2,"symbol":"INFY","exchange":"NSE","name":"Infosys Ltd"})"
        << "";
    // The request holds symbol and exchange but no id, so it cannot single out one row. Ids 1 and
    // 3 match, and the question has to list both before it is sent.
    QTest::newRow("delete a company held twice")
        << "companyDelete" << QStringList{"0"} << ""
        << "The back end deletes every company with the symbol TCS on NSE, not only this one. These 2 rows go:\n"
           "\u2022 TCS / NSE / Tata Consultancy Services (id 1)\n\u2022 tcs  / nse / Tata (old row) (id 3)\n"
           "Delete all 2?"
        << "GET " + tokenPath("/deleteCompanyData/") + R"( {"symbol":"TCS","exchange":"NSE"})" << "";

    // Auto-trade allocations: numbers from 0 to 100; a held value that is
    // not must be corrected first.
    QTest::newRow("held 150 is shown and refused")
        << "autoTrade" << QStringList{} << "Not sent: Nifty % Allocation must be a number from 0 to 100 (it is \"150\")."
        << "" << QByteArray() << "";
    QTest::newRow("% abc") << "autoTrade" << QStringList{"percentNifty", "abc"}
                           << "Not sent: Nifty % Allocation must be a number from 0 to 100 (it is \"abc\")." << ""
                           << QByteArray() << "";
    // The number is too large for an integer, yet the refusal quotes every digit typed: the
    // message is built from the text and not from a converted value.
    QTest::newRow("% of 20 digits")
        << "autoTrade" << QStringList{"percentNifty", "99999999999999999999"}
        << "Not sent: Nifty % Allocation must be a number from 0 to 100 (it is \"99999999999999999999\")." << ""
        << QByteArray() << "";
    // Sent without a question. The column gives method and path alone; refusedOrSent() looks for
    // the 40 in the body.
    QTest::newRow("% 40 corrects it") << "autoTrade" << QStringList{"percentNifty", "40"} << "" << ""
                                      << "POST " + tokenPath("/auto_trade/") << "";

    // Messages: trimmed, never blank.
    QTest::newRow("user message of blanks") << "userMessage" << QStringList{"   "}
                                            << "Blank message can not be updated" << "" << QByteArray() << "";
    // The outer blanks go and the inner one is kept, written as %20 in the path. The user's id 7
    // precedes it. U+2068 and U+2069 isolate the name, so that one in a right-to-left script
    // cannot reorder the text around it.
    QTest::newRow("user message trimmed")
        << "userMessage" << QStringList{"  Call us  "} << "" << areYouSure
        << "PUT " + UserFixtures::tokenPath("/user_message/", "/7/Call%20us")
        << "The message shown to \u2068Kiran\u2069 (Login Id \u2068LOGIN7\u2069)";
    // A tab counts as blank as well, so testing for spaces alone would let this message through.
    QTest::newRow("common message of blanks") << "commonMessage" << QStringList{" \t "}
                                              << "Blank message can not be updated" << "" << QByteArray() << "";
    QTest::newRow("common message trimmed") << "commonMessage" << QStringList{" Market opens late "} << ""
                                            << areYouSure
                                            << "PUT " + UserFixtures::tokenPath("/common_message/", "/Market%20opens%20late")
                                            << "";
}

// Qt Test runs this once for each row of refusedOrSent_data(). The driver does all the input; what
// follows is judgement, with the refused rows ending at the early return and the sent rows going
// on below it.
void TestGuardRails::refusedOrSent()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, inputs);
    QFETCH(QString, refusal);
    QFETCH(QString, question);
    QFETCH(QByteArray, sent);
    QFETCH(QString, recordName);

    // Every name in the `dialog` column needs an entry here: value() of an unknown name gives a
    // null member pointer, and calling through it is undefined.
    const QHash<QString, QWidget *(TestGuardRails::*)(const QStringList &)> drivers{
        {"lot", &TestGuardRails::lotSizeDialog},           {"expiryInsert", &TestGuardRails::expiryInsert},
        {"expiryEdit", &TestGuardRails::expiryEdit}, {"holidayInsert", &TestGuardRails::holidayInsert},
        {"holidayEdit", &TestGuardRails::holidayEdit}, {"companyInsert", &TestGuardRails::companyInsert},
        {"companyUpdate", &TestGuardRails::companyUpdate}, {"companyDelete", &TestGuardRails::companyDelete},
        {"autoTrade", &TestGuardRails::autoTrade},   {"userMessage", &TestGuardRails::userMessage},
        {"commonMessage", &TestGuardRails::commonMessage}};
    // Queued before the driver runs, as the question comes up while the button is being pressed.
    // It also makes the refused rows stricter: nothing may be sent although the answer would have
    // been yes.
    m_prompts.confirmAnswers.enqueue(true); // "Sure" to whatever is asked
    // A QPointer, because a dialog that has done its work may be deleted while the checks below
    // still wait.
    QPointer<QWidget> opened = (this->*drivers.value(dialog))(inputs);
    // A failed check inside a helper ends that helper and not this function. Without this test the
    // row would go on to judge a dialog that was never filled in properly.
    if (QTest::currentTestFailed())
        return;
    if (!recordName.isEmpty())
        QCOMPARE(opened->findChild<QLabel *>("recordName")->text(), recordName);

    if (sent.isEmpty()) {
        // Refused: by a notice, or by a question that can only be closed.
        const bool byQuestion = !m_prompts.confirmations.isEmpty();
        // value(0) gives a default notice when none was shown, so a missing refusal fails as a
        // text comparison and not as an access outside the list.
        const QString said = byQuestion ? m_prompts.confirmations.last().text : m_prompts.notices.value(0).text;
        QTRY_COMPARE(said, refusal);
        if (byQuestion)
            QCOMPARE(m_prompts.confirmations.last().yes, QString());
        QVERIFY(changes().isEmpty());
        QVERIFY(opened && opened->isVisible()); // the operator can correct it
        // inputs.value(1, "150") is the typed text, or the held 150 for the row without inputs. A
        // refused value must stay in the field as it is, neither cleared nor clamped to 100.
        if (dialog == u"autoTrade") {
            // The field shows what it holds; the line under the table says what is wrong.
            QCOMPARE(opened->findChild<QLineEdit *>("percentNifty")->text(), inputs.value(1, "150"));
            QVERIFY(opened->findChild<QLabel *>("allocationRefusals")->isVisible());
        }
        return;
    }
    // The request arrives some time after the click, so the count is polled. It must be exactly
    // one: a single press may not send twice.
    QTRY_COMPARE(changes().size(), 1);
    const TestHttpsServer::Request &request = changes().first();
    QByteArray got = request.method + ' ' + request.rawPath;
    // The company rows are the ones whose expected text includes the body, because their values
    // travel there and not in the path. The auto-trade body is checked for one field further down.
    if (!request.body.isEmpty() && dialog.startsWith(u"company"))
        got += ' ' + request.body;
    QCOMPARE(got, sent);
    if (dialog == u"autoTrade")
        QVERIFY2(request.body.contains(R"("NPercent":"40")"), request.body.constData());
    // An empty column demands that nothing was asked at all, so an added question is noticed as
    // well as a changed one.
    if (question.isEmpty())
        QVERIFY(m_prompts.confirmations.isEmpty());
    else
        QCOMPARE(m_prompts.confirmations.value(0).text, question);
    // The dialog closes after the server's answer, later than the request itself. Deleted and
    // hidden both count as closed.
    QTRY_VERIFY(!opened || !opened->isVisible());
}

// Qt Test finds the private slots through the class's meta-object. As the Q_OBJECT class is
// defined in a .cpp, the moc output has to be included below, or the program does not link.
QTEST_MAIN(TestGuardRails)
#include "tst_guardrails.moc"
