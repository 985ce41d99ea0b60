/*
 * Exports lists of users to an Excel workbook, a PDF and a print service, then reads the results
 * back and compares them with texts written out by hand. The sample users are paired with builders
 * of the row each should give, so a changed value in one needs the matching change in the other.
 * The first slot redirects the home folder and fixes the clock, on which paths, dates and the
 * ACTIVE status depend; the reports are deleted after each test. Exports are coroutines, and the
 * tests wait for their result before they look at the file.
 */
#include "ExportReaders.h"
#include "services/async/Clock.h"
#include "services/reports/ReportError.h"
#include "services/reports/ReportsFolder.h"
#include "services/reports/UserReportExport.h"
#include "services/reports/XlsxReport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMutex>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <atomic>
#include <csignal>
#include <sys/resource.h>

using namespace ExportReaders;

namespace {

// Export moment of every test: 10 January 2025, 14:05:09 local time.
const QDateTime kNow(QDate(2025, 1, 10), QTime(14, 5, 9));

// Its expected cells are in fullSheetRow. The subscription ends after the export moment, so the
// status is ACTIVE; isFinNiftyOn is left unset and must read OFF.
UserDetailsPtr fullUser()
{
    auto user = std::make_shared<UserDetailsModel>();
    user->Name = QStringLiteral("Ramesh Kumar");
    user->Broker = QStringLiteral("BrokerOne");
    user->InvestLimit = QStringLiteral("50000");
    user->margin = 1234.5;
    user->MobileNo = QStringLiteral("9876543210");
    user->LoginId = QStringLiteral("RK01");
    user->SubscriptionDate = QStringLiteral("2025-01-10T14:06:09"); // a minute after the export
    // Shown in Indian time, 5:30 ahead: 20:00 on 10 January becomes 01:30 AM on 11 January, so
    // this value also checks the change of day.
    user->LastLogin = QStringLiteral("2025-01-10 20:00:00");
    user->isAuto = 1;
    user->isNiftyOn = 0;
    user->isMidCapOn = 1;
    // A switch reads ON for 1; this 2 is expected as OFF.
    user->isEquityOn = 2;
    user->BANKNIFTY = QStringLiteral("25");
    user->NIFTY = QStringLiteral("10");
    user->NIFTYFIN = QStringLiteral("5");
    user->MIDCAP = QStringLiteral("0");
    user->EQUITY = QStringLiteral("15");
    // The braces are dropped in the export, leaving AB-12.
    user->DeviceId = QStringLiteral("{AB-12}");
    return user;
}

// Leaves name, broker, limit and the rest unset to show what missing values become: a missing
// limit is 0.0 in the sheet but empty in the PDF, and unset switches read OFF.
UserDetailsPtr sparseUser()
{
    auto user = std::make_shared<UserDetailsModel>();
    user->margin = 1500;
    user->SubscriptionDate = QStringLiteral("2025-01-10T14:04:09"); // a minute before the export
    user->LastLogin = QStringLiteral("2025-01-10 09:00:00"); // the afternoon in India: a 12-hour clock with PM
    return user;
}

// Neither date can be read, so both cells stay empty and the status falls back to INACTIVE; the
// export itself must still succeed.
UserDetailsPtr unreadableDatesUser()
{
    auto user = std::make_shared<UserDetailsModel>();
    user->Name = QStringLiteral(" Sita & <Zoë> "); // markup characters, non-ASCII, outer spaces
    user->margin = 0.49999;
    user->SubscriptionDate = QStringLiteral("not a date");
    user->LastLogin = QStringLiteral("31-12-2024");
    return user;
}

// The column order that the row builders below follow. Tests also reach into rows by position:
// index 3 is the limit and index 4 the margin, so a moved column changes those numbers too.
const QStringList kHeader = {
    "Sr.No.", "Name", "Broker", "Limit", "Margin", "Mobile no.", "LoginId", "Subscription Date", "Status",
    "Last Login", "BankNifty Auto", "Nifty Auto", "FinNifty Auto", "MidCap Auto", "Equity Auto",
    "BankNifty %", "Nifty %", "FinNifty %", "MidCap %", "Equity %", "DeviceId"};

// The number is the row's position in the exported list, not a property of the user, so the caller
// supplies it.
QStringList fullSheetRow(const QString &number)
{
    return {number, "Ramesh Kumar", "BrokerOne", "50000", "1234.5", "9876543210", "RK01", "10-Jan-2025",
            "ACTIVE", "11-Jan-2025 01:30:00 AM", "ON", "OFF", "OFF", "ON", "OFF", "25", "10", "5", "0", "15",
            "AB-12"};
}

QStringList sparseSheetRow(const QString &number)
{
    return {number, "", "", "0.0", "1500.0", "", "", "10-Jan-2025", "INACTIVE", "10-Jan-2025 02:30:00 PM", "OFF",
            "OFF", "OFF", "OFF", "OFF", "", "", "", "", "", ""};
}

QStringList unreadableSheetRow(const QString &number)
{
    return {number, " Sita & <Zoë> ", "", "0.0", "0.49999", "", "", "", "INACTIVE", "", "OFF", "OFF", "OFF", "OFF",
            "OFF", "", "", "", "", "", ""};
}

QList<UserDetailsPtr> numberedUsers(int count)
{
    QList<UserDetailsPtr> users;
    for (int i = 1; i <= count; ++i) {
        auto user = std::make_shared<UserDetailsModel>();
        // Padding to four digits keeps one name from being part of another: "User1" would also be
        // found in "User10", and the test that counts each name exactly once would fail.
        user->Name = QStringLiteral("User%1").arg(i, 4, 10, QLatin1Char('0'));
        user->margin = i;
        users.append(user);
    }
    return users;
}

// Users as the development back end's demo data set has them: Indian names,
// five brokers, limits and margins up to six digits, ten-digit mobile
// numbers, login and subscription dates, device ids of 32 hex digits in
// braces; a few values missing. The same users on every run.
QList<UserDetailsPtr> realisticUsers(int count)
{
    static const char *const firstNames[] = {"Aarav", "Vivaan", "Aditya", "Reyansh", "Krishna", "Ishaan",
                                             "Rajesh", "Sanjay", "Karthik", "Pranav", "Ananya", "Saanvi",
                                             "Lakshmi", "Nandini", "Shreya", "Meera", "Prakash", "Harish"};
    static const char *const surnames[] = {"Sharma", "Iyer", "Nair", "Patel", "Reddy", "Kulkarni",
                                           "Deshpande", "Chatterjee", "Banerjee", "Mukherjee", "Agarwal",
                                           "Malhotra", "Pillai", "Shetty", "Gowda", "Saxena"};
    static const char *const brokers[][2] = {{"Sahyadri Securities", "SS"}, {"Narmada Broking", "NB"},
                                             {"Indus Capital", "IC"}, {"Ganga Stock Broking", "GS"},
                                             {"Vindhya Finserv", "VF"}};
    static const char *const limits[] = {"25000", "50000", "100000", "200000", "300000", "500000"};
    static const char *const percents[] = {"0", "25", "50", "75", "100"};
    // The fixed seed makes the sequence repeatable. Adding, removing or moving a draw below shifts
    // the values drawn after it, and with them the page counts that the PDF test limits.
    QRandomGenerator random(20250110u);
    // Taking the table by reference keeps its array type, which std::size needs; passed by value
    // it would decay to a pointer.
    const auto pick = [&random](const auto &items) {
        return QString::fromLatin1(items[random.bounded(int(std::size(items)))]);
    };
    // bounded(100) gives 0 to 99, so flag(70) is 1 for the 70 values from 0 to 69.
    const auto flag = [&random](int percent) { return qint64(random.bounded(100) < percent); };

    QList<UserDetailsPtr> users;
    for (int id = 1; id <= count; ++id) {
        auto user = std::make_shared<UserDetailsModel>();
        // Brokers take turns by id: user 1 gets the entry at index 1, user 5 the one at index 0.
        // The second text of the pair starts the login id.
        const auto &broker = brokers[id % std::size(brokers)];
        user->userId = id;
        user->Name = pick(firstNames) + u' ' + pick(surnames);
        user->Broker = QString::fromLatin1(broker[0]);
        // Ids divisible by 20 have no limit, which makes 15 of 300 users.
        if (id % 20 != 0)
            user->InvestLimit = pick(limits);
        // A third of the margins are whole multiples of 5000, from 10000 to 300000 because the
        // upper bound 61 is excluded. The others have paise, from 10000.00 to 599999.99, so the
        // rounding in the PDF has something to do.
        user->margin = id % 3 == 0 ? 5000.0 * random.bounded(2, 61) : random.bounded(1000000, 60000000) / 100.0;
        // Ten-digit numbers do not fit 32 bits, hence the LL bounds that choose the 64-bit
        // overload.
        user->MobileNo = QString::number(random.bounded(6000000000LL, 9999999999LL));
        // The remainder is below 89999, so the number keeps five digits. User 1 gets NB10097, and
        // user 300, with 29100 added, ends in 39100.
        user->LoginId = QString::fromLatin1(broker[1]) + QString::number(10000 + id * 97 % 89999);
        // The time lies between 03:00:00 and 08:59:59 UTC, which is 08:30 to 14:29:59 in India, so
        // the shift does not change the day here.
        if (id % 30 != 0)
            user->LastLogin = QDateTime(QDate(2025, 1, 10).addDays(-random.bounded(60)),
                                        QTime(3, 0).addSecs(random.bounded(6 * 3600)), Qt::UTC)
                                  .toString(Qt::ISODateWithMs);
        // Days run from 200 before the export to 364 after it, so the list mixes expired and
        // running subscriptions.
        if (id % 50 != 0)
            user->SubscriptionDate = QDate(2025, 1, 10).addDays(random.bounded(-200, 365)).toString(Qt::ISODate)
                                     + QStringLiteral("T00:00:00.000Z");
        // Ids 7, 27, 47 and so on go without a device id; the remainder 7 keeps them apart from
        // the users without a limit.
        if (id % 20 != 7) {
            QString hex;
            // Builds 32 hex digits, split below into groups of 8, 4, 4, 4 and the remaining 12.
            for (int i = 0; i < 32; ++i)
                hex += QString::number(random.bounded(16), 16).toUpper();
            user->DeviceId = QStringLiteral("{%1-%2-%3-%4-%5}")
                                 .arg(hex.mid(0, 8), hex.mid(8, 4), hex.mid(12, 4), hex.mid(16, 4), hex.mid(20));
        }
        user->isAuto = flag(70);
        user->isNiftyOn = flag(50);
        user->isFinNiftyOn = flag(30);
        user->isMidCapOn = flag(20);
        user->isEquityOn = flag(25);
        user->BANKNIFTY = pick(percents);
        user->NIFTY = pick(percents);
        user->NIFTYFIN = pick(percents);
        user->MIDCAP = pick(percents);
        user->EQUITY = pick(percents);
        users.append(user);
    }
    return users;
}

// The exports take shared pointers, while _buildPdfTable takes plain records. Each pointer is
// dereferenced, so the list must hold no null entry.
QList<UserDetailsModel> copies(const QList<UserDetailsPtr> &users)
{
    QList<UserDetailsModel> records;
    for (const UserDetailsPtr &user : users)
        records.append(*user);
    return records;
}

// Limits the size of any file this process writes, for the length of a test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        // The old limits are read first: the new ones are made from them, and the destructor puts
        // them back.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Lowers the soft limit alone. A process without privileges cannot raise a hard limit
        // again, so lowering that too would leave the destructor unable to restore it.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

// Qt Test calls the private slots: initTestCase first, cleanup after each test or data row,
// cleanupTestCase last. A slot ending in _data supplies the rows that the slot of the same name
// fetches by column name.
class TestUserReportExport : public QObject
{
    Q_OBJECT

private:
    // Stands in for the user's home folder and is deleted together with this object, so no report
    // reaches the real Downloads folder.
    QTemporaryDir m_home;

