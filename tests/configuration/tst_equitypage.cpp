// ZEROZO DARARUD against a real local HTTPS back end: the search row, the
// numbered cards, the exchange kept between dialogs, and the company each
// change is sent for.
#include "MasterDataFixtures.h"
#include "PageDriver.h"
#include "providers/CompanyDirectory.h"
#include "screens/EquityAchiver/EquityAchiverScreen.h"
#include "widgets/cards/CardListView.h"
#include "widgets/cards/CompanyTile.h"
#include "widgets/forms/FormDialog.h"
#include "widgets/controls/OptionDropDown.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace MasterDataFixtures;
using namespace PageDriver;

namespace {

// Record 4 covers two kinds of absent value: its symbol is present but null, and its CompanyName
// key is missing altogether. Both must be shown as a dash.
QByteArray companies()
{
    Json noValues = company(4, "x", "NSE", "x");
    noValues["symbol"] = nullptr;
    noValues.erase("CompanyName");
    return list({company(1, "TCS", "NSE", "Tata Consultancy Services Ltd"), company(2, "INFY", "NSE", "Infosys Ltd"),
                 company(3, "ABTC", "BSE", "AB Textiles"), noValues});
}

// Parsing and printing again removes whitespace, so a body can be compared with a one-line literal
// however it was laid out when sent. The order of the keys still has to match.
QByteArray compact(const QByteArray &json)
{
    return QByteArray::fromStdString(Json::parse(json.toStdString()).dump());
}

} // namespace

// Each test starts from a fresh directory and the four companies above. openPage() waits for the
// four rows and clears the request log. The rows are then read back from the directory or the
// list's model, while changes are checked by the JSON body that reached the server, because the
// company is named there and not in the path.
class TestEquityPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void searchRunsFromTheIconOnly();
    void cardsAreNumberedWithDashesForAbsentValues();
    void deleteRemovesTheRowsCompanyWhateverTheFieldsHold();
    void updateIsSentForTheRowsCompany();
    void insertNeedsTheExchangeAndStartsWithTheLastOne();

private:
    void openPage();
    QStringList shownSymbols() const;
    QByteArray lastBodyTo(const QByteArray &path) const;

    TestHttpsServer m_server;
    // Declared before the directory, which keeps a pointer to it, so it is destroyed after it.
    ScriptedPrompts m_prompts;
    std::unique_ptr<CompanyDirectory> m_companies;
    QPointer<EquityAchiverScreen> m_page;
};

void TestEquityPage::initTestCase()
{
    m_server.trustInThisProcess();
    pointClientAt(m_server);
}

void TestEquityPage::init()
{
    m_prompts = ScriptedPrompts();
    m_companies = std::make_unique<CompanyDirectory>(&m_prompts);
    m_server.setReply(companyPath(), {.body = companies()});
    // This reply has no path and so answers the insert, update and delete requests, while the
    // company list keeps the reply set above.
    m_server.setReply({.status = 200, .body = R"({"message":"done"})"});
    m_server.clearRequests();
}

void TestEquityPage::cleanup()
{
    delete m_page;
    // An answer already on its way still reaches the holder: it lands first.
    QTRY_VERIFY(!m_companies->fetches().busy());
    m_companies.reset();
}

void TestEquityPage::openPage()
{
    m_page = new EquityAchiverScreen(*m_companies, m_prompts);
    m_page->resize(1000, 700);
    m_page->show();
    // The four rows are those of companies(). A test that changes the list must do so after this
    // call, or the wait would not be met.
    QTRY_COMPARE(m_page->listView()->model()->rowCount(), 4);
    m_server.clearRequests();
}

// Reads the list the directory currently shows, after any search, and writes a dash for a company
// without a symbol so that the positions still line up.
QStringList TestEquityPage::shownSymbols() const
{
    QStringList symbols;
    for (const CompanyMasterModel &shown : m_companies->companyList())
        symbols << shown.symbol.value_or(QStringLiteral("-"));
    return symbols;
}

QByteArray TestEquityPage::lastBodyTo(const QByteArray &path) const
{
    // Searches from the newest request back, so a repeated change gives its latest body. The
    // result is empty when nothing was sent to the path.
    for (auto it = m_server.requests().crbegin(); it != m_server.requests().crend(); ++it)
        if (it->rawPath == path)
            return compact(it->body);
    return {};
}

void TestEquityPage::searchRunsFromTheIconOnly()
{
    openPage();
    QLineEdit *field = m_page->searchField();
    QTest::keyClicks(field, "tc");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(shownSymbols().size(), 4); // typing and Enter do not search
    click(m_page, "searchButton");
    // The search ignores case and matches inside the symbol, so "tc" finds both TCS and ABTC. The
    // result is compared without waiting, as the filter works on companies already held.
    QCOMPARE(shownSymbols(), QStringList({"TCS", "ABTC"}));
    // The number is the row in the filtered list plus one: ABTC is third of all companies but
    // second here, so it shows 2.
    QCOMPARE(CompanyTile::columnsOf(m_companies->companyList().at(1), 1).position, "2");
    QCOMPARE(m_page->listView()->model()->rowCount(), 2);

    field->clear();
    click(m_page, "searchButton"); // the empty text fetches every company
    // The count is still 1 because the search for "tc" sent no request. The rows need a wait of
    // their own, since the request is logged before its answer is stored.
    QTRY_COMPARE(countRequests(m_server, "GET", companyPath()), 1);
    QTRY_COMPARE(shownSymbols().size(), 4);

    QTest::keyClicks(field, "INFY");
    click(m_page, "searchButton");
    QCOMPARE(shownSymbols(), QStringList({"INFY"}));
    click(m_page, "refreshButton"); // empties the field and fetches
    QCOMPARE(field->text(), "");
    QTRY_COMPARE(countRequests(m_server, "GET", companyPath()), 2);
    QTRY_COMPARE(shownSymbols().size(), 4);
}

