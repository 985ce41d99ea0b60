// CONFIGURATION and ZEROZO DARARUD against the development back end the demo
// runs on: every change made through the pages' dialogs reaches it, and the
// reload that follows shows its new state. The demo data's expiry on a
// holiday carries its mark.
#include "DevServerProcess.h"
#include "PageDriver.h"
#include "RunTask.h"
#include "providers/CompanyDirectory.h"
#include "providers/ConfigurationProvider.h"
#include "screens/Configuration/ConfigurationScreen.h"
#include "screens/EquityAchiver/EquityAchiverScreen.h"
#include "services/net/ApiConfig.h"
#include "services/async/Clock.h"
#include "services/net/TrustStore.h"
#include "services/text/MasterDataRows.h"
#include "widgets/cards/CardDelegate.h"
#include "widgets/cards/CardListView.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/forms/FormDialog.h"
#include "widgets/controls/OptionDropDown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace PageDriver;

// The server process and its data live for the whole run, while pages and providers are renewed
// for each test. Each test therefore takes back what it did: added records are deleted and the lot
// size is returned to its first value, so the tests do not depend on one another's records.
class TestMasterDataOnDevServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void demoExpiryOnAHolidayIsMarked();
    void expiryDateInsertEditDelete();
    void holidayInsertEditDelete();
    void lotSizeUpdate();
    void companyInsertEditDelete();

private:
    void openConfiguration(const QString &section);
    // Null when the page shown is the company page, or when there is none.
    ConfigurationScreen *configuration() const { return qobject_cast<ConfigurationScreen *>(m_page.data()); }
    // The row of the list whose text contains `text`, or -1.
    static int rowWith(const CardListView *view, const QString &text);
    void pickDate(QWidget *dialog, const QString &field, QDate day);
    void confirm(QWidget *dialog, const QString &button);

    // Declared before the server that works inside it, so the directory is removed after the
    // process object is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServerProcess> m_server;
    ScriptedPrompts m_prompts;
    std::unique_ptr<ConfigurationProvider> m_config;
    QPointer<QWidget> m_page;
};

// Each step needs the one before: a valid directory, a listening server, trust in its certificate,
// and then its addresses and credentials for the client.
void TestMasterDataOnDevServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_server = std::make_unique<DevServerProcess>(m_dir.filePath(QStringLiteral("demo")));
    m_server->start();
    // The first start makes the whole demo data set.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->isListening() || m_server->hasExited(), 240000);
    // The wait above also ends when the process exits, which saves the full four minutes. This
    // check tells the two outcomes apart and prints the process output as the reason.
    QVERIFY2(m_server->isListening(), m_server->output().constData());
    // Holds an error text on failure and nothing on success. Without this CA the client would
    // reject the server's certificate on its first request.
    const auto trustError = TrustStore::addFile(m_server->caFile());
    QVERIFY2(!trustError, qPrintable(trustError.value_or(QString())));
    ApiConfig::setCurrent({m_server->backEndUrl(), m_server->token(), m_server->cookie(), m_server->logServerUrl()});
}

void TestMasterDataOnDevServer::cleanupTestCase()
{
    // Stopped here, while the temporary directory still exists.
    m_server.reset();
}

// A new provider for each test, so that what a page shows was fetched from the server and is not
// left over from the test before.
void TestMasterDataOnDevServer::init()
{
    m_prompts = ScriptedPrompts();
    m_config = std::make_unique<ConfigurationProvider>(&m_prompts);
}

void TestMasterDataOnDevServer::cleanup()
{
    // The page refers to the provider and is therefore deleted before it.
    delete m_page;
    // An answer already on its way still reaches the holder: it lands first.
    QTRY_VERIFY(!m_config->expiryFetches().busy() && !m_config->holidayFetches().busy()
                && !m_config->lotSizeFetches().busy());
    m_config.reset();
}

// Returns once all three lists are loaded and the section is chosen. If the wait fails, just this
// helper is left, with the test marked as failed. The limit is 30 seconds because a separate
// process answers.
void TestMasterDataOnDevServer::openConfiguration(const QString &section)
{
    auto *page = new ConfigurationScreen(*m_config, m_prompts);
    m_page = page;
    page->resize(1000, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("the page was not exposed");
    QTRY_VERIFY_WITH_TIMEOUT(m_config->holidayList() && m_config->lotSizeDetails() && m_config->expiryDatesList(), 30000);
    tapChip(page->sectionChips(), section);
}

// Gives the first match on a part of the row's display text. A row number holds until the next
// reload, so the tests look it up again after every change.
int TestMasterDataOnDevServer::rowWith(const CardListView *view, const QString &text)
{
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->model()->index(row, 0).data().toString().contains(text))
            return row;
    return -1;
}

