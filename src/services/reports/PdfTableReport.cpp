#include "PdfTableReport.h"

#include "ExportProgress.h"
#include "PdfColumnLayout.h"
#include "PdfGlyphDocument.h"
#include "ReportError.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <exception>
#include <thread>

namespace {

constexpr qreal kMarginPt = 72.0 * 2.0 / 2.54; // 2 cm
constexpr qreal kTitlePt = 8.0;
constexpr qreal kDatePt = 6.0;
constexpr qreal kCellPt = 6.0;
constexpr qreal kFooterPt = 6.0;
constexpr qreal kFooterGapPt = 6.0;
constexpr qreal kPaddingPt = 5.0;
constexpr qreal kHeadingGapPt = 15.0;
constexpr qreal kBorderPt = 0.5;
constexpr qreal kLongWordShare = 0.12; // of the page width: a longer word may break anywhere
constexpr qsizetype kStepRows = 512;   // rows between progress steps (and cancel checks)

QFont reportFont(qreal pointSize)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    font.setBold(false);
    return font;
}

// Breaks at spaces where it can and inside a word where it must; a text of
// one word too long for its column (a device id) fills each line instead of
// breaking early at its hyphens. The layout must have been made for the
// writer, so its font is measured at the PDF's resolution.
qreal layOut(QTextLayout &layout, qreal width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(layout.text().contains(QLatin1Char(' ')) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                                : QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// A row measured once for both its height and its painting.
struct RowLayout
{
    qreal height = 0;
    QVarLengthArray<float, 24> widths; // per cell: the text's width on one line; negative: it wraps
};

// Measures rows in the cell font. Many cells repeat (ON, OFF, brokers,
// dates), so each column remembers the widths it has seen. One per thread:
// fonts and layouts are not shared between threads.
class RowMeasure
{
public:
    RowMeasure(const PdfColumnLayout &columns, QPaintDevice *device, qreal padding, qreal maxHeight)
        : m_columns(columns)
        , m_device(device)
        , m_metrics(columns.font, device)
        , m_padding(padding)
        , m_maxHeight(maxHeight)
        , m_seen(columns.widths.size())
    {
    }

    qreal textWidth(qsizetype column) const { return std::max(m_columns.widths[column] - 2 * m_padding, 1.0); }

    // A row never grows past what a page holds below the header row; a text
    // longer than that is cut at the page's edge.
    RowLayout measure(const QStringList &cells)
    {
        RowLayout row;
        qreal height = m_metrics.height();
        const qsizetype count = std::min(cells.size(), m_columns.widths.size());
        for (qsizetype i = 0; i < count; ++i) {
            const qreal width = widthOf(cells[i], i);
            const bool wraps = width > textWidth(i);
            row.widths.append(wraps ? -1.0f : float(width));
            if (wraps) {
                QTextLayout layout(cells[i], m_columns.font, m_device);
                height = std::max(height, layOut(layout, textWidth(i)));
            }
        }
        row.height = std::min(height + 2 * m_padding, m_maxHeight);
        return row;
    }

private:
    qreal widthOf(const QString &text, qsizetype column)
    {
        if (text.isEmpty())
            return 0;
        QHash<QString, qreal> &seen = m_seen[column];
        if (const auto known = seen.constFind(text); known != seen.cend())
            return *known;
        const qreal width = m_metrics.horizontalAdvance(text);
        if (seen.size() < 4096) // a column of unique texts gains nothing from remembering them
            seen.insert(text, width);
        return width;
    }

    const PdfColumnLayout &m_columns;
    QPaintDevice *m_device;
    QFontMetricsF m_metrics;
    qreal m_padding;
    qreal m_maxHeight;
    QList<QHash<QString, qreal>> m_seen;
};

// A text shaped as one line, with its width.
struct ShapedLine
{
    QList<QGlyphRun> runs;
    qreal width = 0;
    qreal height = 0;
};

ShapedLine shapeLine(const QString &text, const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return {layout.glyphRuns(), line.naturalTextWidth(), line.height()};
}

// Paints the heading and the table, page after page, in device units of the
// writer, whose fonts measured the texts; the pages themselves are written
// by a PdfGlyphDocument.
class TablePainter
{
public:
    TablePainter(QPdfWriter &writer, const PdfTableReport &report, ExportProgress &progress)
        : m_writer(writer)
        , m_report(report)
        , m_progress(progress)
        , m_document(writer.pageLayout(), writer.resolution())
        , m_columns(fitColumns(writer, report, progress))
        , m_footerHeight(QFontMetricsF(reportFont(kFooterPt), &writer).height() + pt(kFooterGapPt))
        , m_tableBottom(writer.height() - m_footerHeight)
    {
    }

    QByteArray paint()
    {
        m_progress.setPhase(25, 45);
        measureRows();
        paginate();
        m_progress.setPhase(45, 99);
        for (qsizetype page = 0; page < m_pageStarts.size(); ++page) {
            m_document.newPage();
            paintPage(page);
        }
        return m_document.finish(m_report.title, QStringLiteral("KAVRO-TOOL"));
    }

private:
    static PdfColumnLayout fitColumns(QPdfWriter &writer, const PdfTableReport &report, ExportProgress &progress)
    {
        progress.setPhase(10, 25);
        const auto points = [&writer](qreal value) { return value * writer.resolution() / 72.0; };
        return PdfColumnLayout::fit(report, reportFont(kCellPt), &writer,
                                    {.tableWidth = qreal(writer.width()),
                                     .cellChrome = points(2 * kPaddingPt + kBorderPt),
                                     .longWord = writer.width() * kLongWordShare},
                                    &progress);
    }

    qreal pt(qreal points) const { return points * m_writer.resolution() / 72.0; }

    // Both cores measure: the first half of the rows here, the second on a
    // thread of its own.
    void measureRows()
    {
        const qreal maxHeight = m_tableBottom / 2; // the header row's share stays free
        RowMeasure headerMeasure(m_columns, &m_writer, pt(kPaddingPt), maxHeight);
        m_header = headerMeasure.measure(m_report.header);
        const qsizetype count = m_report.rows.size();
        m_rows.resize(count);
        const qsizetype half = count / 2;
        std::exception_ptr failure;
        std::thread second([&] {
            try {
                RowMeasure measure(m_columns, &m_writer, pt(kPaddingPt), maxHeight);
                for (qsizetype i = half; i < count; ++i) {
                    if (i % kStepRows == 0)
                        m_progress.throwIfCancelled();
                    m_rows[i] = measure.measure(m_report.rows[i]);
                }
            } catch (...) {
                failure = std::current_exception();
            }
        });
        try {
            for (qsizetype i = 0; i < half; ++i) {
                if (i % kStepRows == 0)
                    m_progress.step(i, half);
                m_rows[i] = headerMeasure.measure(m_report.rows[i]);
            }
        } catch (...) {
            m_progress.cancel(); // stops the second half too
            second.join();
            throw;
        }
        second.join();
        if (failure)
            std::rethrow_exception(failure);
    }

    // Where each page's rows start; a row always fits on a fresh page.
    void paginate()
    {
        m_pageStarts = {0};
        qreal y = firstPageTop() + m_header.height;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (y + m_rows[i].height > m_tableBottom + pt(0.01)) {
                m_pageStarts.append(i);
                y = m_header.height;
            }
            y += m_rows[i].height;
        }
    }

    qreal headingLineHeight() const
    {
        return std::max(QFontMetricsF(reportFont(kTitlePt), &m_writer).height(),
                        QFontMetricsF(reportFont(kDatePt), &m_writer).height());
    }

    qreal contentsLineHeight() const
    {
        return m_report.contents.isEmpty() ? 0 : QFontMetricsF(reportFont(kDatePt), &m_writer).height();
    }

    qreal firstPageTop() const { return headingLineHeight() + contentsLineHeight() + pt(kHeadingGapPt); }

    void paintPage(qsizetype page)
    {
        m_y = 0;
        if (page == 0) {
            paintHeading();
            m_y = firstPageTop();
        }
        paintRow(m_report.header, m_header);
        const qsizetype end = page + 1 < m_pageStarts.size() ? m_pageStarts[page + 1] : m_rows.size();
        for (qsizetype i = m_pageStarts[page]; i < end; ++i) {
            if (i % kStepRows == 0)
                m_progress.step(i, m_rows.size());
            paintRow(m_report.rows[i], m_rows[i]);
        }
        paintFooter(page);
    }

    void paintHeading()
    {
        const qreal height = headingLineHeight();
        const QRectF line(0, 0, m_writer.width(), height);
        paintAligned(line, Qt::AlignLeft, m_report.title, reportFont(kTitlePt));
        paintAligned(line, Qt::AlignRight, m_report.dateText, reportFont(kDatePt));
        if (!m_report.contents.isEmpty())
            paintAligned(QRectF(0, height, m_writer.width(), contentsLineHeight()), Qt::AlignLeft, m_report.contents,
                         reportFont(kDatePt));
    }

    void paintFooter(qsizetype page)
    {
        const QRectF line(0, m_writer.height() - m_footerHeight + pt(kFooterGapPt), m_writer.width(),
                          m_footerHeight - pt(kFooterGapPt));
        paintAligned(line, Qt::AlignLeft, m_report.title, reportFont(kFooterPt));
        paintAligned(line, Qt::AlignRight, QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_pageStarts.size()),
                     reportFont(kFooterPt));
    }

    // One line at the left or right of `line`, centred in its height.
    void paintAligned(const QRectF &line, Qt::Alignment side, const QString &text, const QFont &font)
    {
        const ShapedLine shaped = shapeLine(text, font, &m_writer);
        const QPointF topLeft(side == Qt::AlignRight ? line.right() - shaped.width : line.left(),
                              line.top() + (line.height() - shaped.height) / 2);
        for (const QGlyphRun &run : shaped.runs)
            m_document.drawGlyphRun(topLeft, run);
    }

    // The texts first, then the row's borders in one stroke.
    void paintRow(const QStringList &cells, const RowLayout &row)
    {
        QVarLengthArray<QRectF, 24> borders;
        qreal x = 0;
        for (qsizetype i = 0; i < m_columns.widths.size(); ++i) {
            const QRectF cell(x, m_y, m_columns.widths[i], row.height);
            borders.append(cell);
            if (i < row.widths.size() && !cells[i].isEmpty())
                paintText(cells[i], i, cell, row.widths[i]);
            x += m_columns.widths[i];
        }
        m_document.drawRects(borders.constData(), int(borders.size()), pt(kBorderPt));
        m_y += row.height;
    }

    void paintText(const QString &text, qsizetype column, const QRectF &cell, float width)
    {
        const QRectF inner = cell.adjusted(pt(kPaddingPt), pt(kPaddingPt), -pt(kPaddingPt), -pt(kPaddingPt));
        if (width >= 0) { // one line, centred by its measured width
            const QFontMetricsF &metrics = m_cellMetrics;
            const QPointF topLeft(inner.center().x() - width / 2,
                                  inner.center().y() - (metrics.ascent() + metrics.descent()) / 2);
            paintLine(text, column, topLeft);
            return;
        }
        QTextLayout layout(text, m_columns.font, &m_writer);
        const qreal height = layOut(layout, inner.width());
        const QPointF topLeft(inner.left(), inner.top() + std::max(0.0, (inner.height() - height) / 2));
        m_document.setClipRect(cell);
        for (const QGlyphRun &run : layout.glyphRuns())
            m_document.drawGlyphRun(topLeft, run);
        m_document.clearClip();
    }

    // A text that came before is painted from its shaped glyphs: most cells
    // repeat a few texts, and shaping is the larger part of painting one.
    void paintLine(const QString &text, qsizetype column, const QPointF &topLeft)
    {
        QHash<QString, QList<QGlyphRun>> &shaped = m_shaped[column];
        auto known = shaped.constFind(text);
        if (known == shaped.cend()) {
            const QList<QGlyphRun> runs = shapeLine(text, m_columns.font, &m_writer).runs;
            if (shaped.size() >= 1024) { // a column of unique texts gains nothing from remembering them
                for (const QGlyphRun &run : runs)
                    m_document.drawGlyphRun(topLeft, run);
                return;
            }
            known = shaped.insert(text, runs);
        }
        for (const QGlyphRun &run : *known)
            m_document.drawGlyphRun(topLeft, run);
    }

    QPdfWriter &m_writer;
    const PdfTableReport &m_report;
    ExportProgress &m_progress;
    PdfGlyphDocument m_document;
    PdfColumnLayout m_columns; // the cell font and the column widths
    QFontMetricsF m_cellMetrics{m_columns.font, &m_writer};
    QList<QHash<QString, QList<QGlyphRun>>> m_shaped{m_columns.widths.size()}; // per column
    qreal m_footerHeight;
    qreal m_tableBottom;
    qreal m_y = 0;
    RowLayout m_header; // repeated at the top of every page
    QList<RowLayout> m_rows;
    QList<qsizetype> m_pageStarts;
};

} // namespace

QByteArray PdfTableReport::render(ExportProgress *progress) const
{
    ExportProgress idle;
    // The writer lends its units and fonts for measuring; nothing is painted on it.
    QPdfWriter writer{QString()};
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt), QPageLayout::Point));
    QByteArray document = TablePainter(writer, *this, progress ? *progress : idle).paint();
    if (document.isEmpty())
        throw ReportError(QStringLiteral("The PDF document came out empty"));
    return document;
}
