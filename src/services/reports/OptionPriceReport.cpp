/*
 * Describes the option price report and leaves the building and writing to ReportTable. columns()
 * pairs each title with a function that makes a trade's cell text, in one set for the spreadsheet
 * and one for the PDF and the printout. sheetTable and pdfTable add the title, the file name and
 * the day. The public methods build such a table afresh on each call, so no state is kept between
 * exports, and the header, the rows and the exported files follow the same column definitions.
 */
#include "OptionPriceReport.h"

#include "services/text/DecimalText.h"
#include "ReportTable.h"
#include "services/text/TradeTileText.h"

#include <QLocale>

namespace {

using Trade = TradeDataModel;
using TradeColumn = ReportColumn<Trade>;

const QString kTitle = QStringLiteral("Option Price Report");

QString dayText(QDate day, const QString &pattern)
{
    return QLocale::c().toString(day, pattern); // English month names
}

QString entryTime(const Trade &trade)
{
    return TradeTileText::indianTime(trade.entry_time);
}

// An open trade is written as if it ended at the time of export, local time.
QString exitTime(const Trade &trade, const ReportRow &row)
{
    return trade.exit_time ? TradeTileText::indianTime(trade.exit_time)
                           : TradeTileText::indianTime(row.now.toLocalTime());
}

QString instrument(const Trade &trade)
{
    // A trade without an instrument gets an empty cell.
    return trade.instrument.value_or(QString());
}

// Returns a reader of one price field, so that the three price columns share one formatter.
// Negative decimals select decimalText; otherwise the number of decimals is fixed, so with 1 a
// price of 100 becomes 100.0. The C locale keeps the decimal sign a point whatever the system's
// language.
auto priceOf(double Trade::*field, int decimals)
{
    return [field, decimals](const Trade &trade) {
        return decimals < 0 ? decimalText(trade.*field) : QLocale::c().toString(trade.*field, 'f', decimals);
    };
}

// The nine columns with the spreadsheet's titles and prices, or the PDF's.
QList<TradeColumn> columns(bool pdf)
{
    const auto title = [pdf](const char *sheet, const char *inPdf) {
        return QString::fromLatin1(pdf ? inPdf : sheet);
    };
    const int decimals = pdf ? 1 : -1;
    // entryTime fills both the third and the fifth column. In the spreadsheet the two share one
    // title, so a title alone does not identify a column there.
    return {
        TradeColumn::rowNumber(title("Sr. No", "Sr.No.")),
        {QStringLiteral("Date"), TradeTileText::entryDate},
        {title("Entry Time", "Time"), entryTime},
        {QStringLiteral("Instrument"), instrument},
        {title("Entry Time", "Entry time"), entryTime},
        {title("Exit Time", "Exit time"), exitTime},
        {QStringLiteral("Entry Price"), priceOf(&Trade::EntryPrice, decimals)},
        {QStringLiteral("Exit Price"), priceOf(&Trade::ExitPrice, decimals)},
        {QStringLiteral("Points Gain"), priceOf(&Trade::PointsGain, decimals)},
    };
}

ReportTable<Trade> sheetTable(QDate day)
{
    return ReportTable<Trade>({.title = kTitle,
                               .sheetFile = OptionPriceReport::sheetFileName(day),
                               .sheetName = OptionPriceReport::sheetName(day)},
                              columns(false));
}

// The PDF of the day names the day; the printout the time it was printed.
ReportTable<Trade> pdfTable(const QString &file, const QString &date)
{
    return ReportTable<Trade>({.title = kTitle, .pdfFile = file, .pdfDate = date}, columns(true));
}

ReportTable<Trade> dayPdfTable(QDate day)
{
    return pdfTable(OptionPriceReport::pdfFileName(day), dayText(day, QStringLiteral("dd MMM-yyyy")));
}

} // namespace

QString OptionPriceReport::sheetFileName(QDate day)
{
    // The file name has a space before the year (05 Jan 2024), where the sheet name and the PDF's
    // name have a hyphen (05 Jan-2024).
    return QStringLiteral("OptionPriceReport ") + dayText(day, QStringLiteral("dd MMM yyyy")) + QStringLiteral(".xlsx");
}

QString OptionPriceReport::sheetName(QDate day)
{
    return QStringLiteral("OptionPriceReport ") + dayText(day, QStringLiteral("dd MMM-yyyy"));
}

QString OptionPriceReport::pdfFileName(QDate day)
{
    return QStringLiteral("OptionPriceReport_") + dayText(day, QStringLiteral("dd MMM-yyyy")) + QStringLiteral(".pdf");
}

QStringList OptionPriceReport::_pwbuildHeader()
{
    // The titles depend on neither the file name nor the date, so both are left empty.
    return pdfTable({}, {}).header();
}

QList<QStringList> OptionPriceReport::sheetRows(const QList<TradeDataModel> &trades, const QDateTime &now)
{
    // The day enters only the file and sheet names, not the rows, so a null date is enough here.
    return sheetTable({}).sheetRows(trades, now);
}

PdfTableReport OptionPriceReport::_buildPdfTable(const QList<TradeDataModel> &trades, QDate day, const QDateTime &now)
{
    // Uses the same table definition as exportToPdf, so both have the same columns and heading
    // date.
    return dayPdfTable(day).pdfTable(trades, now);
}

QString OptionPriceReport::contents(QDate day, const QStringList &instruments)
{
    QString text = QStringLiteral("LTP TRACKER, trades of ") + dayText(day, QStringLiteral("dd MMM yyyy"));
    // With no instruments the text ends after the day.
    if (!instruments.isEmpty())
        text += QStringLiteral(" in ") + instruments.join(QStringLiteral(", "));
    return text;
}

QCoro::Task<ExportResult> OptionPriceReport::exportToExcel(QList<TradeDataModel> trades, QDate day, ExportJob job)
{
    return sheetTable(day).exportToExcel(std::move(trades), std::move(job));
}

QCoro::Task<ExportResult> OptionPriceReport::exportToPdf(QList<TradeDataModel> trades, QDate day, ExportJob job)
{
    return dayPdfTable(day).exportToPdf(std::move(trades), std::move(job));
}

QCoro::Task<ExportResult> OptionPriceReport::exportToPrint(QList<TradeDataModel> trades, PrintService &printService,
                                                           ExportJob job)
{
    // The file name is fixed, unlike those of the day's exports. The empty date is what sets a
    // printout apart from the PDF of a day.
    return pdfTable(QStringLiteral("user_report.pdf"), {}).exportToPrint(std::move(trades), printService,
                                                                        std::move(job));
}
