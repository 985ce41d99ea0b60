// The change journal: a change from a page is on disk, with its outcome,
// before the operator is told; no secret reaches it in any encoding;
// writers that die part-way or write at once leave whole lines only; the
// view lists it newest first, filters it and exports what it shows.
#include "ExportReaders.h"
#include "MasterDataFixtures.h"
#include "PageDriver.h"
#include "providers/ConfigurationProvider.h"
#include "screens/ChangeJournalDialog.h"
#include "screens/Configuration/ConfigurationScreen.h"
#include "services/changes/ChangeJournal.h"
#include "services/changes/ChangeJournalTable.h"
#include "services/reports/ReportsFolder.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/forms/FormDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace MasterDataFixtures;
using namespace PageDriver;

namespace {

// Secrets whose encodings all differ from the raw text.
const QString kSecretToken = QStringLiteral("Tok/en+42=");
// The %3A matters: percent-decoding the cookie gives s:sess:ion.sig, one more form in which it
// could leak.
const QString kSecretCookie = QStringLiteral("s%3Asess:ion.sig");

// Time, account and deployment are fixed, so two calls with the same arguments give equal entries;
// viewFiltersAndExports() compares an exported row that way. The filler only sets how long the
// line gets.
JournalEntry entry(QString page, QString operation, QString target, QString filler = {})
{
    return {QStringLiteral("2026-01-20T10:00:00.000Z"),
            QStringLiteral("operator"),
            QStringLiteral("https://127.0.0.1:9"),
            {std::move(page), std::move(operation), std::move(target), {{QStringLiteral("value"), filler}}, {}},
            QStringLiteral("stored"),
            {}};
}

// Splits at each newline, so a file of n whole lines gives n + 1 parts, the last one empty. An
// empty file gives one empty part and a file that cannot be opened gives none.
QList<QByteArray> fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

// Appends `count` entries of about 256 KB each, tagged, to the journal: a
// child process for the writer tests.
int appendFromChild(const QString &path, int count, const QString &tag)
{
    // Opens the journal anew in the child process. The tag goes in as the operation and the
    // running number as the target, which lets the parent tell afterwards who wrote a line.
    const ChangeJournal journal(path);
    // Long lines give a kill or a second writer a better chance to fall inside a write.
    const QString filler(256 * 1024, u'x');
    for (int i = 0; i < count; ++i)
        journal.append(entry(QStringLiteral("CONFIGURATION"), tag, QString::number(i), filler));
    return 0;
}

// Notes how many lines the journal held when each notice was shown.
class JournalPeekingPrompts : public ScriptedPrompts
{
public:
    // Has to be set again whenever the object is replaced, as init() does.
    QString journalPath;
    QList<qsizetype> linesAtNotice;

    void notice(Notice notice) override
    {
        // Counts before the base class records the notice, so a test that sees the notice can rely
        // on the count being there. The 1 taken off is the empty part after the last newline.
        linesAtNotice.append(fileLines(journalPath).size() - 1);
        ScriptedPrompts::notice(std::move(notice));
    }
};

} // namespace

// The tests share one server and one journal path. init() gives each a fresh provider, fresh
// prompts and no journal file, and cleanup() takes the page and the provider down again. The
// writer tests start this same program as a child process.
class TestChangeJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void changeIsOnDiskBeforeItsNotice_data();
    void changeIsOnDiskBeforeItsNotice();
    void unwritableJournalSendsNothing();
    void productionProfileAsksNamingIt_data();
    void productionProfileAsksNamingIt();
    void noSecretInAnyEncoding();
    void killedWriterLeavesWholeLines();
    void twoWritersInterleaveWholeLines();
    void viewFiltersAndExports();
    void longJournalShowsTheNewestAtOnceThenEveryLine();

private:
    QString journalPath() const { return m_home.filePath(QStringLiteral("data/change-journal.jsonl")); }
    ConfigurationScreen *openPage(const QString &section);
    static void verifyWholeLines(const QList<QByteArray> &lines, bool allowTornTail);
    QProcess *startWriter(int count, const QString &tag);

    QTemporaryDir m_home;
    TestHttpsServer m_server;
    // Stands before m_provider, which keeps a pointer to it, so it is destroyed after the
    // provider.
    JournalPeekingPrompts m_prompts;
    std::unique_ptr<ConfigurationProvider> m_provider;
    QPointer<ConfigurationScreen> m_page;
};

