#pragma once

#include "ExportProgress.h"
#include "ExportResult.h"
#include "PdfTableReport.h"
#include "models/UserDetailsModel.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <QCoro/QCoroTask>

class PrintService;

// The user report: the shown user list, one row of 21 columns per user, as a
// spreadsheet ("UserReport.xlsx", sheet "UserReportList"), a PDF
// ("user_report.pdf") or a printout of that PDF, all in the reports folder.
// The list is read once, when an export starts; later edits do not reach it.
// The time of export comes from Clock. Titles and cells come from one column
// list (a ReportTable), so they cannot drift apart.
class UserReportExport
{
public:
    // The job says what the list holds (see contents) and takes the progress.
    static QCoro::Task<ExportResult> exportToExcel(QList<UserDetailsPtr> users, ExportJob job = {});
    static QCoro::Task<ExportResult> exportToPdf(QList<UserDetailsPtr> users, ExportJob job = {});
    // Writes the PDF, then shows the print dialog for the same bytes (not when
    // the file could not be written). The print service must outlive the task.
    static QCoro::Task<ExportResult> exportToPrint(QList<UserDetailsPtr> users, PrintService &printService,
                                                   ExportJob job = {});

    // What the shown list is: "USER REPORT, all users" or "USER REPORT,
    // users whose name contains "ra"", and what else narrowed it.
    static QString contents(const QString &searchText, const QString &focusText = {});

    // The 21 column titles.
    static QStringList _pwbuildHeader();
    // A row of the spreadsheet: row 0 the titles, row n the n-th user. Give
    // now in UTC when calling it for many rows: comparing with a local time
    // costs a time-zone lookup each time.
    static QStringList sheetRow(const QList<UserDetailsModel> &users, qsizetype row, const QDateTime &now);
    // The spreadsheet: the title row, then one row per user, numbered from 1.
    static QList<QStringList> sheetRows(const QList<UserDetailsModel> &users, const QDateTime &now);
    // The PDF table: title, time of export, the titles and one row per user.
    static PdfTableReport _buildPdfTable(const QList<UserDetailsModel> &users, const QDateTime &now);
};
