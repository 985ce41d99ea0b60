#include "LogView.h"

#include "resources/ColorManager.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kMargin = 6;
constexpr int kTabWidth = 4;

const QColor kAmber = ColorManager::of(ColourRole::Warning);
const QColor kLineNumber = ColorManager::of(ColourRole::Muted);
const QColor kMatch = ColorManager::of(ColourRole::SearchMatch);
const QColor kCurrentMatch = ColorManager::of(ColourRole::CurrentMatch);

// Tabs as spaces; views without a tab are shown as they are.
QString shown(QStringView line)
{
    QString text = QString::fromRawData(line.data(), line.size());
    if (line.contains(u'\t'))
        text.replace(u'\t', QString(kTabWidth, u' '));
    return text;
}

} // namespace

LogView::LogView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("logView"));
    setAccessibleName(QStringLiteral("Log"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The area scrolls even when the log is short.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette dark = viewport()->palette();
    dark.setColor(QPalette::Base, ColorManager::pageBackground());
    viewport()->setPalette(dark);
    viewport()->setAutoFillBackground(true);
}

void LogView::setText(QString text)
{
    m_lines = LogLines(std::move(text));
    m_longestLine = 0;
    for (qsizetype i = 0; i + 1 < m_lines.lineCount(); ++i)
        m_longestLine = std::max(m_longestLine, m_lines.lineStart(i + 1) - m_lines.lineStart(i));
    if (m_lines.lineCount() > 0)
        m_longestLine = std::max(m_longestLine, m_lines.text().size() - m_lines.lineStart(m_lines.lineCount() - 1));
    m_current.reset();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    applyFilter();
    Q_EMIT currentMatchChanged();
}

void LogView::setFilter(LogPattern pattern)
{
    m_filter = std::move(pattern);
    applyFilter();
}

void LogView::applyFilter()
{
    if (m_filter.isEmpty() || !m_filter.isValid())
        m_shown.reset();
    else
        m_shown = m_lines.matchingLines(m_filter);
    if (m_current && rowOf(m_current->line) < 0) {
        m_current.reset();
        Q_EMIT currentMatchChanged();
    }
    updateScrollBars();
    viewport()->update();
    Q_EMIT shownLinesChanged(shownLineCount());
}

qsizetype LogView::shownLineCount() const
{
    return m_shown ? m_shown->size() : m_lines.lineCount();
}

qsizetype LogView::shownLine(qsizetype row) const
{
    return m_shown ? m_shown->at(row) : row;
}

QString LogView::shownText() const
{
    if (!m_shown)
        return m_lines.text();
    QString text;
    qsizetype size = 0;
    for (qsizetype line : *m_shown)
        size += m_lines.line(line).size() + 1;
    text.reserve(size);
    for (qsizetype line : *m_shown) {
        text.append(m_lines.line(line));
        text.append(u'\n');
    }
    return text;
}

qsizetype LogView::rowOf(qsizetype line) const
{
    if (!m_shown)
        return line < m_lines.lineCount() ? line : -1;
    const auto it = std::lower_bound(m_shown->cbegin(), m_shown->cend(), line);
    return (it != m_shown->cend() && *it == line) ? it - m_shown->cbegin() : -1;
}

void LogView::setSearch(LogPattern pattern)
{
    m_search = std::move(pattern);
    m_current.reset();
    viewport()->update();
    Q_EMIT currentMatchChanged();
}

bool LogView::findNext()
{
    const QString &text = m_lines.text();
    if (m_search.isEmpty() || !m_search.isValid() || text.isEmpty())
        return false;
    qsizetype from = m_current ? m_lines.lineStart(m_current->line) + m_current->column + 1
                               : m_lines.lineStart(shownLineCount() > 0 ? shownLine(firstVisibleRow()) : 0);
    const qsizetype start = std::min(from, text.size());
    bool wrapped = false;
    while (true) {
        qsizetype length = 0;
        qsizetype hit = from <= text.size() ? m_search.indexIn(text, from, &length) : -1;
        if (wrapped && hit >= start)
            hit = -1; // back where the search began
        if (hit < 0) {
            if (wrapped)
                return false;
            wrapped = true;
            from = 0;
            continue;
        }
        const qsizetype line = m_lines.lineAt(hit);
        const qsizetype column = hit - m_lines.lineStart(line);
        // Only matches inside a shown line count, and none that runs past its end.
        if (length > 0 && rowOf(line) >= 0 && column + length <= m_lines.line(line).size()) {
            m_current = Match{line, column, length};
            scrollToMatch();
            return true;
        }
        from = hit + 1;
    }
}

bool LogView::findPrevious()
{
    if (m_search.isEmpty() || !m_search.isValid() || shownLineCount() == 0)
        return false;
    const qsizetype rows = shownLineCount();
    qsizetype row = m_current ? rowOf(m_current->line) : firstVisibleRow();
    // Matches before the current one in its own line, then earlier rows, wrapping once.
    for (qsizetype step = 0; step <= rows; ++step) {
        const qsizetype line = shownLine(row);
        const auto matches = m_lines.matchesInLine(line, m_search);
        for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
            const bool before = !m_current || step > 0 || line != m_current->line || it->first < m_current->column;
            if (before) {
                m_current = Match{line, it->first, it->second};
                scrollToMatch();
                return true;
            }
        }
        row = (row + rows - 1) % rows;
    }
    return false;
}