void TestChangeJournal::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Done before the tests open a page, so that paths derived from the home folder land in the
    // temporary one.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    m_server.trustInThisProcess();
    // The secrets are the live token and cookie of the client, not just test strings, so requests
    // made by the pages carry them too.
    ApiConfig::setCurrent({m_server.baseUrl(), kSecretToken, kSecretCookie, m_server.baseUrl()});
    // Changes made through the pages are written to the file the tests read. This one instance
    // stays in use although init() removes the file between tests.
    ChangeJournal::setCurrent(std::make_shared<ChangeJournal>(journalPath()));
}

void TestChangeJournal::init()
{
    // Tests that expect exactly one line count on starting without a file.
    QFile::remove(journalPath());
    // Assigned in place, so the object keeps its address while queued answers, notices and line
    // counts from the last test go.
    m_prompts = JournalPeekingPrompts();
    m_prompts.journalPath = journalPath();
    m_provider = std::make_unique<ConfigurationProvider>(&m_prompts);
    // The token Tok/en+42= becomes Tok%2Fen%2B42%3D; its raw slash would split the path in two.
    // The path helpers of the fixtures do not fit here, as they put in their own token.
    const QByteArray token = QUrl::toPercentEncoding(kSecretToken);
    m_server.setReply("/holiday/" + token, {.body = list({holiday(11, "2026-01-25T18:30:00.000Z", "Republic Day")})});
    m_server.setReply("/expiry_date/" + token + "/BANKNIFTY", {.body = list({})});
    m_server.setReply("/lot_size/" + token + "/BANKNIFTY", {.body = envelope(lotSize(1, "BANKNIFTY", "15", "900"))});
    // The reply without a path answers the changes; the replies above are set for the paths the
    // page loads from.
    m_server.setReply({.status = 200, .body = R"({"message":"done"})"});
    m_server.clearRequests();
}

void TestChangeJournal::cleanup()
{
    // The page refers to the provider, so it goes first. The provider is then kept until its
    // running fetches have ended.
    delete m_page;
    QTRY_VERIFY(!m_provider->expiryFetches().busy() && !m_provider->holidayFetches().busy()
                && !m_provider->lotSizeFetches().busy());
    m_provider.reset();
}

// Shows a new page and switches it to the given section. The page belongs to the test and is
// deleted in cleanup().
ConfigurationScreen *TestChangeJournal::openPage(const QString &section)
{
    m_page = new ConfigurationScreen(*m_provider, m_prompts);
    m_page->resize(1000, 700);
    m_page->show();
    // The lot-size card needs the loaded record, and a test that clears the request list must not
    // have these first fetches arrive afterwards.
    QTest::qWaitFor([this] { return m_provider->holidayList() && m_provider->lotSizeDetails(); });
    tapChip(m_page->sectionChips(), section);
    return m_page;
}

// Checks that each line ended by a newline parses. A failing QVERIFY leaves only this helper, so
// callers have to ask currentTestFailed() before they go on. Without allowTornTail the list must
// have at least one part.
void TestChangeJournal::verifyWholeLines(const QList<QByteArray> &lines, bool allowTornTail)
{
    // split('\n') leaves what follows the last newline as the last part.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(ChangeJournal::parse(lines[i]), qPrintable(QStringLiteral("line %1 is not whole").arg(i + 1)));
    // A file that ends in a newline leaves an empty last part; anything else there is an
    // unfinished line.
    if (!allowTornTail)
        QCOMPARE(lines.last(), QByteArray());
}

QProcess *TestChangeJournal::startWriter(int count, const QString &tag)
{
    auto *writer = new QProcess(this);
    // Runs this very program again; main() recognises the four arguments and appends entries
    // instead of running tests.
    writer->start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--append"), journalPath(), QString::number(count), tag});
    return writer;
}

void TestChangeJournal::changeIsOnDiskBeforeItsNotice_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("reason");
    QTest::newRow("stored") << 200 << "stored" << "";
    // A 201 is also a success status, yet it must be journalled as not confirmed, with a reason.
    QTest::newRow("not confirmed") << 201 << "not confirmed" << "Not saved: the server did not confirm the change.";
    QTest::newRow("refused") << 500 << "failed"
                             << "The back end refused the change (HTTP 500 Internal Server Error)";
}

