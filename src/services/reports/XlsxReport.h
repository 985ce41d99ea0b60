#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ExportProgress;

// An XLSX workbook with one named sheet of text cells: every cell, numbers
// included, is stored as text, exactly as given. Empty texts leave the cell blank.
// libxlsxwriter writes it, in a module loaded with the first workbook; a
// module that cannot be loaded is a ReportError like any other.
class XlsxReport
{
public:
    // The encoded workbook. Throws ReportError for a sheet name a spreadsheet
    // program refuses, a cell text too long for a cell, or too many rows.
    static QByteArray encode(const QString &sheetName, const QList<QStringList> &rows);

    // The same for rows made one at a time as they are written, so a large
    // sheet never holds all its texts in memory at once.
    // The workbook's document properties say what it holds, so the sheet
    // itself keeps the title row first. Progress is stepped per row and a
    // cancel ends the encoding (ExportCancelled).
    struct Properties
    {
        QString title;
        QString contents;
    };
    using RowSource = std::function<QStringList(qsizetype row)>;
    static QByteArray encode(const QString &sheetName, qsizetype rowCount, const RowSource &rowAt,
                             const Properties &properties = {}, ExportProgress *progress = nullptr);
};
