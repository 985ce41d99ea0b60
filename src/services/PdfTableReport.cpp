#include "PdfTableReport.h"

#include "PdfColumnLayout.h"
#include "ReportError.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>

namespace {

constexpr qreal kMarginPt = 72.0 * 2.0 / 2.54; // 2 cm
constexpr qreal kTitlePt = 8.0;
constexpr qreal kDatePt = 6.0;
constexpr qreal kCellPt = 6.0;
constexpr qreal kPaddingPt = 5.0;
constexpr qreal kHeadingGapPt = 15.0;
constexpr qreal kBorderPt = 0.5;
constexpr qreal kLongWordShare = 0.12; // of the page width: a longer word may break anywhere

QFont reportFont(qreal pointSize)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    font.setBold(false);
    return font;
}

// Paints the heading and the table, page after page, in device units.
class TablePainter
{
public:
    TablePainter(QPdfWriter &writer, const PdfTableReport &report)
        : m_writer(writer)
        , m_report(report)
        , m_painter(&writer)
        , m_columns(PdfColumnLayout::fit(report, reportFont(kCellPt), &writer,
                                          {.tableWidth = qreal(writer.width()),
                                           .cellChrome = pt(2 * kPaddingPt + kBorderPt),
                                           .longWord = writer.width() * kLongWordShare}))
        , m_metrics(m_columns.font, &writer)
    {
    }

    bool isActive() const { return m_painter.isActive(); }

    void paint()
    {
        paintHeading();
        m_header = rowLayout(m_report.header);
        paintRow(m_report.header, m_header);
        for (const QStringList &row : m_report.rows) {
            // A row fits on a fresh page by construction (see rowLayout).
            const RowLayout layout = rowLayout(row);
            if (m_y + layout.height > m_writer.height() + pt(0.01))
                startNextPage();
            paintRow(row, layout);
        }
    }

private:
    // A row measured once for both its height and its painting.
    struct RowLayout
    {
        qreal height = 0;
        QVarLengthArray<bool, 24> wraps; // per cell: needs more than one line
    };

    qreal pt(qreal points) const { return points * m_writer.resolution() / 72.0; }

    qreal textWidth(qsizetype column) const { return std::max(m_columns.widths[column] - 2 * pt(kPaddingPt), pt(1)); }

    bool fitsOnOneLine(const QString &text, qsizetype column) const
    {
        return m_metrics.horizontalAdvance(text) <= textWidth(column);
    }

    // Breaks at spaces where it can and inside a word where it must; a text of
    // one word too long for its column (a device id) fills each line instead
    // of breaking early at its hyphens. The layout must have been made for the
    // writer, so its font is measured at the PDF's resolution.
    qreal layOut(QTextLayout &layout, qreal width) const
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

    // A row never grows past what a page holds below the header row; a text
    // longer than that is cut at the page's edge.
    RowLayout rowLayout(const QStringList &cells) const
    {
        RowLayout row;
        qreal height = m_metrics.height();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const bool wraps = !fitsOnOneLine(cells[i], i);
            row.wraps.append(wraps);
            if (wraps) {
                QTextLayout layout(cells[i], m_columns.font, &m_writer);
                height = std::max(height, layOut(layout, textWidth(i)));
            }
        }
        row.height = std::min(height + 2 * pt(kPaddingPt), m_writer.height() - m_header.height);
        return row;
    }

    void paintHeading()
    {
        const QFont titleFont = reportFont(kTitlePt);
        const QFont dateFont = reportFont(kDatePt);
        const qreal height = std::max(QFontMetricsF(titleFont, &m_writer).height(),
                                      QFontMetricsF(dateFont, &m_writer).height());
        const QRectF line(0, 0, m_writer.width(), height);
        m_painter.setPen(Qt::black);
        m_painter.setFont(titleFont);
        m_painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_report.title);
        m_painter.setFont(dateFont);
        m_painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, m_report.dateText);
        m_y = height + pt(kHeadingGapPt);
    }

    void startNextPage()
    {
        m_writer.newPage();
        m_y = 0;
        paintRow(m_report.header, m_header);
    }

    void paintRow(const QStringList &cells, const RowLayout &row)
    {
        const qreal height = row.height;
        QPen border(Qt::black);
        border.setWidthF(pt(kBorderPt));
        m_painter.setFont(m_columns.font);
        qreal x = 0;
        for (qsizetype i = 0; i < m_columns.widths.size(); ++i) {
            const QRectF cell(x, m_y, m_columns.widths[i], height);
            m_painter.setPen(border);
            m_painter.drawRect(cell);
            if (i < cells.size() && !cells[i].isEmpty())
                paintText(cells[i], cell, row.wraps[i]);
            x += m_columns.widths[i];
        }
        m_y += height;
    }

    void paintText(const QString &text, const QRectF &cell, bool wraps)
    {
        const QRectF inner = cell.adjusted(pt(kPaddingPt), pt(kPaddingPt), -pt(kPaddingPt), -pt(kPaddingPt));
        m_painter.setPen(Qt::black);
        if (!wraps) {
            m_painter.drawText(inner, Qt::AlignCenter, text);
            return;
        }
        QTextLayout layout(text, m_columns.font, &m_writer);
        const qreal height = layOut(layout, inner.width());
        m_painter.save();
        m_painter.setClipRect(cell);
        layout.draw(&m_painter, QPointF(inner.left(), inner.top() + std::max(0.0, (inner.height() - height) / 2)));
        m_painter.restore();
    }

    QPdfWriter &m_writer;
    const PdfTableReport &m_report;
    QPainter m_painter;
    PdfColumnLayout m_columns; // the cell font and the column widths
    QFontMetricsF m_metrics;
    qreal m_y = 0;
    RowLayout m_header; // repeated at the top of every page
};

} // namespace

QByteArray PdfTableReport::render() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt),
                                         QPageLayout::Point));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("KAVRO-TOOL"));
        TablePainter painter(writer, *this);
        if (!painter.isActive())
            throw ReportError(QStringLiteral("Cannot start the PDF document"));
        painter.paint();
    }
    if (buffer.data().isEmpty())
        throw ReportError(QStringLiteral("The PDF document came out empty"));
    return buffer.data();
}
