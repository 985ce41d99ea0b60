#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What the spreadsheet module (kavro_xlsx, built on libxlsxwriter) offers the
// console: one sheet of text cells written row by row into workbook bytes.
// Errors come back as texts; the only exception that passes through the
// module is the caller's own, thrown by `step` (a cancelled export), which
// closes the workbook on its way out.
struct XlsxSheet
{
    QString sheetName;
    qsizetype rowCount = 0;
    std::function<QStringList(qsizetype row)> rowAt;
    QString title;    // the document property "title"
    QString contents; // the document property "subject"
    std::function<void(qsizetype done, qsizetype total)> step;
};

struct XlsxWorkbook
{
    QByteArray bytes;
    QString error; // empty when the bytes are the workbook
};

using WriteXlsxWorkbook = XlsxWorkbook (*)(const XlsxSheet &sheet);
inline constexpr char kWriteXlsxWorkbookSymbol[] = "kavroWriteXlsxWorkbook";