    // Spelled out here rather than taken from ReportsFolder, so that initTestCase can compare the
    // two independently.
    QString reportsFolder() const { return m_home.filePath(QStringLiteral("Downloads/ORVIX/Reports")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Has to happen before any path is asked for, because Qt derives the home folder from this
        // variable.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // On Linux, Qt's standard paths read the names of the user's folders from the
        // configuration folder. An empty one keeps a renamed or moved Downloads folder of the
        // desktop from changing the expected path.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        Clock::setFixed(kNow);
        QCOMPARE(ReportsFolder::path(), reportsFolder());
    }

    void cleanup()
    {
        // Runs after failed tests as well. It also removes the plain file that
        // blockedFolder_failsWithReason puts in the way, which would otherwise make the following
        // exports fail.
        QDir(m_home.filePath(QStringLiteral("Downloads"))).removeRecursively();
    }

    void cleanupTestCase() { Clock::setFixed(std::nullopt); }

    void excelExport_data()
    {
        QTest::addColumn<QList<UserDetailsPtr>>("users");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("all users") << QList{fullUser(), sparseUser(), unreadableDatesUser()}
                                   << Rows{kHeader, fullSheetRow("1"), trimmed(sparseSheetRow("2")),
                                           trimmed(unreadableSheetRow("3"))};
        // The same user is row 3 in the case above and row 1 here: numbering follows the list
        // passed in, not the full list of users.
        QTest::newRow("found users only, numbered from 1")
            << QList{unreadableDatesUser(), fullUser()}
            << Rows{kHeader, trimmed(unreadableSheetRow("1")), fullSheetRow("2")};
        // No users is not an error: the workbook is written with its title row alone.
        QTest::newRow("empty list") << QList<UserDetailsPtr>{} << Rows{kHeader};
    }

    void excelExport()
    {
        QFETCH(QList<UserDetailsPtr>, users);
        QFETCH(Rows, expected);

        const ExportResult result = QCoro::waitFor(UserReportExport::exportToExcel(users));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.filePath, QDir(reportsFolder()).filePath("UserReport.xlsx"));

        const SheetContent sheet = readXlsx(result.filePath);
        QCOMPARE(sheet.sheetNames, QStringList{"UserReportList"});
        QCOMPARE(sheet.rows, expected);
        // The set holds the distinct cell types found, so a single numeric cell would add a second
        // entry and fail the comparison.
        QCOMPARE(sheet.cellTypes, QSet<QString>{"s"}); // every cell a text cell, numbers included
    }