void TestChangeJournal::changeIsOnDiskBeforeItsNotice()
{
    QFETCH(int, status);
    QFETCH(QString, outcome);
    QFETCH(QString, reason);
    // Replaces only the reply for changes. The paths set in init() still answer, so the page loads
    // as usual and just the update meets this status.
    m_server.setReply({.status = status, .body = R"({"message":"x"})"});
    ConfigurationScreen *page = openPage(QStringLiteral("LOT-SIZE"));
    QPointer<FormDialog> dialog = page->_loteditcard();
    type(dialog, "lotSizeField", "25");
    type(dialog, "maxQtyField", "1800");
    pressAnswering(m_prompts, dialog, "updateButton", true);
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    // The count was taken inside notice(). Reading the file at this point would show that the line
    // exists, but not that it came first.
    QCOMPARE(m_prompts.linesAtNotice.first(), 1); // the line was there before the notice

    const QList<QByteArray> lines = fileLines(journalPath());
    // One journal line and the empty part after its newline.
    QCOMPARE(lines.size(), 2);
    const std::optional<JournalEntry> written = ChangeJournal::parse(lines.first());
    QVERIFY(written);
    QCOMPARE(written->account, ChangeJournal::operatingSystemAccount());
    QCOMPARE(written->deployment, m_server.baseUrl());
    QCOMPARE(written->change.page, "CONFIGURATION");
    QCOMPARE(written->change.operation, "update lot size");
    QCOMPARE(written->change.target, "BANKNIFTY (id 1)");
    QCOMPARE(written->change.sent, (JournalValues{{"Lot-Size", "25"}, {"Max-Qty", "1800"}}));
    // The old values come from the record init() serves, 15 and 900, and not from what was typed.
    QCOMPARE(written->change.before, (JournalValues{{"Lot-Size", "15"}, {"Max-Qty", "900"}}));
    QCOMPARE(written->outcome, outcome);
    QCOMPARE(written->reason, reason);
    QVERIFY(QDateTime::fromString(written->time, Qt::ISODateWithMs).isValid());
    // The mask is hexadecimal, as Qt's flags are: ReadGroup is 0x0040 and ReadOther 0x0004, so
    // 0x0077 covers read, write and execute for group and others. None of these bits may be set.
    QCOMPARE(QFile::permissions(journalPath()) & 0x0077, QFileDevice::Permissions()); // owner only
}

void TestChangeJournal::unwritableJournalSendsNothing()
{
    // A folder where the journal's file should be: it cannot be opened for appending.
    QVERIFY(QDir().mkpath(journalPath()));
    ConfigurationScreen *page = openPage(QStringLiteral("LOT-SIZE"));
    // Drops the fetches made while the page loaded, so a request seen later would come from the
    // change.
    m_server.clearRequests();
    QPointer<FormDialog> dialog = page->_loteditcard();
    type(dialog, "lotSizeField", "25");
    type(dialog, "maxQtyField", "1800");
    m_prompts.confirmAnswers.enqueue(true);
    click(dialog, "updateButton");
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    QVERIFY2(m_prompts.notices.first().text.startsWith("Not sent: the change journal cannot be written ("),
             qPrintable(m_prompts.notices.first().text));
    QCOMPARE(m_prompts.notices.first().severity, Severity::Error);
    QVERIFY(m_server.requests().isEmpty());
    // The dialog stays open, so the operator keeps the typed values after the refusal.
    QVERIFY(dialog->isVisible());
    // init() removes a file but not a folder, so the next test would find this one still in the
    // way.
    QVERIFY(QDir(journalPath()).removeRecursively());
}

void TestChangeJournal::productionProfileAsksNamingIt_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no sends nothing") << false;
    QTest::newRow("yes sends, journalled with the profile") << true;
}