// The day goes into the queue first; the click makes the dialog ask for it, and the field must
// then show it.
void TestMasterDataOnDevServer::pickDate(QWidget *dialog, const QString &field, QDate day)
{
    m_prompts.dateAnswers.enqueue(day);
    auto *dateField = dialog->findChild<CustomTextField *>(field);
    QVERIFY(dateField);
    QTest::mouseClick(dateField->editor(), Qt::LeftButton);
    QTRY_COMPARE(dateField->text(), day.toString(Qt::ISODate));
}

// Presses the button, answers yes to the question, and waits until the dialog is gone. The tests
// look for the changed row straight afterwards without waiting, so they rely on the list being
// reloaded by the time the dialog goes.
void TestMasterDataOnDevServer::confirm(QWidget *dialog, const QString &button)
{
    const QPointer<QWidget> watched(dialog);
    pressAnswering(m_prompts, dialog, button, true);
    QTRY_VERIFY_WITH_TIMEOUT(gone(watched), 30000);
    QVERIFY(m_prompts.notices.last().text.endsWith("successfully!"));
}

void TestMasterDataOnDevServer::demoExpiryOnAHolidayIsMarked()
{
    openConfiguration(QStringLiteral("EXPIRY"));
    ConfigurationScreen *page = configuration();
    QVERIFY(rowWith(page->expiryView(), QStringLiteral("Falls on a holiday: ")) >= 0);
}

// One record is followed through its life: inserted for 5 March 2031, moved a week to 12 March,
// then deleted.
void TestMasterDataOnDevServer::expiryDateInsertEditDelete()
{
    openConfiguration(QStringLiteral("EXPIRY"));
    ConfigurationScreen *page = configuration();
    tapChip(page->instrumentChips(), QStringLiteral("MIDCPNIFTY"));
    // Until these dates arrive the view may still list the previous instrument's, and the row
    // searches below would run on the wrong list.
    QTRY_COMPARE(m_config->expiryDatesInstrument(), "MIDCPNIFTY");

    QPointer<FormDialog> insert = page->_insertcard();
    auto *instrument = insert->findChild<OptionDropDown *>("instrumentDropDown");
    instrument->setCurrentIndex(3);
    // In a QComboBox, setCurrentIndex() does not emit activated(), which stands for a choice by
    // the user. The test emits it so that the dialog takes over the new instrument.
    Q_EMIT instrument->activated(3);
    pickDate(insert, "expiryDateField", QDate(2031, 3, 5));
    confirm(insert, "insertButton");
    int row = rowWith(page->expiryView(), QStringLiteral("Wed 05-Mar-2031, MIDCPNIFTY"));
    QVERIFY(row >= 0);

    QPointer<FormDialog> edit = page->_editcard(row);
    pickDate(edit, "expiryDateField", QDate(2031, 3, 12));
    confirm(edit, "updateButton");
    // The old day has to be gone as well; finding the new one alone would also fit an edit that
    // added a second record.
    QCOMPARE(rowWith(page->expiryView(), QStringLiteral("Wed 05-Mar-2031")), -1);
    row = rowWith(page->expiryView(), QStringLiteral("Wed 12-Mar-2031, MIDCPNIFTY"));
    QVERIFY(row >= 0);

    const int before = page->expiryView()->model()->rowCount();
    // The delete question is a dialog returned by the page, so its button is clicked directly
    // instead of being answered through m_prompts. Completion shows in the row count, which is
    // compared with the count taken before.
    QPointer<QWidget> question = page->deleteExpiry(row);
    click(question, "yesButton");
    QTRY_COMPARE_WITH_TIMEOUT(page->expiryView()->model()->rowCount(), before - 1, 30000);
    QCOMPARE(rowWith(page->expiryView(), QStringLiteral("12-Mar-2031")), -1);
}

void TestMasterDataOnDevServer::holidayInsertEditDelete()
{
    openConfiguration(QStringLiteral("HOLIDAY"));
    ConfigurationScreen *page = configuration();
    // The name travels in the request path. Unless they are escaped, "/" would split it, "?" and
    // "#" would cut it off, and "%" would start an escape sequence. Finding the full name after
    // the reload proves the round trip.
    const QString name = QStringLiteral("Founders' Day / Bank #2 ? 100% closed");
    QPointer<FormDialog> insert = page->_insertholidaycard();
    type(insert, "holidayField", name);
    pickDate(insert, "holidayDateField", QDate(2031, 8, 14));
    confirm(insert, "insertButton");
    int row = rowWith(page->holidayView(), QStringLiteral("Thu , 14-Aug-2031, ") + name);
    QVERIFY(row >= 0);

    QPointer<FormDialog> edit = page->_holidayeditcard(row);
    type(edit, "holidayField", name + QStringLiteral(" (moved)"));
    pickDate(edit, "holidayDateField", QDate(2031, 8, 16)); // a Saturday
    confirm(edit, "updateButton");
    row = rowWith(page->holidayView(), QStringLiteral("Sat , 16-Aug-2031, ") + name + QStringLiteral(" (moved)"));
    QVERIFY(row >= 0);
    // A weekend does not stop the save, as confirm() answers yes, but the reloaded row carries the
    // remark at the end of its text.
    QVERIFY(page->holidayView()->model()->index(row, 0).data().toString().endsWith("Falls on a Saturday"));

    QPointer<QWidget> question = page->deleteHoliday(row);
    click(question, "yesButton");
    // The search text is the name without " (moved)", which is part of both versions, so -1 means
    // that neither the first nor the edited holiday is left.
    QTRY_COMPARE_WITH_TIMEOUT(rowWith(page->holidayView(), name), -1, 30000);
}

