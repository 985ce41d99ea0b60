#include "services/modules/XlsxModule.h"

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

// Empty, or why the row could not be written.
QString writeRow(lxw_worksheet *sheet, lxw_row_t row, const QStringList &cells)
{
    for (qsizetype column = 0; column < cells.size(); ++column) {
        if (cells[column].isEmpty())
            continue;
        const QByteArray text = cells[column].toUtf8();
        const lxw_error error = worksheet_write_string(sheet, row, lxw_col_t(column), text.constData(), nullptr);
        if (error != LXW_NO_ERROR)
            return QStringLiteral("Cannot write row %1, column %2 of the sheet: %3")
                .arg(row + 1).arg(column + 1).arg(errorText(error));
    }
    return {};
}

XlsxWorkbook failed(const QString &reason)
{
    return {{}, reason};
}

} // namespace

extern "C" Q_DECL_EXPORT XlsxWorkbook kavroWriteXlsxWorkbook(const XlsxSheet &sheet)
{
    if (sheet.rowCount > LXW_ROW_MAX)
        return failed(QStringLiteral("%1 rows do not fit in one sheet").arg(sheet.rowCount));

    // The writer works on a file of its own; it lives in a private temporary
    // folder and only its finished bytes leave this function.
    const QTemporaryDir workDir;
    if (!workDir.isValid())
        return failed(QStringLiteral("Cannot create a temporary folder: %1").arg(workDir.errorString()));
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
            return failed(QStringLiteral("Cannot create the workbook"));
        const QByteArray name = sheet.sheetName.toUtf8();
        const lxw_error nameError = workbook_validate_sheet_name(workbook.get(), name.constData());
        if (nameError != LXW_NO_ERROR)
            return failed(QStringLiteral("Cannot name a sheet \"%1\": %2").arg(sheet.sheetName, errorText(nameError)));
        lxw_worksheet *worksheet = workbook_add_worksheet(workbook.get(), name.constData());
        if (!worksheet)
            return failed(QStringLiteral("Cannot add the sheet \"%1\"").arg(sheet.sheetName));

        QByteArray title = sheet.title.toUtf8();
        QByteArray contents = sheet.contents.toUtf8();
        QByteArray author = QByteArrayLiteral("KAVRO-TOOL");
        lxw_doc_properties documentProperties{}; // the library copies the texts
        documentProperties.title = title.isEmpty() ? nullptr : title.data();
        documentProperties.subject = contents.isEmpty() ? nullptr : contents.data();
        documentProperties.author = author.data();
        workbook_set_properties(workbook.get(), &documentProperties);

        for (qsizetype row = 0; row < sheet.rowCount; ++row) {
            const QString rowError = writeRow(worksheet, lxw_row_t(row), sheet.rowAt(row));
            if (!rowError.isEmpty())
                return failed(rowError);
            if (sheet.step && row % 256 == 0)
                sheet.step(row, sheet.rowCount);
        }

        const lxw_error closeError = workbook_close(workbook.release());
        if (closeError != LXW_NO_ERROR)
            return failed(QStringLiteral("Cannot encode the workbook: %1").arg(errorText(closeError)));
    }

    QFile encoded(filePath);
    if (!encoded.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("Cannot read the encoded workbook: %1").arg(encoded.errorString()));
    return {encoded.readAll(), {}};
}
