#pragma once

#include "ExportProgress.h"
#include "ExportResult.h"
#include "PdfTableReport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

class PrintService;

// The steps every report export shares: build the content, encode it and
// write it into the reports folder, all away from the user-interface thread,
// then report the outcome. A failure writes its reason to the console and
// leaves any older file of the same name as it was; so does a cancel (through
// the progress), which ends the work at its next step.
class ReportExport
{
public:
    // What a workbook says about itself (its document properties): the
    // report's title and what it holds.
    struct SheetInfo
    {
        QString sheetName;
        QString title;
        QString contents;
    };

    // A workbook with one sheet of text cells, written as fileName; rowAt
    // makes each row, on the worker, as it is written.
    static QCoro::Task<ExportResult> writeXlsx(QString fileName, SheetInfo sheet, qsizetype rowCount,
                                               std::function<QStringList(qsizetype row)> rowAt,
                                               ExportProgressPtr progress = {});

    // A PDF table report, written as fileName.
    static QCoro::Task<ExportResult> writePdf(QString fileName, std::function<PdfTableReport()> buildReport,
                                              ExportProgressPtr progress = {});

    // Writes the PDF as writePdf does, then hands the same bytes to the print
    // dialog. The dialog is not shown when the file could not be written or
    // the export was cancelled. The print service must outlive the task.
    static QCoro::Task<ExportResult> printPdf(QString fileName, QString jobTitle,
                                              std::function<PdfTableReport()> buildReport,
                                              PrintService &printService, ExportProgressPtr progress = {});

    // The time of export as the PDF heading shows it: "10 Jan-2025 14:05:09 PM".
    static QString exportTimeText(const QDateTime &now);

private:
    static QCoro::Task<ExportResult> run(QString fileName, std::function<QByteArray(ExportProgress &)> encode,
                                         ExportProgressPtr progress);
};
