#pragma once

#include "ExportProgress.h"
#include "ExportResult.h"
#include "PdfTableReport.h"
#include "models/TradeDataModel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <QCoro/QCoroTask>

class PrintService;

// The option price report: the trades of the day LTP TRACKER shows, one row
// of nine columns per trade, as a spreadsheet, a PDF or a printout of that
// PDF, all in the reports folder. Files are named after the day shown, not
// the day of export. The spreadsheet and the PDF differ in their titles and
// in the prices (shortest decimal text in the spreadsheet, one decimal in the
// PDF). Times are shown in Indian time; an open trade's exit time is the time
// of export (from Clock). A time the reader cannot take is written as the
// back end sent it and the export goes on.
class OptionPriceReport
{
public:
    // "OptionPriceReport 05 Jan 2024.xlsx", sheet "OptionPriceReport 05 Jan-2024".
    static QCoro::Task<ExportResult> exportToExcel(QList<TradeDataModel> trades, QDate day, ExportJob job = {});
    // "OptionPriceReport_05 Jan-2024.pdf", with the day at the right of its heading.
    static QCoro::Task<ExportResult> exportToPdf(QList<TradeDataModel> trades, QDate day, ExportJob job = {});
    // "user_report.pdf" with the time of export in its heading, then the print
    // dialog for the same bytes (not when the file could not be written). The
    // print service must outlive the task.
    static QCoro::Task<ExportResult> exportToPrint(QList<TradeDataModel> trades, PrintService &printService,
                                                   ExportJob job = {});

    // What the export holds: "LTP TRACKER, trades of 05 Jan 2024 in BANKNIFTY, NIFTY".
    static QString contents(QDate day, const QStringList &instruments);

    static QString sheetFileName(QDate day);
    static QString sheetName(QDate day);
    static QString pdfFileName(QDate day);

    // The nine PDF column titles.
    static QStringList _pwbuildHeader();
    // The spreadsheet: the title row, then one row per trade, numbered from 1.
    static QList<QStringList> sheetRows(const QList<TradeDataModel> &trades, const QDateTime &now);
    // The PDF table of the day's export: title, the day, the titles and one row per trade.
    static PdfTableReport _buildPdfTable(const QList<TradeDataModel> &trades, QDate day, const QDateTime &now);
};
