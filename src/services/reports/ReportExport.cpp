/*
 * Runs an export from content to saved file and reports how it ended. writeXlsx and writePdf each
 * wrap their content in an encode function and give it to run, which sends encodeAndSave to a
 * worker thread, waits for its result and logs a stop or a failure. printPdf builds on writePdf
 * and opens the dialog with the bytes kept in the result. The functions passed in are called on
 * the worker, so whatever they read must not change meanwhile.
 */
#include "ReportExport.h"

#include "services/net/ConsoleLog.h"
#include "services/text/DateText.h"
#include "PrintService.h"
#include "ReportError.h"
#include "ReportsFolder.h"
#include "XlsxReport.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

// Runs on the worker and turns exceptions into results, so the waiting code tests a result rather
// than catching. ReportError has to be caught ahead of std::exception, its base: its text is
// UTF-8, and the last handler would read it in the local encoding.
ExportResult encodeAndSave(const QString &folder, const QString &fileName,
                           const std::function<QByteArray(ExportProgress &)> &encode, ExportProgressPtr progress)
{
    try {
        const QByteArray bytes = encode(*progress);
        ExportResult result = ExportResult::written(ReportsFolder::save(folder, fileName, bytes, progress.get()), bytes);
        // Reached only once the file is in place; a stop or a failure skips it.
        progress->finish();
        return result;
    } catch (const ExportCancelled &) {
        return ExportResult::stopped();
    } catch (const ReportError &error) {
        return ExportResult::failed(error.reason());
    } catch (const std::exception &error) {
        return ExportResult::failed(QString::fromLocal8Bit(error.what()));
    }
}

void logOutcome(const QString &fileName, const ExportResult &result)
{
    if (result.cancelled)
        consolePrint(QStringLiteral("Export of ") + fileName + QStringLiteral(" stopped by the operator"));
    else if (!result.ok())
        consolePrint(QStringLiteral("Export of ") + fileName + QStringLiteral(" failed: ") + result.error);
}

// encodeAndSave dereferences the progress, so a null pointer, the default in the header, is
// replaced by a fresh object.
ExportProgressPtr orIdle(ExportProgressPtr progress)
{
    return progress ? std::move(progress) : std::make_shared<ExportProgress>();
}

} // namespace

// writeXlsx and writePdf hand back run's task rather than awaiting it: g++ 12
// destroys a lambda's captures twice when the lambda is built inside a
// co_await expression (tests/toolchain/coawait_aggregates.cpp).
QCoro::Task<ExportResult> ReportExport::writeXlsx(QString fileName, SheetInfo sheet, qsizetype rowCount,
                                                  std::function<QStringList(qsizetype row)> rowAt,
                                                  ExportProgressPtr progress)
{
    return run(std::move(fileName),
               [sheet = std::move(sheet), rowCount, rowAt = std::move(rowAt)](ExportProgress &progress) {
                   const XlsxReport::Properties properties{sheet.title, sheet.contents};
                   return XlsxReport::encode(sheet.sheetName, rowCount, rowAt, properties, &progress);
               },
               std::move(progress));
}

QCoro::Task<ExportResult> ReportExport::writePdf(QString fileName, std::function<PdfTableReport()> buildReport,
                                                 ExportProgressPtr progress)
{
    return run(std::move(fileName),
               [buildReport = std::move(buildReport)](ExportProgress &progress) {
                   // buildReport is not handed the progress, so a cancel while it runs is noticed
                   // only afterwards, by render or by the save.
                   progress.setPhase(0, 10);
                   const PdfTableReport report = buildReport();
                   return report.render(&progress);
               },
               std::move(progress));
}

QCoro::Task<ExportResult> ReportExport::printPdf(QString fileName, QString jobTitle,
                                                 std::function<PdfTableReport()> buildReport,
                                                 PrintService &printService, ExportProgressPtr progress)
{
    QCoro::Task<ExportResult> writing = writePdf(std::move(fileName), std::move(buildReport), progress);
    ExportResult result = co_await writing;
    // The dialog's answer is dropped: an operator who declines to print still gets a successful
    // result and keeps the saved file.
    if (result.ok()) {
        QCoro::Task<bool> printing = printService.printPdf(result.bytes, jobTitle);
        co_await printing;
    }
    co_return result;
}

QString ReportExport::exportTimeText(const QDateTime &now)
{
    return DateText::format(now, QStringLiteral("dd MMM-yyyy HH:mm:ss a"));
}

QCoro::Task<ExportResult> ReportExport::run(QString fileName, std::function<QByteArray(ExportProgress &)> encode,
                                            ExportProgressPtr progress)
{
    // The folder is looked up here, on the calling thread; the rest runs on a worker.
    const QString folder = ReportsFolder::path();
    // fileName is copied here, not moved, because the log line needs it after the worker is done.
    QFuture<ExportResult> working =
        QtConcurrent::run(encodeAndSave, folder, fileName, std::move(encode), orIdle(std::move(progress)));
    ExportResult result = co_await working;
    logOutcome(fileName, result);
    co_return result;
}