void TestChangeJournal::productionProfileAsksNamingIt()
{
    QFETCH(bool, answer);
    // Works on a copy of the current configuration, so server, token and cookie stay as
    // initTestCase() set them.
    ApiConfig production = ApiConfig::current();
    production.profileName = QStringLiteral("Production");
    production.production = true;
    ApiConfig::setCurrent(production);
    // Runs on each way out, the early return of a failed check included. Otherwise the tests that
    // follow would still have the production profile and be asked a second question.
    const auto restore = qScopeGuard([] {
        ApiConfig plain = ApiConfig::current();
        plain.profileName.clear();
        plain.production = false;
        ApiConfig::setCurrent(plain);
    });

    ConfigurationScreen *page = openPage(QStringLiteral("LOT-SIZE"));
    m_server.clearRequests();
    QPointer<FormDialog> dialog = page->_loteditcard();
    type(dialog, "lotSizeField", "25");
    type(dialog, "maxQtyField", "1800");
    m_prompts.confirmAnswers.enqueue(true); // "Are you sure"
    // The second answer is for the production question. Both are queued before the click, in the
    // order in which the questions come.
    m_prompts.confirmAnswers.enqueue(answer);
    click(dialog, "updateButton");
    QTRY_COMPARE(m_prompts.confirmations.size(), 2);
    QCOMPARE(m_prompts.confirmations[1].title, "PRODUCTION");
    QCOMPARE(m_prompts.confirmations[1].text, "Change the lot size of BANKNIFTY (id 1) on PRODUCTION?");
    if (!answer) {
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(m_server.requests().isEmpty());
        // A journal that was not created gives 0 parts and an empty one gives 1; a single whole
        // line would already give 2.
        QVERIFY(fileLines(journalPath()).size() <= 1); // nothing sent, nothing journalled
        return;
    }
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    // The list was cleared after loading, so the first request is the change itself.
    QCOMPARE(m_server.requests().first().method, "PUT");
    const QList<QByteArray> lines = fileLines(journalPath());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(ChangeJournal::parse(lines.first())->profile, "Production");
}