    void excelExport_replacesOlderFile()
    {
        // A longer report goes first, so that rows left over from it would show up below the
        // single row of the second export.
        QVERIFY(QCoro::waitFor(UserReportExport::exportToExcel(numberedUsers(50))).ok());
        const ExportResult result = QCoro::waitFor(UserReportExport::exportToExcel({sparseUser()}));
        QVERIFY(result.ok());
        QCOMPARE(readXlsx(result.filePath).rows, (Rows{kHeader, trimmed(sparseSheetRow("1"))}));
        QCOMPARE(QDir(reportsFolder()).entryList(QDir::Files), QStringList{"UserReport.xlsx"});
    }

    // The shown records are copied when the export starts: an edit made
    // while it runs on its worker does not reach the file.
    void excelExport_keepsUsersAsTheyWereAtTheStart()
    {
        const UserDetailsPtr user = fullUser();
        // The task starts running at the call, before anyone waits for it, so the edit below comes
        // after the copy. The null entry must be passed over without giving a row.
        QCoro::Task<ExportResult> exporting = UserReportExport::exportToExcel({user, nullptr});
        user->Name = QStringLiteral("Edited Meanwhile");
        const ExportResult result = QCoro::waitFor(std::move(exporting));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(readXlsx(result.filePath).rows, (Rows{kHeader, fullSheetRow("1")}));
    }

