#pragma once

#include "services/async/Clock.h"
#include "ExportProgress.h"
#include "ExportResult.h"
#include "PdfTableReport.h"
#include "ReportColumn.h"
#include "services/async/EventLoopTurn.h"
#include "ReportExport.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>

class PrintService;

// The names one report is known by.
struct ReportNames
{
    QString title;     // heading of the PDF and title of the print job
    QString sheetFile; // the workbook in the reports folder, e.g. "UserReport.xlsx"
    QString sheetName; // its one sheet
    QString pdfFile;   // the PDF in the reports folder, also written before printing
    QString pdfDate;   // the date at the right of the PDF heading; empty: the time of export
};

// A table report made from one list of columns: the spreadsheet (a title row,
// then one row per record, every cell text), the PDF table (title, a date —
// the time of export unless the names give one —, the title row repeated on
// every page) and the printout of that PDF,
// so titles and cells cannot drift apart. A new report needs only its names
// and its columns.
//
// Exports work as ReportExport's do: the records given are the export's own
// copy (see snapshot), "now" is read from Clock when the export starts, and
// the rows are made and encoded on a worker thread.
template<typename Record>
class ReportTable
{
public:
    using Column = ReportColumn<Record>;

    ReportTable(ReportNames names, QList<Column> columns)
        : m_names(std::move(names))
        , m_columns(std::move(columns))
    {
    }

    const ReportNames &names() const { return m_names; }

    QStringList header() const
    {
        QStringList titles;
        titles.reserve(m_columns.size());
        for (const Column &column : m_columns)
            titles.append(column.title());
        return titles;
    }

    // A row of the spreadsheet: row 0 the titles, row n the n-th record.
    QStringList sheetRow(const QList<Record> &records, qsizetype row, const QDateTime &now) const
    {
        return row == 0 ? header() : sheetCells(records[row - 1], {row, now.toUTC()});
    }

    QList<QStringList> sheetRows(const QList<Record> &records, const QDateTime &now) const
    {
        QList<QStringList> rows{header()};
        rows.reserve(records.size() + 1);
        const QDateTime nowUtc = now.toUTC(); // compared once per row: spare the time-zone lookups
        for (qsizetype i = 0; i < records.size(); ++i)
            rows.append(sheetCells(records[i], {i + 1, nowUtc}));
        return rows;
    }

    // What the report holds, as its heading says it: the page's own words
    // (search, instrument, day), the number of rows and when it was made.
    QString contentsLine(const QString &contents, qsizetype rowCount, const QDateTime &now) const
    {
        QStringList parts;
        if (!contents.isEmpty())
            parts.append(contents);
        parts.append(rowCount == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rowCount));
        parts.append(QStringLiteral("made ") + ReportExport::exportTimeText(now));
        return parts.join(QStringLiteral(" · "));
    }

    PdfTableReport pdfTable(const QList<Record> &records, const QDateTime &now, const QString &contents = {}) const
    {
        QList<QStringList> rows;
        rows.reserve(records.size());
        const QDateTime nowUtc = now.toUTC();
        for (qsizetype i = 0; i < records.size(); ++i)
            rows.append(pdfCells(records[i], {i + 1, nowUtc}));
        const QString date = m_names.pdfDate.isEmpty() ? ReportExport::exportTimeText(now) : m_names.pdfDate;
        return {m_names.title, date, header(), std::move(rows), contentsLine(contents, records.size(), now)};
    }

    QCoro::Task<ExportResult> exportToExcel(QList<Record> records, ExportJob job = {}) const
    {
        const qsizetype rowCount = records.size() + 1;
        const QDateTime now = Clock::now();
        ReportExport::SheetInfo sheet{m_names.sheetName, m_names.title,
                                      contentsLine(job.contents, records.size(), now)};
        return ReportExport::writeXlsx(m_names.sheetFile, std::move(sheet), rowCount,
                                       [table = *this, records = std::move(records),
                                        now = now.toUTC()](qsizetype row) {
                                           return table.sheetRow(records, row, now);
                                       },
                                       std::move(job.progress));
    }

    QCoro::Task<ExportResult> exportToPdf(QList<Record> records, ExportJob job = {}) const
    {
        return ReportExport::writePdf(m_names.pdfFile, pdfBuilder(std::move(records), job.contents),
                                      std::move(job.progress));
    }

    // Writes the PDF, then hands the same bytes to the print service (not when
    // the file could not be written). The print service must outlive the task.
    QCoro::Task<ExportResult> exportToPrint(QList<Record> records, PrintService &printService,
                                            ExportJob job = {}) const
    {
        return ReportExport::printPdf(m_names.pdfFile, m_names.title, pdfBuilder(std::move(records), job.contents),
                                      printService, std::move(job.progress));
    }

    // A copy of the shown records, so an export on its worker thread never
    // reads a record that the page edits meanwhile. Empty pointers are skipped.
    static QList<Record> snapshot(const QList<std::shared_ptr<Record>> &records)
    {
        QList<Record> copy;
        copy.reserve(records.size());
        for (const std::shared_ptr<Record> &record : records)
            if (record)
                copy.append(*record);
        return copy;
    }

    // The same copy made on the interface thread in slices of a few
    // milliseconds, letting the event loop run between them: copying a
    // hundred thousand records (and faulting in their fresh memory) at once
    // would hold the interface for a fifth of a second. The first slice is
    // copied before the call returns; a record edited while later slices
    // wait is copied as edited.
    static QCoro::Task<QList<Record>> snapshotInSlices(QList<std::shared_ptr<Record>> records)
    {
        constexpr qint64 kSliceNs = 8'000'000;
        QList<Record> copy;
        copy.reserve(records.size());
        QElapsedTimer slice;
        slice.start();
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records[i])
                copy.append(*records[i]);
            if (i % 256 == 255 && slice.nsecsElapsed() > kSliceNs) {
                co_await NextEventLoopTurn();
                slice.start();
            }
        }
        co_return copy;
    }

private:
    QStringList sheetCells(const Record &record, const ReportRow &row) const
    {
        QStringList cells;
        cells.reserve(m_columns.size());
        for (const Column &column : m_columns)
            cells.append(column.sheetText(record, row));
        return cells;
    }

    QStringList pdfCells(const Record &record, const ReportRow &row) const
    {
        QStringList cells;
        cells.reserve(m_columns.size());
        for (const Column &column : m_columns)
            cells.append(column.pdfText(record, row));
        return cells;
    }

    std::function<PdfTableReport()> pdfBuilder(QList<Record> records, QString contents) const
    {
        return [table = *this, records = std::move(records), now = Clock::now(), contents = std::move(contents)] {
            return table.pdfTable(records, now, contents);
        };
    }

    ReportNames m_names;
    QList<Column> m_columns;
};
