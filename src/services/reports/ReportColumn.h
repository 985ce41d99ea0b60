#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// Where a record stands when its cells are made: its row number, counted
// from 1, and the moment of the export in UTC (for cells that compare dates
// with "now").
struct ReportRow
{
    qsizetype number = 0;
    QDateTime now;
};

// One column of a report table: its title and how a record becomes the text
// of its cell, in the spreadsheet and in the PDF. Most columns show the same
// text in both; a few (a rounded amount, a blank in place of a default)
// differ. A cell function takes the record, or the record and its ReportRow.
template<typename Record>
class ReportColumn
{
public:
    using Cell = std::function<QString(const Record &record, const ReportRow &row)>;

    // The same text in the spreadsheet and the PDF.
    template<typename Both>
    ReportColumn(QString title, Both both)
        : ReportColumn(std::move(title), both, both)
    {
    }

    template<typename Sheet, typename Pdf>
    ReportColumn(QString title, Sheet sheet, Pdf pdf)
        : m_title(std::move(title))
        , m_sheet(cell(std::move(sheet)))
        , m_pdf(cell(std::move(pdf)))
    {
    }

    // The row number: 1 for the first record.
    static ReportColumn rowNumber(QString title)
    {
        return ReportColumn(std::move(title), [](const Record &, const ReportRow &row) {
            return QString::number(row.number);
        });
    }

    const QString &title() const { return m_title; }
    QString sheetText(const Record &record, const ReportRow &row) const { return m_sheet(record, row); }
    QString pdfText(const Record &record, const ReportRow &row) const { return m_pdf(record, row); }

private:
    template<typename F>
    static Cell cell(F f)
    {
        if constexpr (std::is_invocable_r_v<QString, const F &, const Record &, const ReportRow &>)
            return Cell(std::move(f));
        else
            return [f = std::move(f)](const Record &record, const ReportRow &) { return f(record); };
    }

    QString m_title;
    Cell m_sheet;
    Cell m_pdf;
};