void LogView::scrollToMatch()
{
    const qsizetype row = rowOf(m_current->line);
    const int pageRows = std::max(1, viewport()->height() / lineHeight());
    QScrollBar *vertical = verticalScrollBar();
    if (row < vertical->value() || row >= vertical->value() + pageRows)
        vertical->setValue(int(std::max<qsizetype>(0, row - pageRows / 2)));
    const QString text = shown(m_lines.line(m_current->line).left(m_current->column));
    const int x = int(advance(text));
    QScrollBar *horizontal = horizontalScrollBar();
    const int textWidth = viewport()->width() - gutterWidth() - 2 * kMargin;
    if (x < horizontal->value() || x > horizontal->value() + textWidth - 40)
        horizontal->setValue(std::max(0, x - textWidth / 2));
    viewport()->update();
    Q_EMIT currentMatchChanged();
}

void LogView::setShowLineNumbers(bool show)
{
    m_lineNumbers = show;
    updateScrollBars();
    viewport()->update();
}

void LogView::setLevelColours(bool colour)
{
    m_levelColours = colour;
    viewport()->update();
}

qsizetype LogView::firstVisibleRow() const
{
    return std::clamp<qsizetype>(verticalScrollBar()->value(), 0, std::max<qsizetype>(0, shownLineCount() - 1));
}

int LogView::lineHeight() const
{
    return fontMetrics().height();
}

qreal LogView::advance(QStringView text) const
{
    return QFontMetricsF(font()).horizontalAdvance(QString::fromRawData(text.data(), text.size()));
}

int LogView::gutterWidth() const
{
    if (!m_lineNumbers)
        return 0;
    const int digits = int(QString::number(std::max<qsizetype>(1, m_lines.lineCount())).size());
    return fontMetrics().horizontalAdvance(QString(digits, u'9')) + 2 * kMargin;
}

void LogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LogView::updateScrollBars()
{
    const int pageRows = std::max(1, viewport()->height() / lineHeight());
    const qsizetype rows = shownLineCount();
    verticalScrollBar()->setRange(0, int(std::max<qsizetype>(0, rows - pageRows)));
    verticalScrollBar()->setPageStep(pageRows);
    verticalScrollBar()->setSingleStep(1);
    const int charWidth = fontMetrics().horizontalAdvance(u'M');
    const qsizetype contentWidth = m_longestLine * charWidth + 2 * kMargin;
    const int textWidth = viewport()->width() - gutterWidth();
    horizontalScrollBar()->setRange(0, int(std::clamp<qsizetype>(contentWidth - textWidth, 0, INT_MAX / 2)));
    horizontalScrollBar()->setPageStep(std::max(1, textWidth));
    horizontalScrollBar()->setSingleStep(charWidth * 4);
}

void LogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Painted here: the application's style sheet would otherwise fill the viewport white.
    painter.fillRect(viewport()->rect(), ColorManager::pageBackground());
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const int gutter = gutterWidth();
    const int scrollX = horizontalScrollBar()->value();
    const qsizetype rows = shownLineCount();
    const qsizetype first = firstVisibleRow();
    const int visible = viewport()->height() / height + 2;

    painter.setClipRect(gutter, 0, viewport()->width() - gutter, viewport()->height());
    for (qsizetype row = first, y = 0; row < rows && row < first + visible; ++row, y += height) {
        const qsizetype line = shownLine(row);
        const QStringView view = m_lines.line(line);
        const qreal x0 = gutter + kMargin - scrollX;
        for (const auto &[column, length] : m_lines.matchesInLine(line, m_search)) {
            const qreal left = x0 + advance(shown(view.left(column)));
            const qreal width = advance(shown(view.mid(column, length)));
            const bool current = m_current && m_current->line == line && m_current->column == column;
            painter.fillRect(QRectF(left, y, width, height), current ? kCurrentMatch : kMatch);
        }
        QColor colour = ColorManager::of(ColourRole::OnDark);
        if (m_levelColours) {
            switch (LogLines::levelOf(view)) {
            case LogLines::Level::Error:
                colour = ColorManager::red();
                break;
            case LogLines::Level::Warning:
                colour = kAmber;
                break;
            case LogLines::Level::Plain:
                break;
            }
        }
        painter.setPen(colour);
        painter.drawText(QPointF(x0, y + ascent), shown(view));
    }
    if (gutter > 0) {
        painter.setClipping(false);
        painter.setPen(kLineNumber);
        for (qsizetype row = first, y = 0; row < rows && row < first + visible; ++row, y += height) {
            const QRect box(0, int(y), gutter - kMargin, height);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(shownLine(row) + 1));
        }
    }
}