void TestEquityPage::cardsAreNumberedWithDashesForAbsentValues()
{
    openPage();
    QAbstractItemModel *model = m_page->listView()->model();
    QCOMPARE(model->index(0, 0).data().toString(), "TCS, NSE, Tata Consultancy Services Ltd");
    // The null symbol and the missing name both become a dash, while the exchange, which is
    // present, is shown as it is.
    QCOMPARE(model->index(3, 0).data().toString(), "-, NSE, -");
    const CompanyTile::Columns last = CompanyTile::columnsOf(m_companies->companyList().at(3), 3);
    QCOMPARE(last.position, "4");
    QCOMPARE(last.symbol, "-");
    QCOMPARE(last.name, "-");
}

void TestEquityPage::deleteRemovesTheRowsCompanyWhateverTheFieldsHold()
{
    openPage();
    // The dialog starts with the values of row 0, TCS on NSE. The test then overwrites the symbol,
    // so that the fields and the row name different companies.
    QPointer<FormDialog> dialog = m_page->_editcard(0);
    QCOMPARE(dialog->windowTitle(), "Edit Compnay Data");
    QCOMPARE(dialog->findChild<QLineEdit *>("symbolField")->text(), "TCS");
    QCOMPARE(dialog->findChild<OptionDropDown *>("exchangeDropDown")->value(), "NSE");
    type(dialog, "symbolField", "INFY"); // another company's symbol
    pressAnswering(m_prompts, dialog, "deleteButton", true);
    QCOMPARE(m_prompts.confirmations.last().text, "Are you sure you want to delete this record.");
    QTRY_VERIFY(gone(dialog));
    // The body names TCS, as taken from the row when the dialog opened. Built from the fields, it
    // would have deleted INFY.
    QCOMPARE(lastBodyTo(tokenPath("/deleteCompanyData/")), R"({"symbol":"TCS","exchange":"NSE"})");
    QCOMPARE(m_prompts.notices.last().text, "Record Deleted successfully!");
    QCOMPARE(countRequests(m_server, "GET", companyPath()), 1);
    QCOMPARE(m_page->symbolText(), "");
}

void TestEquityPage::updateIsSentForTheRowsCompany()
{
    openPage();
    // Row 2 is ABTC, with id 3 and exchange BSE. After the reload the list has one row, so row 2
    // no longer exists when the update is pressed.
    QPointer<FormDialog> dialog = m_page->_editcard(2);
    // A reload changes the rows while the dialog is open.
    m_server.setReply(companyPath(), {.body = list({company(9, "NEW", "NSE", "New Ltd")})});
    click(m_page, "refreshButton");
    QTRY_COMPARE(shownSymbols(), QStringList({"NEW"}));
    type(dialog, "companyField", "AB Textiles & Co");
    auto *exchange = dialog->findChild<OptionDropDown *>("exchangeDropDown");
    exchange->setCurrentIndex(0);
    // Emitted by hand, as Qt does not send activated for setCurrentIndex(). Index 0 is NSE, which
    // replaces the company's BSE.
    Q_EMIT exchange->activated(0);
    pressAnswering(m_prompts, dialog, "updateButton", true);
    QTRY_VERIFY(gone(dialog));
    // The id and the symbol are those of the company the dialog was opened for, and the name and
    // the exchange are those entered since.
    QCOMPARE(lastBodyTo(tokenPath("/updateCompanyData/")),
             R"({"id":3,"symbol":"ABTC","exchange":"NSE","name":"AB Textiles & Co"})");
    QCOMPARE(m_prompts.notices.last().text, "update successfully!");
    QCOMPARE(m_prompts.notices.last().severity, Severity::Success);
}

void TestEquityPage::insertNeedsTheExchangeAndStartsWithTheLastOne()
{
    openPage();
    click(m_page, "addCompanyButton");
    QPointer<FormDialog> dialog = openDialog<FormDialog>(m_page, "companyInsertDialog");
    QCOMPARE(dialog->windowTitle(), "Insert Compnay Data");
    type(dialog, "symbolField", "zomato");
    type(dialog, "companyField", " Zomato Ltd ");
    click(dialog, "insertButton"); // no exchange yet: said, nothing asked or sent
    QCOMPARE(m_prompts.notices.last().text, "Choose the exchange first.");
    QVERIFY(m_prompts.confirmations.isEmpty());
    dialog->reject();

    // An edit dialog takes the company's exchange; the next dialog starts with it.
    m_page->_editcard(2)->reject();
    click(m_page, "addCompanyButton");
    dialog = openDialog<FormDialog>(m_page, "companyInsertDialog");
    QCOMPARE(dialog->findChild<OptionDropDown *>("exchangeDropDown")->value(), "BSE");
    QCOMPARE(dialog->findChild<QLineEdit *>("symbolField")->text(), "ABTC"); // the fields the edit left
    // Both fields still hold ABTC's values, so they are typed again before inserting. The exchange
    // is left alone to show that the kept BSE is really sent.
    type(dialog, "symbolField", "zomato");
    type(dialog, "companyField", " Zomato Ltd ");
    pressAnswering(m_prompts, dialog, "insertButton", true);
    QTRY_VERIFY(gone(dialog));
    // Sent trimmed, in the case typed.
    QCOMPARE(lastBodyTo(tokenPath("/insertCompanyData/")),
             R"({"symbol":"zomato","exchange":"BSE","name":"Zomato Ltd"})");
    QCOMPARE(m_prompts.notices.last().text, "Inserted successfully!");
}

QTEST_MAIN(TestEquityPage)
#include "tst_equitypage.moc"