    // The sheet shows the shortest text that reads back as the same number, with ".0" after whole
    // values; the PDF shows whole numbers, with halves rounded away from zero.
    void marginCells_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("whole") << 1500.0 << "1500.0" << "1500";
        QTest::newRow("half rounds up") << 1234.5 << "1234.5" << "1235";
        QTest::newRow("negative half away from zero") << -2.5 << "-2.5" << "-3";
        QTest::newRow("just under a half") << 0.49999 << "0.49999" << "0";
        // Rounding -0.4 gives a negative zero, which must be shown without its sign.
        QTest::newRow("small negative to zero") << -0.4 << "-0.4" << "0";
        QTest::newRow("shortest text") << 0.1 << "0.1" << "0";
        QTest::newRow("zero") << 0.0 << "0.0" << "0";
        // Beyond the range of a 64-bit integer, which ends near 9.2e18, and written out without an
        // exponent. Rounding by way of such an integer could not give this text.
        QTest::newRow("large") << 1e21 << "1000000000000000000000.0" << "1000000000000000000000";
    }

    void marginCells()
    {
        QFETCH(double, margin);
        QFETCH(QString, sheet);
        QFETCH(QString, pdf);
        UserDetailsModel user;
        user.margin = margin;
        // sheetRows puts the title row first, so the user is at index 1; the PDF table keeps its
        // header apart, so there the user is at index 0.
        QCOMPARE(UserReportExport::sheetRows({user}, kNow).at(1).at(4), sheet);
        QCOMPARE(UserReportExport::_buildPdfTable({user}, kNow).rows.at(0).at(4), pdf);
    }