void TestChangeJournal::noSecretInAnyEncoding()
{
    // An operator pastes both secrets into a holiday's name.
    ConfigurationScreen *page = openPage(QStringLiteral("HOLIDAY"));
    QPointer<FormDialog> dialog = page->_insertholidaycard();
    // Puts both secrets into one value, separated by a space, so a single entry has to hide the
    // two.
    type(dialog, "holidayField", kSecretToken + u' ' + kSecretCookie);
    // The date is not typed: clicking the field asks the prompts for it, so the answer must be
    // queued before the click.
    m_prompts.dateAnswers.enqueue(QDate(2026, 1, 27));
    QTest::mouseClick(dialog->findChild<CustomTextField *>("holidayDateField")->editor(), Qt::LeftButton);
    QTRY_COMPARE(m_page->fields().holidayDate, "2026-01-27");
    pressAnswering(m_prompts, dialog, "insertButton", true);
    QTRY_COMPARE(m_prompts.notices.size(), 1);

    QFile file(journalPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray journal = file.readAll();
    // Shows that the entry was written at all; on an empty journal the checks below would pass
    // without proving anything.
    QVERIFY(journal.contains(R"("operation":"insert holiday")"));
    for (const QString &secret : {kSecretToken, kSecretCookie}) {
        const QByteArray raw = secret.toUtf8();
        const QByteArray decoded = QUrl::fromPercentEncoding(raw).toUtf8();
        // Looks for each secret raw, percent-decoded, percent-encoded, in both base64 alphabets,
        // in hex and with JSON escapes for slash and plus. Some forms fall together: the token has
        // nothing to decode, and the cookie has no slash or plus to escape.
        for (const QByteArray &form :
             {raw, decoded, QUrl::toPercentEncoding(secret), raw.toBase64(), raw.toBase64(QByteArray::Base64UrlEncoding),
              raw.toHex(), QByteArray(raw).replace("/", "\\/"), QByteArray(raw).replace("+", "\\u002b")})
            QVERIFY2(!journal.contains(form), form.constData());
    }
}

void TestChangeJournal::killedWriterLeavesWholeLines()
{
    // 1000 entries of 256 KB come to about 250 MB, while the kill below comes soon after 8 MB, or
    // some 32 entries. The child is thus still busy writing when it is hit.
    QProcess *writer = startWriter(1000, QStringLiteral("child"));
    QVERIFY(writer->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(journalPath()).size() > 8 * 1024 * 1024, 60000);
    writer->kill(); // SIGKILL, wherever it is
    QVERIFY(writer->waitForFinished());
    // The kill may have cut the last line short, so only the lines before it must parse.
    verifyWholeLines(fileLines(journalPath()), true);
    if (QTest::currentTestFailed())
        return;
    // Where the kill fell between two lines, leave the worst case a kill
    // inside a write can: half a line.
    QFile file(journalPath());
    // If the kill has already left part of a line, this adds to it; either way the file now ends
    // without a newline.
    QVERIFY(file.open(QIODevice::Append));
    file.write(R"({"time":"2026-01-20T10:00:00.000Z","page":"CONFIG)");
    file.close();

    // The next writer cuts a torn tail back before it adds its own line.
    ChangeJournal(journalPath()).append(entry(QStringLiteral("USER REPORT"), QStringLiteral("after"), QStringLiteral("x")));
    const QList<QByteArray> lines = fileLines(journalPath());
    // No torn tail is allowed any more. Had the new entry been added straight after the half line,
    // the two would form one line that does not parse.
    verifyWholeLines(lines, false);
    if (QTest::currentTestFailed())
        return;
    // The last part is the empty one after the newline, so the newest entry is the one before it.
    QCOMPARE(ChangeJournal::parse(lines[lines.size() - 2])->change.operation, "after");
}

void TestChangeJournal::twoWritersInterleaveWholeLines()
{
    // Both children are started before either is waited for, so their writes overlap. Each adds 60
    // entries of 256 KB, about 15 MB.
    QProcess *first = startWriter(60, QStringLiteral("first"));
    QProcess *second = startWriter(60, QStringLiteral("second"));
    QVERIFY(first->waitForFinished(120000) && second->waitForFinished(120000));
    QCOMPARE(first->exitCode() + second->exitCode(), 0);
    const QList<QByteArray> lines = fileLines(journalPath());
    verifyWholeLines(lines, false);
    if (QTest::currentTestFailed())
        return;
    // The operation field holds the writer's tag, so counting by it shows whether an entry was
    // lost or doubled: 60 must be left from each.
    QHash<QString, int> byWriter;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        ++byWriter[ChangeJournal::parse(lines[i])->change.operation];
    QCOMPARE(byWriter, (QHash<QString, int>{{"first", 60}, {"second", 60}}));
}

void TestChangeJournal::viewFiltersAndExports()
{
    // Where this variable is set it takes precedence over the folder under HOME, so it too must
    // point into the temporary home before the reports folder is asked for.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    // Written oldest first; the view has to show the four in reverse.
    const ChangeJournal journal(journalPath());
    journal.append(entry("CONFIGURATION", "update lot size", "BANKNIFTY (id 1)"));
    journal.append(entry("ZEROZO DARARUD", "insert company", "company TCS on NSE"));
    journal.append(entry("CONFIGURATION", "insert holiday", "holiday Diwali"));
    journal.append(entry("ZEROZO DARARUD", "delete company", "INFY / NSE / Infosys (id 2)"));
    QFile file(journalPath());
    QVERIFY(file.open(QIODevice::Append));
    file.write(R"({"time":"2026-01-20T10:00:00.000Z","page":"CONF)"); // a line cut short is no row
    file.close();

    QPointer<ChangeJournalDialog> dialog = new ChangeJournalDialog(journalPath(), m_prompts);
    dialog->show();
    ChangeJournalTable *table = dialog->table();
    // Reads the target column from top to bottom, so each comparison checks the order of the rows
    // as well as which ones are shown.
    const auto targets = [table] {
        QStringList shown;
        for (int row = 0; row < table->rowCount(); ++row)
            shown.append(table->index(row, ChangeJournalTable::Target).data().toString());
        return shown;
    };
    QCOMPARE(targets(), (QStringList{"INFY / NSE / Infosys (id 2)", "holiday Diwali", "company TCS on NSE",
                                     "BANKNIFTY (id 1)"}));

    auto *page = dialog->findChild<QComboBox *>("pageFilter");
    page->setCurrentIndex(page->findData(QStringLiteral("ZEROZO DARARUD")));
    QCOMPARE(targets(), (QStringList{"INFY / NSE / Infosys (id 2)", "company TCS on NSE"}));
    auto *operation = dialog->findChild<QComboBox *>("operationFilter");
    // The page filter is still set, so the two work together: of its two rows only the insert is
    // left.
    operation->setCurrentIndex(operation->findData(QStringLiteral("insert company")));
    QCOMPARE(targets(), QStringList{"company TCS on NSE"});
    // Index 0 lifts a filter. Both are lifted here, so that the text filter alone accounts for the
    // next result.
    operation->setCurrentIndex(0);
    page->setCurrentIndex(0);
    auto *text = dialog->findChild<QLineEdit *>("textFilter");
    // Lower-case text has to find the upper-case name, once Return is pressed.
    text->setText(QStringLiteral("tcs"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(targets(), QStringList{"company TCS on NSE"});

    click(dialog, "excelButton");
    QTRY_COMPARE(m_prompts.notices.size(), 1);
    const ExportReaders::SheetContent sheet =
        ExportReaders::readXlsx(QDir(ReportsFolder::path()).filePath(QStringLiteral("ChangeJournal.xlsx")));
    QCOMPARE(sheet.sheetNames, QStringList{"Change journal"});
    // The title row and the one row the text filter left; the other three entries must not be
    // exported.
    QCOMPARE(sheet.rows.size(), 2);
    QCOMPARE(sheet.rows[0], ChangeJournalTable::columnTitles());
    QCOMPARE(ExportReaders::trimmed(sheet.rows[1]),
             ExportReaders::trimmed(ChangeJournalTable::cells(entry("ZEROZO DARARUD", "insert company",
                                                                    "company TCS on NSE"))));
    delete dialog;
}

// A journal longer than what the view reads at once: the newest lines first,
// the older ones added below them, none lost or doubled at the seam (a line
// that straddles it included); a filter waits for every line.
void TestChangeJournal::longJournalShowsTheNewestAtOnceThenEveryLine()
{
    // 30 entries of 100 KB make about 3 MB, more than the view takes in at once. Odd numbers go to
    // one page and even ones to the other, 15 each, and the target holds the number.
    const ChangeJournal journal(journalPath());
    const QString filler(100 * 1024, u'x');
    const int count = 30; // about 3 MB
    for (int i = 0; i < count; ++i)
        journal.append(entry(i % 2 ? "ZEROZO DARARUD" : "CONFIGURATION", "update lot size", QString::number(i), filler));

    QPointer<ChangeJournalDialog> dialog = new ChangeJournalDialog(journalPath(), m_prompts);
    ChangeJournalTable *table = dialog->table();
    // These checks come straight after construction, with no wait between, since the older lines
    // are added once the event loop runs.
    QVERIFY(!table->isComplete());
    QVERIFY(table->rowCount() > 0 && table->rowCount() < count);
    QCOMPARE(table->index(0, ChangeJournalTable::Target).data().toString(), QString::number(count - 1));
    QVERIFY(dialog->findChild<QLabel *>("journalCount")->text().contains("reading older"));

    // The spy is connected before wait() lets events run, so it is there when the last lines
    // arrive.
    QSignalSpy completed(table, &ChangeJournalTable::completed);
    QVERIFY(completed.wait(10000));
    QCOMPARE(table->rowCount(), count);
    // Row 0 must hold number 29 and row 29 number 0. A line lost or doubled at the seam would
    // shift the numbers below it.
    for (int row = 0; row < count; ++row)
        QCOMPARE(table->index(row, ChangeJournalTable::Target).data().toString(), QString::number(count - 1 - row));
    QCOMPARE(dialog->findChild<QLabel *>("journalCount")->text(), QStringLiteral("%1 changes").arg(count));

    // A filter right after opening waits for the older lines.
    delete dialog;
    dialog = new ChangeJournalDialog(journalPath(), m_prompts);
    auto *page = dialog->findChild<QComboBox *>("pageFilter");
    // No wait follows: by the time this call returns, the filtered table must already cover the
    // older lines.
    page->setCurrentIndex(page->findData(QStringLiteral("ZEROZO DARARUD")));
    QCOMPARE(dialog->table()->rowCount(), count / 2);
    // The last of the 15 rows, row 14, is the oldest odd entry, number 1, from the far end of the
    // file.
    QCOMPARE(dialog->table()->index(count / 2 - 1, ChangeJournalTable::Target).data().toString(), "1");
    delete dialog;
}

int main(int argc, char *argv[])
{
    // Five arguments with the program's own name, as startWriter() passes them. This is settled
    // before QApplication is created, so a child writer needs no display and runs no tests.
    if (argc == 5 && qstrcmp(argv[1], "--append") == 0)
        return appendFromChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                               QString::fromLocal8Bit(argv[4]));
    QApplication app(argc, argv);
    TestChangeJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_changejournal.moc"
