/*
 * Exports two sample payments through one ReportTable to a workbook and a PDF, and renders
 * PdfTableReport directly for scripts and crowded columns. The files are written under a temporary
 * home and read back by the tools in ExportReaders. Before the first test, initTestCase redirects
 * the home and fixes the clock, which the expected paths, dates and LATE or OPEN states depend on.
 */
#include "ExportReaders.h"
#include "services/async/Clock.h"
#include "services/reports/ReportTable.h"
#include "services/reports/ReportsFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace ExportReaders;

namespace {

// Export moment of every test: 10 January 2025, 14:05:09 local time.
const QDateTime kNow(QDate(2025, 1, 10), QTime(14, 5, 9));

// A record type of its own, to show what a new report needs: names and columns.
struct Payment
{
    QString payee;
    double amount = 0;
    QDate due;
};

using PaymentColumn = ReportColumn<Payment>;

ReportTable<Payment> paymentTable()
{
    return {{.title = QStringLiteral("Payment Report"),
             .sheetFile = QStringLiteral("Payments.xlsx"),
             .sheetName = QStringLiteral("PaymentList"),
             .pdfFile = QStringLiteral("payments.pdf")},
            {
                PaymentColumn::rowNumber(QStringLiteral("No.")),
                {QStringLiteral("Payee"), [](const Payment &payment) { return payment.payee; }},
                {QStringLiteral("Amount"),
                 [](const Payment &payment) { return QString::number(payment.amount, 'f', 2); },
                 [](const Payment &payment) { return QString::number(qRound(payment.amount)); }},
                {QStringLiteral("State"), [](const Payment &payment, const ReportRow &row) {
                     // Compares with the export moment carried by the row. A due date of 1
                     // December 2024 is before 10 January 2025 and gives LATE; a payment due on
                     // the export day itself is still OPEN.
                     return payment.due < row.now.date() ? QStringLiteral("LATE") : QStringLiteral("OPEN");
                 }},
            }};
}

// One payment due before the fixed moment and one after it, so both states occur; 1234.5 shows the
// rounding and 80 the added decimals.
QList<Payment> payments()
{
    return {{QStringLiteral("Kaveri Traders"), 1234.5, QDate(2024, 12, 1)},
            {QStringLiteral("Tapti Mills"), 80, QDate(2025, 3, 1)}};
}

} // namespace

// A report made from one column list: its spreadsheet, PDF and printout,
// read back by independent readers.
class TestReportTable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Must happen before a test asks ReportsFolder for its path, so that a folder derived from
        // the home lands in the temporary directory.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        Clock::setFixed(kNow);
    }

    void cleanupTestCase() { Clock::setFixed(std::nullopt); }

    void oneColumnListMakesEveryOutput()
    {
        const ReportTable<Payment> table = paymentTable();
        const QDir folder(ReportsFolder::path());

        const ExportResult sheet = QCoro::waitFor(table.exportToExcel(payments()));
        QVERIFY2(sheet.ok(), qPrintable(sheet.error));
        QCOMPARE(sheet.filePath, folder.filePath("Payments.xlsx"));
        const SheetContent content = readXlsx(sheet.filePath);
        QCOMPARE(content.sheetNames, QStringList{"PaymentList"});
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(content.rows, (Rows{{"No.", "Payee", "Amount", "State"},
                                    {"1", "Kaveri Traders", "1234.50", "LATE"},
                                    {"2", "Tapti Mills", "80.00", "OPEN"}}));
        // Every filled cell is a string cell, numbers included, which is why 80.00 keeps its
        // zeros.
        QCOMPARE(content.cellTypes, QSet<QString>{"s"});

        RecordingPrintService printer;
        const ExportResult pdf = QCoro::waitFor(table.exportToPrint(payments(), printer));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error));
        QCOMPARE(pdf.filePath, folder.filePath("payments.pdf"));
        // Exactly one job was printed, and its bytes are those saved on disk.
        QCOMPARE(printer.printed, QList<QByteArray>{fileBytes(pdf.filePath)});
        QCOMPARE(printer.titles, QStringList{"Payment Report"});
        // pdfText folds white space, so line breaks don't matter here but reading order does:
        // heading, column names, rows, then the page footer.
        QCOMPARE(pdfText(pdf.filePath), "Payment Report 10 Jan-2025 14:05:09 PM 2 rows · made 10 Jan-2025 14:05:09 PM "
                                        "No. Payee Amount State 1 Kaveri Traders 1235 LATE 2 Tapti Mills 80 OPEN "
                                        "Payment Report Page 1 of 1");
    }

    // Texts of other scripts and directions keep their letters: the fonts are
    // embedded with a map back to the characters, read here by pdftotext.
    void pdfTable_textsOfEveryScriptReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("accented Latin") << QStringLiteral("Crème brûlée à Zürich");
        QTest::newRow("Cyrillic") << QStringLiteral("Москва Сити");
        QTest::newRow("Greek") << QStringLiteral("Αθήνα Πειραιάς");
        QTest::newRow("Hebrew") << QStringLiteral("שלום עולם");
        QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم");
    }

    void pdfTable_textsOfEveryScriptReadBack()
    {
        QFETCH(QString, text);
        PdfTableReport table{QStringLiteral("Scripts"), QStringLiteral("today"), {"No.", "Text"}, {{"1", text}}};
        QFile file(m_home.filePath(QStringLiteral("scripts.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table.render());
        // Closing writes out buffered bytes before pdftotext, a separate process, opens the file.
        file.close();

        const QString read = pdfText(file.fileName());
        // Compatibility normalization turns ligatures and Arabic presentation forms back into
        // plain letters. Only the text read is normalized, so a new data row must already be in
        // that form.
        QVERIFY2(read.normalized(QString::NormalizationForm_KC).contains(text), qPrintable(read));
    }

    // A table whose words cannot all be whole on the page, even in condensed
    // type: the longest words break, every shorter one stays whole.
    void pdfTable_tooNarrowBreaksTheLongestWordsOnly()
    {
        // Starts with one empty row because the loop appends to rows[0]. Of the 24 columns, 8 get
        // the long word and 16 the short one.
        PdfTableReport table{QStringLiteral("Crowded"), QStringLiteral("today"), {}, {{}}};
        for (int column = 1; column <= 24; ++column) {
            table.header.append(QStringLiteral("C%1").arg(column));
            table.rows[0].append(column <= 8 ? QStringLiteral("Brahmaputravalleyltd") : QStringLiteral("Kaveri"));
        }
        QFile file(m_home.filePath(QStringLiteral("crowded.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table.render());
        file.close();

        const QString text = pdfText(file.fileName());
        QHash<QString, int> expected = wordCounts(table.header);
        // Added to C1 to C24 from the header, once each. The title stands in the heading and the
        // footer, and the two 1s come from Page 1 of 1.
        expected.insert({{"Crowded", 2}, {"today", 1}, {"Kaveri", 16}, {"Page", 1}, {"of", 1}, {"1", 2}});
        const QStringList faults = wordsNotWhole(text, expected, QStringLiteral("Brahmaputravalleyltd"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
        // The check above accepts any part of the long word, including the whole of it, so its
        // absence needs a check of its own.
        QVERIFY2(!text.contains("Brahmaputravalleyltd"), qPrintable(text)); // at 6 pt these do not fit whole
    }
};

QTEST_MAIN(TestReportTable)
#include "tst_reporttable.moc"