    void pdfTable_differsFromSheetWhereItShould()
    {
        const PdfTableReport table = UserReportExport::_buildPdfTable({*fullUser(), *sparseUser()}, kNow);
        QCOMPARE(table.title, "User Report");
        QCOMPARE(table.dateText, "10 Jan-2025 14:05:09 PM");
        QCOMPARE(table.header, kHeader);
        // Starts from the sheet's row and changes only the cells that should differ, so any other
        // difference between the two formats fails the comparison.
        QStringList full = fullSheetRow("1");
        full[4] = "1235";
        QCOMPARE(table.rows.at(0), full);
        QStringList sparse = sparseSheetRow("2");
        sparse[3] = ""; // no limit: empty in the PDF
        sparse[4] = "1500";
        QCOMPARE(table.rows.at(1), sparse);
    }

    void pdfExport()
    {
        const ExportResult result =
            QCoro::waitFor(UserReportExport::exportToPdf({fullUser(), sparseUser(), unreadableDatesUser()}));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.filePath, QDir(reportsFolder()).filePath("user_report.pdf"));
        // The result carries the PDF's bytes besides its path; they must be the very bytes on
        // disk.
        QCOMPARE(fileBytes(result.filePath), result.bytes);

        QPdfDocument document;
        QCOMPARE(document.load(result.filePath), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        const QSizeF page = document.pagePointSize(0);
        // A4 lying on its side, in points: 297 mm / 25.4 * 72 = 841.89 and 210 mm / 25.4 * 72 =
        // 595.28. Less than one point of difference is allowed.
        QVERIFY2(qAbs(page.width() - 841.89) < 1 && qAbs(page.height() - 595.28) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));