void TestMasterDataOnDevServer::lotSizeUpdate()
{
    openConfiguration(QStringLiteral("LOT-SIZE"));
    ConfigurationScreen *page = configuration();
    tapChip(page->instrumentChips(), QStringLiteral("NIFTY"));
    // Reads the model anew on each call, since a reload replaces the row. A copy taken once would
    // keep showing the old lot size to the polling checks.
    const auto card = [page] {
        return page->lotSizeView()->model()->index(0, 0).data(RecordRole).value<MasterDataRow>();
    };
    QTRY_COMPARE(card().title, "Lot-Size: 25 | MAX Qty : 1800");
    // 1800 is 24 lots of 75 and 72 lots of 25, so both rounds satisfy the multiple rule. The
    // second round also puts back the values the test began with.
    for (const auto &[lot, most] : {std::pair("75", "1800"), std::pair("25", "1800")}) {
        QPointer<FormDialog> dialog = page->_loteditcard();
        type(dialog, "lotSizeField", lot);
        type(dialog, "maxQtyField", most);
        confirm(dialog, "updateButton");
        QTRY_COMPARE(card().title, QStringLiteral("Lot-Size: %1 | MAX Qty : %2").arg(lot, most));
        QVERIFY(card().mark.isEmpty());
    }
}

void TestMasterDataOnDevServer::companyInsertEditDelete()
{
    auto companies = std::make_unique<CompanyDirectory>(&m_prompts);
    auto *page = new EquityAchiverScreen(*companies, m_prompts);
    m_page = page;
    page->resize(1000, 700);
    page->show();
    // A lower limit and not an exact number, so the demo list may grow without breaking the test.
    QTRY_VERIFY_WITH_TIMEOUT(companies->companyList().size() >= 60, 30000);
    // Compares the whole symbol, unlike rowWith(), so a symbol that merely contains the text is
    // not taken for it. Gives -1 when there is none.
    const auto rowOf = [&](const QString &symbol) {
        for (int row = 0; row < companies->companyList().size(); ++row)
            if (companies->companyList().at(row).symbol == symbol)
                return row;
        return -1;
    };

    QPointer<FormDialog> insert = page->_insertcard();
    type(insert, "symbolField", "KAVROTEST");
    auto *exchange = insert->findChild<OptionDropDown *>("exchangeDropDown");
    exchange->setCurrentIndex(0);
    Q_EMIT exchange->activated(0);
    type(insert, "companyField", "Kavro Test & Sons Ltd");
    confirm(insert, "insertButton");
    QVERIFY(rowOf("KAVROTEST") >= 0);

    QPointer<FormDialog> edit = page->_editcard(rowOf("KAVROTEST"));
    type(edit, "symbolField", "543210");
    exchange = edit->findChild<OptionDropDown *>("exchangeDropDown");
    // Index 1 is BSE, as the check after the reload confirms. Symbol and exchange change together
    // here, so the edit replaces the record's whole key.
    exchange->setCurrentIndex(1);
    Q_EMIT exchange->activated(1);
    confirm(edit, "updateButton");
    QCOMPARE(rowOf("KAVROTEST"), -1);
    const int row = rowOf("543210");
    QVERIFY(row >= 0);
    QCOMPARE(companies->companyList().at(row).exchange, "BSE");

    edit = page->_editcard(row);
    type(edit, "symbolField", "TCS"); // a slip before Delete deletes nothing else
    // The deletion has to go by the record the dialog was opened for and not by the typed symbol:
    // 543210 disappears and TCS stays listed.
    confirm(edit, "deleteButton");
    QCOMPARE(rowOf("543210"), -1);
    QVERIFY(rowOf("TCS") >= 0);
    // This directory is local to the test and cleanup() does not know it, so the page that refers
    // to it is deleted here and its fetches are waited for before it goes out of scope.
    delete m_page;
    QTRY_VERIFY(!companies->fetches().busy());
}

QTEST_MAIN(TestMasterDataOnDevServer)
#include "tst_masterdata_devserver.moc"
