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
#include <QScopeGuard>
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
// dates), so each column remembers the widths (and heights of wrapped texts)
// it has seen. One per thread: fonts and layouts are not shared between
// threads.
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
        , m_wrapped(columns.widths.size())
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
            if (wraps)
                height = std::max(height, wrappedHeight(cells[i], i));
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

    qreal wrappedHeight(const QString &text, qsizetype column)
    {
        QHash<QString, qreal> &seen = m_wrapped[column];
        if (const auto known = seen.constFind(text); known != seen.cend())
            return *known;
        QTextLayout layout(text, m_columns.font, m_device);
        const qreal height = layOut(layout, textWidth(column));
        if (seen.size() < 4096)
            seen.insert(text, height);
        return height;
    }

    const PdfColumnLayout &m_columns;
    QPaintDevice *m_device;
    QFontMetricsF m_metrics;
    qreal m_padding;
    qreal m_maxHeight;
    QList<QHash<QString, qreal>> m_seen;
    QList<QHash<QString, qreal>> m_wrapped; // the heights of texts that wrap
};

// A text shaped for painting: its glyph runs, placed from the top left of
// its lines, and the height of those lines.
struct ShapedText
{
    QList<QGlyphRun> runs;
    qreal width = 0; // on one line
    qreal height = 0;
};

ShapedText shapeLine(const QString &text, const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return {layout.glyphRuns(), line.naturalTextWidth(), line.height()};
}

ShapedText shapeWrapped(const QString &text, const QFont &font, QPaintDevice *device, qreal width)
{
    QTextLayout layout(text, font, device);
    const qreal height = layOut(layout, width);
    return {layout.glyphRuns(), width, height};
}

