/*
 * Prints a generated table report through PdfPrintDialog::printDocument onto a QPrinter that
 * writes a PDF, then opens the result to check page count, ink and background. Each test sets up
 * its own printer and hands it to printTo, which picks the output file and runs the job. The tests
 * share just the temporary directory and the job counter.
 */
#include "services/reports/PdfTableReport.h"
#include "modules/PdfPrintDialog.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A report of several pages made by the report writer.
QByteArray multiPageReport()
{
    PdfTableReport report{QStringLiteral("Print Check"), QStringLiteral("today"), {"No.", "Name"}, {}};
    // The row count ends the loop, so i runs from 1 to 100; the ink test needs this to fill at
    // least two pages.
    for (int i = 1; report.rows.size() < 100; ++i)
        report.rows.append({QString::number(i), QStringLiteral("Name %1").arg(i)});
    return report.render();
}

// Samples every second pixel both ways, 421 by 298 points of an 842 by 595 image. Transparent
// pixels are skipped because transparent black has gray 0 and would pass for ink.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

} // namespace

// The printing half of the print dialog: the PDF's pages rendered onto a
// printer. A PDF-file printer stands in for paper, and the file it makes is
// read back with QtPdf.
class TestPdfPrinting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The path is returned even when printing fails, so callers check printed before reading the
    // file.
    QString printTo(const QByteArray &pdf, QPrinter &printer, bool *printed)
    {
        const QString path = m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(++m_jobs));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        *printed = PdfPrintDialog::printDocument(pdf, printer);
        return path;
    }

    int m_jobs = 0;

private Q_SLOTS:
    void printsEveryPageWithInk()
    {
        const QByteArray pdf = multiPageReport();
        QPdfDocument source;
        QBuffer buffer(const_cast<QByteArray *>(&pdf));
        buffer.open(QIODevice::ReadOnly);
        source.load(&buffer);
        QVERIFY(source.pageCount() >= 2);

        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageOrientation(QPageLayout::Landscape);
        bool printed = false;
        const QString path = printTo(pdf, printer, &printed);
        QVERIFY(printed);

        QPdfDocument paper;
        QCOMPARE(paper.load(path), QPdfDocument::Error::None);
        QCOMPARE(paper.pageCount(), source.pageCount());
        for (int page = 0; page < paper.pageCount(); ++page) {
            // 842 by 595 is A4 landscape in points, matching the orientation set above.
            const QImage image = paper.render(page, QSize(842, 595));
            // Ink on every page, on a white (not transparent) sheet.
            QVERIFY2(darkPixels(image) > 200, qPrintable(QString::number(page)));
            QCOMPARE(qAlpha(image.pixel(5, 5)), 255);
            QCOMPARE(qGray(image.pixel(5, 5)), 255);
        }
    }

    void printsChosenPageRangeOnly()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        bool printed = false;
        const QString path = printTo(multiPageReport(), printer, &printed);
        QVERIFY(printed);
        QPdfDocument paper;
        QCOMPARE(paper.load(path), QPdfDocument::Error::None);
        QCOMPARE(paper.pageCount(), 1);
    }

    void refusesBytesThatAreNotPdf()
    {
        QPrinter printer(QPrinter::HighResolution);
        // Starts as true so that the test passes only if printDocument itself reports false.
        bool printed = true;
        printTo(QByteArrayLiteral("not a pdf"), printer, &printed);
        QVERIFY(!printed);
    }
};

QTEST_MAIN(TestPdfPrinting)
#include "tst_pdfprinting.moc"
