#include "ReportExport.h"

#include "ConsoleLog.h"
#include "DateText.h"
#include "PrintService.h"
#include "ReportError.h"
#include "ReportsFolder.h"
#include "XlsxReport.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

ExportResult encodeAndSave(const QString &folder, const QString &fileName, const std::function<QByteArray()> &encode)
{
    try {
        const QByteArray bytes = encode();
        return ExportResult::written(ReportsFolder::save(folder, fileName, bytes), bytes);
    } catch (const ReportError &error) {
        return ExportResult::failed(error.reason());
    } catch (const std::exception &error) {
        return ExportResult::failed(QString::fromLocal8Bit(error.what()));
    }
}

void logFailure(const QString &fileName, const QString &reason)
{
    consolePrint(QStringLiteral("Export of ") + fileName + QStringLiteral(" failed: ") + reason);
}

} // namespace

// writeXlsx and writePdf hand back run's task rather than awaiting it: g++ 12
// destroys a lambda's captures twice when the lambda is built inside a
// co_await expression (tests/toolchain/coawait_aggregates.cpp).
QCoro::Task<ExportResult> ReportExport::writeXlsx(QString fileName, QString sheetName, qsizetype rowCount,
                                                  std::function<QStringList(qsizetype row)> rowAt)
{
    return run(std::move(fileName), [sheetName = std::move(sheetName), rowCount, rowAt = std::move(rowAt)] {
        return XlsxReport::encode(sheetName, rowCount, rowAt);
    });
}

QCoro::Task<ExportResult> ReportExport::writePdf(QString fileName, std::function<PdfTableReport()> buildReport)
{
    return run(std::move(fileName), [buildReport = std::move(buildReport)] { return buildReport().render(); });
}

QCoro::Task<ExportResult> ReportExport::printPdf(QString fileName, QString jobTitle,
                                                 std::function<PdfTableReport()> buildReport,
                                                 PrintService &printService)
{
    QCoro::Task<ExportResult> writing = writePdf(std::move(fileName), std::move(buildReport));
    ExportResult result = co_await writing;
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

QCoro::Task<ExportResult> ReportExport::run(QString fileName, std::function<QByteArray()> encode)
{
    // The folder is looked up here, on the calling thread; the rest runs on a worker.
    const QString folder = ReportsFolder::path();
    QFuture<ExportResult> working = QtConcurrent::run(encodeAndSave, folder, fileName, std::move(encode));
    ExportResult result = co_await working;
    if (!result.ok())
        logFailure(fileName, result.error);
    co_return result;
}
