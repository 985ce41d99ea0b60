#pragma once

#include "services/text/LogLines.h"

#include <QAbstractScrollArea>
#include <QList>

#include <optional>

// A read-only view of a long log: one text and the offsets of its lines,
// painted a screenful at a time, so half a million lines open and scroll as
// fast as ten. Plain white text by default; line numbers and colours by
// level (ERROR/ERR red, WARN amber) can be switched on.
//
// A filter shows only the lines that match it; a search highlights its
// matches among the shown lines and steps through them (findNext,
// findPrevious), scrolling the current one into view.
class LogView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    struct Match
    {
        qsizetype line = 0;   // index in the whole log
        qsizetype column = 0; // in that line
        qsizetype length = 0;
    };

    explicit LogView(QWidget *parent = nullptr);

    // Shows a new log with the current filter and search; scrolls to the top.
    void setText(QString text);
    const LogLines &lines() const { return m_lines; }

    void setFilter(LogPattern pattern);
    const LogPattern &filter() const { return m_filter; }
    // The lines shown, as indexes into the log, in order.
    qsizetype shownLineCount() const;
    qsizetype shownLine(qsizetype row) const;
    // The shown lines joined by "\n", each with its line break.
    QString shownText() const;

    void setSearch(LogPattern pattern);
    // Moves to the next (previous) match among the shown lines, wrapping
    // around; false when there is none.
    bool findNext();
    bool findPrevious();
    std::optional<Match> currentMatch() const { return m_current; }

    void setShowLineNumbers(bool show);
    void setLevelColours(bool colour);
    bool showsLineNumbers() const { return m_lineNumbers; }
    bool levelColours() const { return m_levelColours; }

    // The row shown at the top of the view.
    qsizetype firstVisibleRow() const;

Q_SIGNALS:
    // The filter or the text changed what is shown.
    void shownLinesChanged(qsizetype count);
    void currentMatchChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The row showing `line`, or -1 when the filter hides it.
    qsizetype rowOf(qsizetype line) const;
    void applyFilter();
    void updateScrollBars();
    void scrollToMatch();
    int gutterWidth() const;
    int lineHeight() const;
    qreal advance(QStringView text) const;

    LogLines m_lines;
    LogPattern m_filter;
    LogPattern m_search;
    std::optional<QList<qsizetype>> m_shown; // nullopt: every line
    std::optional<Match> m_current;
    qsizetype m_longestLine = 0;
    bool m_lineNumbers = false;
    bool m_levelColours = false;
};
