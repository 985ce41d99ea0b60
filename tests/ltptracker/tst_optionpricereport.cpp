/*
 * Exports option price reports to a temporary home folder and reads the written files back, so
 * names, cells, page text and bytes are checked as a user would get them. Trades start as JSON,
 * become records through records(), and go into an export coroutine that QCoro::waitFor runs to
 * its end. The ExportResult then gives the path to read. The environment and the clock must be set
 * before the first export, because the folder and the end time of an open trade depend on them.
 */
#include "ExportReaders.h"
#include "TradeFixtures.h"
#include "services/async/Clock.h"
#include "services/reports/OptionPriceReport.h"
#include "services/reports/ReportsFolder.h"

#include <QDir>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace ExportReaders;
using namespace TradeFixtures;

namespace {

// The day shown is 5 January 2024; the export runs the next morning at 10:00 local time.
const QDate kDay(2024, 1, 5);
// Lies a day after kDay, so a file name or title wrongly taken from the clock would fail the
// comparisons.
const QDateTime kNow(QDate(2024, 1, 6), QTime(10, 0));

// Compared cell by cell, so spelling and case count. "Entry Time" stands twice, and both columns
// carry the same value in the rows below.
const QStringList kSheetHeader = {"Sr. No", "Date", "Entry Time", "Instrument", "Entry Time", "Exit Time",
                                  "Entry Price", "Exit Price", "Points Gain"};
// Differs from kSheetHeader in "Sr.No.", in "Time" for the third column and in the small t of
// "Entry time" and "Exit time".
const QStringList kPdfHeader = {"Sr.No.", "Date", "Time", "Instrument", "Entry time", "Exit time",
                                "Entry Price", "Exit Price", "Points Gain"};

// dayOfTrades() as the spreadsheet writes it: 03:50Z reads 09:20:00, the open
// trade ends at the time of export (10:00 local, 15:30:00 shifted).
const Rows kDaySheet = {
    kSheetHeader,
    {"1", "2024-01-05", "09:20:00", "BANKNIFTY 48000 CE", "09:20:00", "09:55:00", "120.5", "130.0", "9.5"},
    {"2", "2024-01-05", "10:40:00", "NIFTY 22000 PE", "10:40:00", "11:10:00", "80.0", "67.5", "-12.5"},
    {"3", "2024-01-05", "11:30:00", "BANKNIFTY 48000 CE", "11:30:00", "12:00:00", "150.0", "150.0", "0.0"},
    {"4", "2024-01-05", "12:45:00", "FINNIFTY 21000 CE", "12:45:00", "15:30:00", "99.0", "101.0", "2.0"},
    {"5", "2024-01-05", "13:30:00", "", "13:30:00", "13:50:00", "120.5", "130.0", "9.5"},
};

// Names the instruments OPT0001, OPT0002 and so on. The fixed width of four digits matters to
// tests that count names in a text: a plain OPT1 would also be found inside OPT10.
QList<TradeDataModel> numberedTrades(int count)
{
    QList<Json> trades;
    for (int i = 1; i <= count; ++i)
        trades.append(trade(i, "2024-01-05T04:00:00Z", "2024-01-05T04:30:00Z",
                            qPrintable(QStringLiteral("OPT%1").arg(i, 4, 10, QLatin1Char('0')))));
    return records(trades);
}

} // namespace

// The option price report, read back by openpyxl and pdftotext.
class TestOptionPriceReport : public QObject
{
    Q_OBJECT

private:
    // Stands in for the user's home and is deleted together with the test object.
    QTemporaryDir m_home;

