#include "XlsxReport.h"

#include "ExportProgress.h"
#include "ReportError.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>

namespace {

// Closing writes the file and frees the workbook; a workbook abandoned after
// an error is closed too, and its file is thrown away with the temporary folder.
struct WorkbookCloser
{
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

QString errorText(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

void writeRow(lxw_worksheet *sheet, lxw_row_t row, const QStringList &cells)
{
    for (qsizetype column = 0; column < cells.size(); ++column) {
        if (cells[column].isEmpty())
            continue;
        const QByteArray text = cells[column].toUtf8();
        const lxw_error error = worksheet_write_string(sheet, row, lxw_col_t(column), text.constData(), nullptr);
        if (error != LXW_NO_ERROR)
            throw ReportError(QStringLiteral("Cannot write row %1, column %2 of the sheet: %3")
                                  .arg(row + 1).arg(column + 1).arg(errorText(error)));
    }
}

} // namespace

QByteArray XlsxReport::encode(const QString &sheetName, const QList<QStringList> &rows)
{
    return encode(sheetName, rows.size(), [&rows](qsizetype row) { return rows[row]; });
}

QByteArray XlsxReport::encode(const QString &sheetName, qsizetype rowCount, const RowSource &rowAt,
                              const Properties &properties, ExportProgress *progress)
{
    if (rowCount > LXW_ROW_MAX)
        throw ReportError(QStringLiteral("%1 rows do not fit in one sheet").arg(rowCount));

    // The writer works on a file of its own; it lives in a private temporary
    // folder and only its finished bytes leave this function.
    const QTemporaryDir workDir;
    if (!workDir.isValid())
        throw ReportError(QStringLiteral("Cannot create a temporary folder: %1").arg(workDir.errorString()));
    const QString filePath = workDir.filePath(QStringLiteral("report.xlsx"));
    QByteArray tmpDir = QFile::encodeName(workDir.path());

    // Constant-memory mode streams each row to disk as it is written, so a
    // large report needs little memory; its cells are inline text cells.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDir.data();
    {
        Workbook workbook(workbook_new_opt(QFile::encodeName(filePath).constData(), &options));
        if (!workbook)
            throw ReportError(QStringLiteral("Cannot create the workbook"));
        const QByteArray name = sheetName.toUtf8();
        const lxw_error nameError = workbook_validate_sheet_name(workbook.get(), name.constData());
        if (nameError != LXW_NO_ERROR)
            throw ReportError(QStringLiteral("Cannot name a sheet \"%1\": %2").arg(sheetName, errorText(nameError)));
        lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), name.constData());
        if (!sheet)
            throw ReportError(QStringLiteral("Cannot add the sheet \"%1\"").arg(sheetName));

        QByteArray title = properties.title.toUtf8();
        QByteArray contents = properties.contents.toUtf8();
        QByteArray author = QByteArrayLiteral("KAVRO-TOOL");
        lxw_doc_properties documentProperties{}; // the library copies the texts
        documentProperties.title = title.isEmpty() ? nullptr : title.data();
        documentProperties.subject = contents.isEmpty() ? nullptr : contents.data();
        documentProperties.author = author.data();
        workbook_set_properties(workbook.get(), &documentProperties);

        if (progress)
            progress->setPhase(0, 90);
        for (qsizetype row = 0; row < rowCount; ++row) {
            writeRow(sheet, lxw_row_t(row), rowAt(row));
            if (progress && row % 256 == 0)
                progress->step(row, rowCount);
        }

        const lxw_error closeError = workbook_close(workbook.release());
        if (closeError != LXW_NO_ERROR)
            throw ReportError(QStringLiteral("Cannot encode the workbook: %1").arg(errorText(closeError)));
    }

    QFile encoded(filePath);
    if (!encoded.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot read the encoded workbook: %1").arg(encoded.errorString()));
    return encoded.readAll();
}
