/*
 * Encodes rows of text as an XLSX workbook by calling a function looked up in a separately loaded
 * module. The overload for a finished list wraps it as a row source and goes through the same
 * path; a failed lookup and a failed write both surface as ReportError.
 */
#include "XlsxReport.h"

#include "ExportProgress.h"
#include "ReportError.h"
#include "services/modules/LoadedModule.h"
#include "services/modules/XlsxModule.h"

QByteArray XlsxReport::encode(const QString &sheetName, const QList<QStringList> &rows)
{
    return encode(sheetName, rows.size(), [&rows](qsizetype row) { return rows[row]; });
}

QByteArray XlsxReport::encode(const QString &sheetName, qsizetype rowCount, const RowSource &rowAt,
                              const Properties &properties, ExportProgress *progress)
{
    QString error;
    const auto write = reinterpret_cast<WriteXlsxWorkbook>(
        LoadedModule::entryPoint(QStringLiteral("kavro_xlsx"), kWriteXlsxWorkbookSymbol, &error));
    if (!write)
        throw ReportError(error);

    XlsxSheet sheet{sheetName, rowCount, rowAt, properties.title, properties.contents, {}};
    // Without a progress object the step callback stays empty.
    if (progress) {
        progress->setPhase(0, 90);
        sheet.step = [progress](qsizetype done, qsizetype total) { progress->step(done, total); };
    }
    XlsxWorkbook workbook = write(sheet);
    if (!workbook.error.isEmpty())
        throw ReportError(workbook.error);
    // The bytes are a member of a local, which a plain return would copy; the move avoids
    // duplicating the workbook.
    return std::move(workbook.bytes);
}