    // Spells out the expected folder without asking ReportsFolder, so that initTestCase can
    // compare the two.
    QString reportsFolder() const { return m_home.filePath(QStringLiteral("Downloads/ORVIX/Reports")); }

private Q_SLOTS:
    // Qt Test runs no test function after a failure here, so the comparison at the end makes sure
    // that exports start only once the reports folder lies inside m_home.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // On Linux QStandardPaths reads a relocated Downloads folder from user-dirs.dirs in this
        // place, so a setting of the machine's user cannot lead out of m_home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        Clock::setFixed(kNow);
        QCOMPARE(ReportsFolder::path(), reportsFolder());
    }

    // Runs after each test function and each data row, so a file left by one export cannot satisfy
    // the checks of the next.
    void cleanup() { QDir(m_home.filePath(QStringLiteral("Downloads"))).removeRecursively(); }
    void cleanupTestCase() { Clock::setFixed(std::nullopt); }

    // The names follow the day shown, not the day of the export.
    void names()
    {
        // The three names differ in punctuation: a space or a hyphen before the year, and an
        // underscore in the PDF name. The sheet name has 29 characters, within Excel's limit of
        // 31.
        QCOMPARE(OptionPriceReport::sheetFileName(kDay), "OptionPriceReport 05 Jan 2024.xlsx");
        QCOMPARE(OptionPriceReport::sheetName(kDay), "OptionPriceReport 05 Jan-2024");
        QCOMPARE(OptionPriceReport::pdfFileName(kDay), "OptionPriceReport_05 Jan-2024.pdf");
    }

    // Each row pairs the JSON trades with the full grid expected, header included.
    void excelExport_data()
    {
        QTest::addColumn<QList<Json>>("trades");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("a day of trades") << dayOfTrades() << kDaySheet;
        QTest::newRow("empty day: title row only") << QList<Json>{} << Rows{kSheetHeader};
        // A record whose times the reader cannot take does not stop the export.
        QTest::newRow("unreadable times as sent")
            << QList<Json>{trade(1, "soon", "later", "X"), trade(2, nullptr, "2024-01-05T04:25:00Z", "Y")}
            << Rows{kSheetHeader,
                    {"1", "", "soon", "X", "soon", "later", "120.5", "130.0", "9.5"},
                    {"2", "", "", "Y", "", "09:55:00", "120.5", "130.0", "9.5"}};
    }

    void excelExport()
    {
        QFETCH(QList<Json>, trades);
        QFETCH(Rows, expected);
        const ExportResult result = QCoro::waitFor(OptionPriceReport::exportToExcel(records(trades), kDay));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.filePath, QDir(reportsFolder()).filePath("OptionPriceReport 05 Jan 2024.xlsx"));
        const SheetContent sheet = readXlsx(result.filePath);
        QCOMPARE(sheet.sheetNames, QStringList{"OptionPriceReport 05 Jan-2024"});
        QCOMPARE(sheet.rows, expected);
        // A price stored as a number would add a second type to this set and fail the comparison.
        QCOMPARE(sheet.cellTypes, QSet<QString>{"s"}); // every cell a text cell
    }

    // The PDF differs from the spreadsheet in its titles and writes prices with one decimal.
    void pdfTable()
    {
        // Takes the time of export as an argument, so the table is built without the clock and
        // without writing a file.
        const PdfTableReport table = OptionPriceReport::_buildPdfTable(records(dayOfTrades()), kDay, kNow);
        QCOMPARE(table.title, "Option Price Report");
        QCOMPARE(table.dateText, "05 Jan-2024");
        QCOMPARE(table.header, kPdfHeader);
        QCOMPARE(OptionPriceReport::_pwbuildHeader(), kPdfHeader);
        QCOMPARE(table.rows.size(), 5);
        QCOMPARE(table.rows.at(1),
                 (QStringList{"2", "2024-01-05", "10:40:00", "NIFTY 22000 PE", "10:40:00", "11:10:00", "80.0", "67.5",
                              "-12.5"}));
        // mid(5) starts at the exit time. The fourth trade is open, so it ends at kNow: 10:00 plus
        // the shift of 5:30 reads 15:30:00.
        QCOMPARE(table.rows.at(3).mid(5), (QStringList{"15:30:00", "99.0", "101.0", "2.0"}));
    }

    void pdfExport()
    {
        const ExportResult result = QCoro::waitFor(OptionPriceReport::exportToPdf(records(dayOfTrades()), kDay));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.filePath, QDir(reportsFolder()).filePath("OptionPriceReport_05 Jan-2024.pdf"));
        // The bytes handed back must be those on disk, since callers may use either.
        QCOMPARE(fileBytes(result.filePath), result.bytes);
        QPdfDocument document;
        QCOMPARE(document.load(result.filePath), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        const QString text = pdfText(result.filePath);
        for (const char *expected : {"Option Price Report", "05 Jan-2024", "Sr.No.", "Entry time", "Exit time",
                                        "BANKNIFTY 48000 CE", "09:20:00", "09:55:00", "15:30:00", "120.5", "-12.5",
                                        "101.0"})
            QVERIFY2(text.contains(expected), qPrintable(QString::fromUtf8(expected) + " missing from: " + text));
        // Finding 120.5 does not prove one decimal for whole prices; the absence of 130.00 does.
        QVERIFY(!text.contains("130.00"));
    }

    void pdfExport_emptyDayHasHeaderRowOnly()
    {
        // The job carries the text of the heading line, here for an empty list. The other
        // exportToPdf calls in this class leave it out.
        const ExportJob job{OptionPriceReport::contents(kDay, {}), {}};
        const ExportResult result = QCoro::waitFor(OptionPriceReport::exportToPdf({}, kDay, job));
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QString text = pdfText(result.filePath);
        QVERIFY(text.contains("Sr.No.") && text.contains("Points Gain"));
        QVERIFY2(text.contains("LTP TRACKER, trades of 05 Jan 2024 · 0 rows · made "), qPrintable(text));
        QVERIFY(!text.section(" PM ", 1).contains(":00")); // no trade after the heading's times
    }

    // A day longer than a page goes on over further pages, each starting with
    // the header row, and no trade is left out.
    void pdfExport_longDayContinuesOnFurtherPages()
    {
        const int count = 120;
        const ExportResult result = QCoro::waitFor(OptionPriceReport::exportToPdf(numberedTrades(count), kDay));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QPdfDocument document;
        QCOMPARE(document.load(result.filePath), QPdfDocument::Error::None);
        QVERIFY(document.pageCount() > 1);
        QString allPages;
        for (int page = 1; page <= document.pageCount(); ++page) {
            const QString text = pdfText(result.filePath, page);
            QVERIFY2(text.contains("Sr.No.") && text.contains("Points Gain"), qPrintable(QString::number(page)));
            // Compares two booleans, so it fails both when the heading is missing on page one and
            // when it is repeated later.
            QCOMPARE(text.contains("120 rows"), page == 1); // the heading, on the first page only
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(document.pageCount())));
            // The space keeps the last word of a page from running into the first word of the
            // next.
            allPages += text + ' ';
        }
        // A count of 0 means a trade lost at a page break, a count of 2 one printed on both pages.
        for (int i = 1; i <= count; ++i)
            QCOMPARE(allPages.count(QStringLiteral("OPT%1").arg(i, 4, 10, QLatin1Char('0'))), 1);
    }

    // The printout names the time it was made and is written as user_report.pdf,
    // the file the user report's printout also writes; printing again replaces it.
    void printWritesUserReportAndHandsOverTheSameBytes()
    {
        // Prints two different lists through one printer, so that the second can be seen to
        // replace the first file while both jobs stay recorded.
        RecordingPrintService printer;
        QVERIFY(QCoro::waitFor(OptionPriceReport::exportToPrint(numberedTrades(3), printer)).ok());
        const ExportResult result = QCoro::waitFor(OptionPriceReport::exportToPrint(records(dayOfTrades()), printer));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.filePath, QDir(reportsFolder()).filePath("user_report.pdf"));
        QCOMPARE(QDir(reportsFolder()).entryList(QDir::Files), QStringList{"user_report.pdf"});
        QCOMPARE(printer.printed.size(), 2);
        QCOMPARE(printer.printed.last(), fileBytes(result.filePath));
        QCOMPARE(printer.titles.last(), "Option Price Report");
        const QString text = pdfText(result.filePath);
        // exportToPrint receives no day, so the date here is that of kNow and not 5 January, the
        // day of the trades.
        QVERIFY2(text.contains("06 Jan-2024 10:00:00 AM"), qPrintable(text));
        QVERIFY(text.contains("FINNIFTY 21000 CE") && !text.contains("OPT0001"));
    }
};

QTEST_MAIN(TestOptionPriceReport)
#include "tst_optionpricereport.moc"
