#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>
#include <QStringView>

#include <optional>

// What the log viewer looks for: plain text or a regular expression,
// case-insensitive unless asked otherwise. A regular expression sees one
// line at a time: ^ and $ match at line starts and ends.
class LogPattern
{
public:
    LogPattern() = default;
    LogPattern(QString text, bool regularExpression, bool caseSensitive);

    bool isEmpty() const { return m_text.isEmpty(); }
    // False for a regular expression that does not compile.
    bool isValid() const;
    QString errorString() const;

    // The first match starting at or after `from` in `text`: its start, with its
    // length in *length; -1 when none. An empty pattern matches nowhere.
    qsizetype indexIn(const QString &text, qsizetype from, qsizetype *length) const;

private:
    QString m_text;
    bool m_regular = false;
    QStringMatcher m_matcher;
    QRegularExpression m_expression;
};

// One log text and the start of each of its lines, so that any line can be
// read, painted and searched without splitting the text into separate
// strings: a 50 MB log is held once, plus one offset per line.
class LogLines
{
public:
    enum class Level { Plain, Warning, Error };

    LogLines() = default;
    explicit LogLines(QString text);

    const QString &text() const { return m_text; }
    qsizetype lineCount() const { return m_starts.size(); }
    // Line `index` without its line break (a "\r\n" ending loses the "\r" too).
    QStringView line(qsizetype index) const;
    // The line holding the character at `offset` of the text.
    qsizetype lineAt(qsizetype offset) const;
    qsizetype lineStart(qsizetype index) const { return m_starts.at(index); }

    // The lines with at least one match of the pattern, in order; every
    // line for an empty or invalid pattern.
    QList<qsizetype> matchingLines(const LogPattern &pattern) const;

    // The matches inside one line as (column, length) pairs, for highlighting.
    QList<std::pair<qsizetype, qsizetype>> matchesInLine(qsizetype index, const LogPattern &pattern) const;

    // The level a line carries: the first of the words ERROR, ERR, FATAL
    // (Error) or WARN, WARNING (Warning), in capitals, standing alone.
    static Level levelOf(QStringView line);

private:
    QString m_text;
    QList<qsizetype> m_starts;
};