// Runs work(first, last, reportsProgress) over [0, count): the first half on
// this thread, which reports the progress, the second on a thread of its own.
// A failure of the first half stops the second (through the progress); either
// half's failure is thrown here.
template<typename Work>
void onBothCores(qsizetype count, ExportProgress &progress, Work work)
{
    const qsizetype half = count / 2;
    std::exception_ptr failure;
    std::thread second([&] {
        try {
            work(half, count, false);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    try {
        work(0, half, true);
    } catch (...) {
        progress.cancel();
        second.join();
        throw;
    }
    second.join();
    if (failure)
        std::rethrow_exception(failure);
}

// A step of one half of onBothCores's work: the half that reports the
// progress steps it, the other only stops on a cancel.
void stepHalf(ExportProgress &progress, bool reportsProgress, qsizetype done, qsizetype total)
{
    if (reportsProgress)
        progress.step(done, total);
    else
        progress.throwIfCancelled();
}

// Lays out the heading and the table in device units of the writer, whose
// fonts measure the texts, and paints its pages on both cores into a
// PdfGlyphDocument.
class TablePainter
{
public:
    TablePainter(QPdfWriter &writer, const PdfTableReport &report, ExportProgress &progress)
        : m_writer(writer)
        , m_report(report)
        , m_progress(progress)
        , m_columns(fitColumns(writer, report, progress))
        , m_footerHeight(QFontMetricsF(reportFont(kFooterPt), &writer).height() + pt(kFooterGapPt))
        , m_tableBottom(writer.height() - m_footerHeight)
    {
    }

    QByteArray paint();

private:
    class PagePainter;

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

    void measureRows()
    {
        const qreal maxHeight = m_tableBottom / 2; // the header row's share stays free
        m_header = RowMeasure(m_columns, &m_writer, pt(kPaddingPt), maxHeight).measure(m_report.header);
        m_rows.resize(m_report.rows.size());
        onBothCores(m_rows.size(), m_progress, [&](qsizetype first, qsizetype last, bool reportsProgress) {
            RowMeasure measure(m_columns, &m_writer, pt(kPaddingPt), maxHeight);
            for (qsizetype i = first; i < last; ++i) {
                if ((i - first) % kStepRows == 0)
                    stepHalf(m_progress, reportsProgress, i - first, last - first);
                m_rows[i] = measure.measure(m_report.rows[i]);
            }
        });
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

    qsizetype pageEnd(qsizetype page) const
    {
        return page + 1 < m_pageStarts.size() ? m_pageStarts[page + 1] : m_rows.size();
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

    QPdfWriter &m_writer;
    const PdfTableReport &m_report;
    ExportProgress &m_progress;
    PdfColumnLayout m_columns; // the cell font and the column widths
    qreal m_footerHeight;
    qreal m_tableBottom;
    RowLayout m_header; // repeated at the top of every page
    QList<RowLayout> m_rows;
    QList<qsizetype> m_pageStarts;
};

// Paints a range of the table's pages on one thread, with fonts of its own.
class TablePainter::PagePainter
{
public:
    PagePainter(const TablePainter &table, PdfGlyphDocument::PageWriter &pages, bool reportsProgress)
        : m_table(table)
        , m_pages(pages)
        , m_reportsProgress(reportsProgress)
    {
    }

    void paint(qsizetype fromPage, qsizetype toPage)
    {
        if (fromPage >= toPage)
            return;
        m_firstRow = m_table.m_pageStarts[fromPage];
        m_rowCount = m_table.pageEnd(toPage - 1) - m_firstRow;
        for (qsizetype page = fromPage; page < toPage; ++page) {
            m_pages.newPage();
            paintPage(page);
        }
    }

private:
    qreal pt(qreal points) const { return m_table.pt(points); }
    QPaintDevice *device() const { return &m_table.m_writer; }

    void paintPage(qsizetype page)
    {
        const PdfTableReport &report = m_table.m_report;
        m_y = 0;
        if (page == 0) {
            paintHeading();
            m_y = m_table.firstPageTop();
        }
        paintRow(report.header, m_table.m_header);
        for (qsizetype i = m_table.m_pageStarts[page]; i < m_table.pageEnd(page); ++i) {
            if ((i - m_firstRow) % kStepRows == 0)
                stepHalf(m_table.m_progress, m_reportsProgress, i - m_firstRow, m_rowCount);
            paintRow(report.rows[i], m_table.m_rows[i]);
        }
        paintFooter(page);
    }

    void paintHeading()
    {
        const PdfTableReport &report = m_table.m_report;
        const qreal width = m_table.m_writer.width();
        const qreal height = m_table.headingLineHeight();
        const QRectF line(0, 0, width, height);
        paintAligned(line, Qt::AlignLeft, report.title, reportFont(kTitlePt));
        paintAligned(line, Qt::AlignRight, report.dateText, reportFont(kDatePt));
        if (!report.contents.isEmpty())
            paintAligned(QRectF(0, height, width, m_table.contentsLineHeight()), Qt::AlignLeft, report.contents,
                         reportFont(kDatePt));
    }

    void paintFooter(qsizetype page)
    {
        const qreal top = m_table.m_tableBottom + pt(kFooterGapPt);
        const QRectF line(0, top, m_table.m_writer.width(), m_table.m_writer.height() - top);
        paintAligned(line, Qt::AlignLeft, m_table.m_report.title, reportFont(kFooterPt));
        paintAligned(line, Qt::AlignRight,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_table.m_pageStarts.size()),
                     reportFont(kFooterPt));
    }

    // One line at the left or right of `line`, centred in its height.
    void paintAligned(const QRectF &line, Qt::Alignment side, const QString &text, const QFont &font)
    {
        const ShapedText shaped = shapeLine(text, font, device());
        const QPointF topLeft(side == Qt::AlignRight ? line.right() - shaped.width : line.left(),
                              line.top() + (line.height() - shaped.height) / 2);
        for (const QGlyphRun &run : shaped.runs)
            m_pages.drawGlyphRun(topLeft, run);
    }

    // The texts first, then the row's borders in one stroke.
    void paintRow(const QStringList &cells, const RowLayout &row)
    {
        QVarLengthArray<QRectF, 24> borders;
        qreal x = 0;
        for (qsizetype i = 0; i < m_table.m_columns.widths.size(); ++i) {
            const QRectF cell(x, m_y, m_table.m_columns.widths[i], row.height);
            borders.append(cell);
            if (i < row.widths.size() && !cells[i].isEmpty())
                paintText(cells[i], i, cell, row.widths[i]);
            x += m_table.m_columns.widths[i];
        }
        m_pages.drawRects(borders.constData(), int(borders.size()), pt(kBorderPt));
        m_y += row.height;
    }

    void paintText(const QString &text, qsizetype column, const QRectF &cell, float width)
    {
        const QRectF inner = cell.adjusted(pt(kPaddingPt), pt(kPaddingPt), -pt(kPaddingPt), -pt(kPaddingPt));
        const bool wraps = width < 0;
        const ShapedText &shaped = shape(text, column, wraps ? inner.width() : -1);
        if (!wraps) { // one line, centred by its measured width
            const QFontMetricsF &metrics = m_cellMetrics;
            const QPointF topLeft(inner.center().x() - width / 2,
                                  inner.center().y() - (metrics.ascent() + metrics.descent()) / 2);
            for (const QGlyphRun &run : shaped.runs)
                m_pages.drawGlyphRun(topLeft, run);
            return;
        }
        const QPointF topLeft(inner.left(), inner.top() + std::max(0.0, (inner.height() - shaped.height) / 2));
        m_pages.setClipRect(cell);
        for (const QGlyphRun &run : shaped.runs)
            m_pages.drawGlyphRun(topLeft, run);
        m_pages.clearClip();
    }

    // A text shaped on one line, or wrapped to `wrapWidth` when that is not
    // negative. Texts that came before are painted from their shaped glyphs:
    // most cells repeat a few texts, and shaping is the larger part of
    // painting one.
    const ShapedText &shape(const QString &text, qsizetype column, qreal wrapWidth)
    {
        QHash<QString, ShapedText> &seen = m_shaped[column];
        if (const auto known = seen.constFind(text); known != seen.cend())
            return *known;
        const QFont &font = m_table.m_columns.font;
        ShapedText shaped =
            wrapWidth < 0 ? shapeLine(text, font, device()) : shapeWrapped(text, font, device(), wrapWidth);
        if (seen.size() >= 1024) { // a column of unique texts gains nothing from remembering them
            m_unique = std::move(shaped);
            return m_unique;
        }
        return *seen.insert(text, std::move(shaped));
    }

    const TablePainter &m_table;
    PdfGlyphDocument::PageWriter &m_pages;
    bool m_reportsProgress;
    qsizetype m_firstRow = 0;
    qsizetype m_rowCount = 0;
    qreal m_y = 0;
    QFontMetricsF m_cellMetrics{m_table.m_columns.font, device()};
    QList<QHash<QString, ShapedText>> m_shaped{m_table.m_columns.widths.size()}; // per column
    ShapedText m_unique; // the last text not remembered
};

QByteArray TablePainter::paint()
{
    m_progress.setPhase(25, 45);
    measureRows();
    paginate();
    m_progress.setPhase(45, 99);
    PdfGlyphDocument document(m_writer.pageLayout(), m_writer.resolution());
    PdfGlyphDocument::PageWriter first(document);
    PdfGlyphDocument::PageWriter second(document);
    onBothCores(m_pageStarts.size(), m_progress, [&](qsizetype from, qsizetype to, bool reportsProgress) {
        PdfGlyphDocument::PageWriter &pages = reportsProgress ? first : second;
        const auto closing = qScopeGuard([&pages] { pages.close(); }); // a cancel too
        PagePainter(*this, pages, reportsProgress).paint(from, to);
    });
    return document.finish({&first, &second}, m_report.title, QStringLiteral("KAVRO-TOOL"));
}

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