        const QString text = pdfText(result.filePath);
        for (const char *expected : {"User Report", "10 Jan-2025 14:05:09 PM", "Ramesh Kumar", "BrokerOne",
                                        "1235", "1500", "AB-12", "11-Jan-2025 01:30:00 AM",
                                        "10-Jan-2025 02:30:00 PM", "ACTIVE", "Sita & <Zoë>"})
            QVERIFY2(text.contains(expected), qPrintable(QString::fromUtf8(expected) + " missing from: " + text));
        // These two texts belong to the sheet's format: 1234.5 is printed as 1235, and "0.0" would
        // come from a missing limit or from 1500.0.
        QVERIFY(!text.contains("1234.5"));
        QVERIFY(!text.contains("0.0"));
        // Only a title's first word is looked for, since a title such as "Subscription Date" may
        // wrap inside its narrow column.
        for (const QString &title : kHeader)
            QVERIFY2(text.contains(title.section(' ', 0, 0)), qPrintable(title));
    }

    void pdfExport_emptyListHasTitleRowOnly()
    {
        const ExportResult result = QCoro::waitFor(UserReportExport::exportToPdf({}));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QPdfDocument document;
        QCOMPARE(document.load(result.filePath), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        QString text = pdfText(result.filePath);
        QVERIFY(text.contains("Sr.No.") && text.contains("DeviceId"));
        // Also rules out INACTIVE, which contains this text.
        QVERIFY(!text.contains("ACTIVE"));
        QVERIFY(text.contains("0 rows"));
        QVERIFY(text.contains("Page 1 of 1"));
        // The page line holds the only standing 1 that is allowed, so it is taken out before the
        // search. The word boundaries keep the 1 in "10 Jan-2025" or "14:05:09" from counting.
        text.remove("Page 1 of 1");
        QVERIFY(!text.contains(QRegularExpression("\\b1\\b"))); // no row number
    }

    // More users than one page holds: every user is printed, once, and each
    // page starts with the title row.
    void pdfExport_longListContinuesOnFurtherPages()
    {
        const int count = 150;
        const ExportResult result = QCoro::waitFor(UserReportExport::exportToPdf(numberedUsers(count)));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QPdfDocument document;
        QCOMPARE(document.load(result.filePath), QPdfDocument::Error::None);
        QVERIFY(document.pageCount() > 1);

        QString allPages;
        // pdfText counts pages from 1, unlike QPdfDocument, which counts from 0.
        for (int page = 1; page <= document.pageCount(); ++page) {
            const QString text = pdfText(result.filePath, page);
            QVERIFY2(text.contains("Sr.No.") && text.contains("DeviceId"), qPrintable(QString::number(page)));
            // Compares two truth values, so it fails both when the heading is missing from page 1
            // and when it is repeated later.
            QCOMPARE(text.contains("150 rows"), page == 1); // the heading, on the first page only
            const QString pageNumber = QStringLiteral("Page %1 of %2").arg(page).arg(document.pageCount());
            QVERIFY2(text.contains(pageNumber), qPrintable(pageNumber + " missing from: " + text));
            QCOMPARE(text.count("Page "), 1);
            // The space keeps the last word of one page from joining the first word of the next.
            allPages += text + ' ';
        }
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("User%1").arg(i, 4, 10, QLatin1Char('0'));
            QCOMPARE(allPages.count(name), 1);
        }
        QVERIFY(allPages.indexOf("User0001") < allPages.indexOf("User0150"));
    }

    // A realistic report of 300 users: every word of a name, broker, number,
    // date and title stays whole on its line (only a device id, longer than
    // any sensible column, may break), and the report takes few pages. In the
    // font of the system and in the application's own (Poppins).
    void pdfExport_realisticReportKeepsWordsWhole_data()
    {
        QTest::addColumn<QString>("fontFile");
        // Each limit is one page above the measured count, which leaves little room for wider
        // columns or larger type.
        QTest::addColumn<int>("maxPages");
        // Measured: 16 and 19 pages (28 in both before the columns were sized to keep words whole).
        QTest::newRow("system font") << QString() << 17;
        QTest::newRow("Poppins") << ":/assets/fonts/Poppins_400Regular.ttf" << 20;
    }

    void pdfExport_realisticReportKeepsWordsWhole()
    {
        QFETCH(QString, fontFile);
        QFETCH(int, maxPages);
        const QFont systemFont = QGuiApplication::font();
        // The font belongs to the whole application. The guard puts it back even when a failed
        // check returns early, so later tests are laid out as before.
        const auto restoreFont = qScopeGuard([&] { QGuiApplication::setFont(systemFont); });
        if (!fontFile.isEmpty()) {
            // Gives -1 when the font cannot be loaded; without the check below, the family list
            // would be empty and first() would have nothing to return.
            const int id = QFontDatabase::addApplicationFont(fontFile);
            QVERIFY(id >= 0);
            QGuiApplication::setFont(QFont(QFontDatabase::applicationFontFamilies(id).first(), 10));
        }

        const QList<UserDetailsPtr> users = realisticUsers(300);
        const ExportResult result = QCoro::waitFor(UserReportExport::exportToPdf(users));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QPdfDocument document;
        QCOMPARE(document.load(result.filePath), QPdfDocument::Error::None);
        const int pages = document.pageCount();
        qInfo("%d users on %d pages", int(users.size()), pages);
        QVERIFY2(pages <= maxPages, qPrintable(QString::number(pages)));

        // Every word of the table, counted: titles once per page, the cells
        // once per user. A device id may break.
        const PdfTableReport table = UserReportExport::_buildPdfTable(copies(users), kNow);
        const qsizetype deviceColumn = table.header.indexOf("DeviceId");
        QStringList texts{table.title, table.dateText, table.contents};
        QStringList deviceIds;
        for (const QStringList &row : table.rows) {
            // A copy, because takeAt removes the device id from the list it is called on.
            QStringList cells = row;
            deviceIds.append(cells.takeAt(deviceColumn));
            texts.append(cells);
        }
        // Words expected on each page, hence counted once per page: the column titles, the
        // report's title and the words of the page line. The title in the heading is added through
        // texts.
        QHash<QString, int> expected = wordCounts(table.header + QStringList{table.title, "Page", "of"}, pages);
        for (int page = 1; page <= pages; ++page) // "Page 3 of 19"
            expected[QString::number(page)] += 1;
        // The total stands on each page. With 19 pages, "19" is expected 19 times as the total and
        // once more as the last page's own number.
        expected[QString::number(pages)] += pages;
        // Added to the counts so far, not assigned, because a word can occur in both: "3" is a
        // page number and also a row number. Called on a temporary, asKeyValueRange takes the hash
        // over, so it lives through the loop.
        for (auto [word, count] : wordCounts(texts).asKeyValueRange())
            expected[word] += count;
        const QStringList faults = wordsNotWhole(pdfText(result.filePath), expected, deviceIds.join(' '));
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("%1 words not whole: %2").arg(faults.size()).arg(faults.join(", "))));
    }

    // A cell text far too long for its column wraps inside the cell instead of
    // running over its neighbours or off the page.
    void pdfExport_longTextWrapsInItsCell()
    {
        auto user = fullUser();
        // 280 letters without a space, so there is no word boundary at which the text could wrap.
        user->Name = QString("Wrapped").repeated(40);
        const ExportResult result = QCoro::waitFor(UserReportExport::exportToPdf({user}));
        QVERIFY2(result.ok(), qPrintable(result.error));
        // A line break may fall inside a "Wrapped". With the spaces removed the pieces join again,
        // and a count of 40 shows that no letter was lost.
        const QString text = pdfText(result.filePath).remove(' ');
        QCOMPARE(text.count("Wrapped"), 40);
        QVERIFY(text.contains("AB-12"));
    }

    void printExport_writesFileAndPrintsSameBytes()
    {
        // Keeps what it is asked to print, so that the test can compare it with the file and no
        // dialog opens.
        RecordingPrintService printer;
        const ExportResult result = QCoro::waitFor(UserReportExport::exportToPrint({fullUser()}, printer));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.filePath, QDir(reportsFolder()).filePath("user_report.pdf"));
        QCOMPARE(printer.printed.size(), 1);
        QCOMPARE(printer.printed.first(), fileBytes(result.filePath));
        QCOMPARE(printer.titles, QStringList{"User Report"});
        QVERIFY(pdfText(result.filePath).contains("Ramesh Kumar"));
    }

    // Every export says what it holds: the page and its search, the number of
    // rows and when it was made; the PDF in its heading, the workbook in its
    // document properties (its sheet still starts with the title row).
    void exportsSayWhatTheyHold()
    {
        // The search text has outer spaces, and the expected line shows it without them. The
        // second member, the progress, is left null: an export runs without one.
        const ExportJob job{UserReportExport::contents(QStringLiteral(" Ram ")), {}};
        const QString expected = "USER REPORT, users whose name contains \"Ram\" · 2 rows · made 10 Jan-2025 14:05:09 PM";

        const ExportResult pdf = QCoro::waitFor(UserReportExport::exportToPdf({fullUser(), sparseUser()}, job));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error));
        const QString text = pdfText(pdf.filePath, 1);
        QVERIFY2(text.contains(expected), qPrintable(text));

        const ExportResult sheet = QCoro::waitFor(UserReportExport::exportToExcel({fullUser(), sparseUser()}, job));
        QVERIFY2(sheet.ok(), qPrintable(sheet.error));
        const SheetContent content = readXlsx(sheet.filePath);
        QCOMPARE(content.title, "User Report");
        QCOMPARE(content.subject, expected);
        QCOMPARE(content.rows.first(), kHeader);

        // An empty search means the whole list, and the text says so instead of quoting an empty
        // name.
        QCOMPARE(UserReportExport::contents({}), "USER REPORT, all users");
    }

    void cancelledExport_leavesNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("cancelPercent");
        QTest::newRow("xlsx") << "xlsx" << "UserReport.xlsx" << 20;
        QTest::newRow("pdf") << "pdf" << "user_report.pdf" << 20;
        // Cancels at 60 percent, later than the other rows, to stop the export while it is
        // painting.
        QTest::newRow("pdf, while both cores paint pages") << "pdf" << "user_report.pdf" << 60;
        QTest::newRow("print") << "print" << "user_report.pdf" << 20;
    }

    // Cancelled part-way (once a fifth is done, as the worker reports it, or
    // while the PDF's pages are painted): the export ends as stopped, writes
    // nothing, leaves no file behind (not even a temporary one) and shows no
    // print dialog.
    void cancelledExport_leavesNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        QFETCH(int, cancelPercent);
        // Atomic, because the progress callback may run on a worker thread while this function
        // waits and later reads the value.
        std::atomic<int> cancelledAt{-1};
        // The callback is an argument of the very object it must cancel, so it reaches that object
        // through this pointer, filled in afterwards. A shared pointer captured in the callback
        // would make the object keep itself alive.
        std::atomic<ExportProgress *> self{nullptr};
        auto progress = std::make_shared<ExportProgress>([&self, &cancelledAt, cancelPercent](int percent) {
            // Only the first report at or past the mark cancels, so cancelledAt keeps the
            // percentage at which it happened.
            if (percent >= cancelPercent && cancelledAt < 0) {
                cancelledAt = percent;
                self.load()->cancel();
            }
        });
        // Must be set before an export starts, as the first report could otherwise find a null
        // pointer.
        self = progress.get();
        const ExportJob job{QString(), progress};
        const QList<UserDetailsPtr> users = numberedUsers(3000);
        RecordingPrintService printer;
        QCoro::Task<ExportResult> exporting = kind == "xlsx" ? UserReportExport::exportToExcel(users, job)
                                              : kind == "pdf" ? UserReportExport::exportToPdf(users, job)
                                                              : UserReportExport::exportToPrint(users, printer, job);
        const ExportResult result = QCoro::waitFor(std::move(exporting));
        QVERIFY(result.cancelled);
        QVERIFY(!result.ok());
        QVERIFY(result.filePath.isEmpty());
        // Below 100 shows that the cancel came while work was still left, not after the file was
        // done.
        QVERIFY(cancelledAt >= cancelPercent && cancelledAt < 100);
        QVERIFY(printer.printed.isEmpty());
        QVERIFY(!QFile::exists(QDir(reportsFolder()).filePath(fileName)));
        // Hidden files are listed too, since a temporary file could have a name starting with a
        // dot.
        QCOMPARE(QDir(reportsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // Progress only rises, and reaches 100 when the file is written.
    void progress_risesToTheEnd()
    {
        QList<int> seen;
        // Reports may come from several threads at once, and QList does not guard its own changes.
        QMutex lock;
        auto progress = std::make_shared<ExportProgress>([&](int percent) {
            QMutexLocker locked(&lock);
            seen.append(percent);
        });
        const ExportResult result =
            QCoro::waitFor(UserReportExport::exportToPdf(numberedUsers(3000), ExportJob{QString(), progress}));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(seen.size() > 5);
        QCOMPARE(seen.last(), 100);
        // Equal neighbours pass this check; a step back fails it.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }

    // A file where the reports folder should be: every export fails with a
    // reason, and the print dialog is not shown.
    void blockedFolder_failsWithReason()
    {
        QVERIFY(QDir(m_home.path()).mkpath("Downloads"));
        // A plain file named like the parent of the reports folder: no folder can be made below
        // it, whatever rights the user running the test has.
        QFile blocker(m_home.filePath("Downloads/ORVIX"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        RecordingPrintService printer;
        const QList<ExportResult> results = {
            QCoro::waitFor(UserReportExport::exportToExcel({fullUser()})),
            QCoro::waitFor(UserReportExport::exportToPdf({fullUser()})),
            QCoro::waitFor(UserReportExport::exportToPrint({fullUser()}, printer)),
        };
        for (const ExportResult &result : results) {
            QVERIFY(!result.ok());
            QVERIFY2(result.error.contains("Cannot create the folder"), qPrintable(result.error));
            QVERIFY(result.filePath.isEmpty());
        }
        QVERIFY(printer.printed.isEmpty());
    }

    // A write that fails part-way (here: the disk allows no more bytes) leaves
    // the previous report whole, and no half-written file beside it.
    void failedWrite_keepsPreviousFile()
    {
        const ExportResult good = QCoro::waitFor(UserReportExport::exportToPdf({fullUser()}));
        QVERIFY(good.ok());
        RecordingPrintService printer;
        ExportResult failed;
        {
            // Room for the small report and 1024 bytes more, which the report of 400 users
            // exceeds, so its write breaks off after it has begun. The inner block ends the limit
            // before the checks below.
            const FileSizeLimit limit(good.bytes.size() + 1024);
            // Printing writes the same user_report.pdf as the export above, so it is that file
            // which the failure puts at risk.
            failed = QCoro::waitFor(UserReportExport::exportToPrint(numberedUsers(400), printer));
        }
        QVERIFY(!failed.ok());
        QVERIFY2(failed.error.contains("Cannot write"), qPrintable(failed.error));
        QVERIFY(printer.printed.isEmpty());
        QCOMPARE(fileBytes(good.filePath), good.bytes);
        QCOMPARE(QDir(reportsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"user_report.pdf"});
    }

    void sheetName_refusedBySpreadsheetRules()
    {
        // A spreadsheet does not allow a slash in a sheet's name; the encoder must refuse it with
        // an exception instead of writing the workbook.
        QVERIFY_THROWS_EXCEPTION(ReportError, XlsxReport::encode("Bad/Name", {{"a"}}));
    }
};

// Supplies main with the application object that fonts and PDF pages need. The class is declared
// in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestUserReportExport)
#include "tst_userreportexport.moc"
