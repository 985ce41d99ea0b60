#include "LogLines.h"

#include <algorithm>
#include <numeric>

LogPattern::LogPattern(QString text, bool regularExpression, bool caseSensitive)
    : m_text(std::move(text)), m_regular(regularExpression)
{
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (m_regular) {
        QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
        if (!caseSensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        m_expression = QRegularExpression(m_text, options);
        m_expression.optimize();
    } else {
        m_matcher = QStringMatcher(m_text, sensitivity);
    }
}

bool LogPattern::isValid() const
{
    return !m_regular || m_expression.isValid();
}

QString LogPattern::errorString() const
{
    return isValid() ? QString() : m_expression.errorString();
}

qsizetype LogPattern::indexIn(const QString &text, qsizetype from, qsizetype *length) const
{
    if (m_text.isEmpty() || !isValid() || from > text.size())
        return -1;
    if (!m_regular) {
        *length = m_text.size();
        return m_matcher.indexIn(QStringView(text), from);
    }
    // The log text is valid UTF-16 (it was decoded from checked UTF-8): PCRE
    // would otherwise check the whole text again on every call.
    const QRegularExpressionMatch match = m_expression.match(text, from, QRegularExpression::NormalMatch,
                                                             QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!match.hasMatch())
        return -1;
    *length = match.capturedLength();
    return match.capturedStart();
}

LogLines::LogLines(QString text) : m_text(std::move(text))
{
    if (m_text.isEmpty())
        return;
    m_starts.reserve(m_text.size() / 64 + 1);
    const QStringView all(m_text);
    qsizetype start = 0;
    m_starts.append(0);
    while (true) {
        const qsizetype end = all.indexOf(u'\n', start);
        if (end < 0 || end + 1 == all.size())
            break; // a final line break ends the last line; it starts no new one
        start = end + 1;
        m_starts.append(start);
    }
    m_starts.squeeze();
}

QStringView LogLines::line(qsizetype index) const
{
    const qsizetype start = m_starts.at(index);
    qsizetype end = index + 1 < m_starts.size() ? m_starts.at(index + 1) - 1 : m_text.size();
    if (end > start && m_text.at(end - 1) == u'\n') // the last line's own break
        --end;
    if (end > start && m_text.at(end - 1) == u'\r')
        --end;
    return QStringView(m_text).mid(start, end - start);
}

qsizetype LogLines::lineAt(qsizetype offset) const
{
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), offset);
    return std::max<qsizetype>(0, (after - m_starts.cbegin()) - 1);
}

QList<qsizetype> LogLines::matchingLines(const LogPattern &pattern) const
{
    QList<qsizetype> lines;
    if (pattern.isEmpty() || !pattern.isValid()) {
        lines.resize(m_starts.size());
        std::iota(lines.begin(), lines.end(), qsizetype(0));
        return lines;
    }
    qsizetype from = 0;
    qsizetype length = 0;
    auto cursor = m_starts.cbegin();
    while (from < m_text.size()) {
        const qsizetype hit = pattern.indexIn(m_text, from, &length);
        if (hit < 0)
            break;
        // Hits only move forward: search the starts from the last line found.
        cursor = std::upper_bound(cursor, m_starts.cend(), hit) - 1;
        const qsizetype index = cursor - m_starts.cbegin();
        lines.append(index);
        if (index + 1 >= m_starts.size())
            break;
        from = m_starts.at(index + 1); // the rest of this line counts no more
        ++cursor;
    }
    return lines;
}

QList<std::pair<qsizetype, qsizetype>> LogLines::matchesInLine(qsizetype index, const LogPattern &pattern) const
{
    QList<std::pair<qsizetype, qsizetype>> found;
    if (pattern.isEmpty() || !pattern.isValid())
        return found;
    const QStringView view = line(index);
    // A view of the line as a string of its own, without copying it: the
    // pattern's ^ and $ then see this line's ends.
    const QString subject = QString::fromRawData(view.data(), view.size());
    qsizetype from = 0;
    qsizetype length = 0;
    while (from <= subject.size()) {
        const qsizetype hit = pattern.indexIn(subject, from, &length);
        if (hit < 0)
            break;
        if (length > 0)
            found.append({hit, length});
        from = hit + std::max<qsizetype>(length, 1);
    }
    return found;
}

LogLines::Level LogLines::levelOf(QStringView line)
{
    // Only the opening of a line carries its level; a message may mention errors later.
    const QStringView head = line.left(160);
    qsizetype i = 0;
    while (i < head.size()) {
        if (!head.at(i).isUpper()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < head.size() && head.at(end).isUpper())
            ++end;
        const bool alone = (i == 0 || !head.at(i - 1).isLetterOrNumber())
                           && (end == head.size() || !head.at(end).isLetterOrNumber());
        if (alone) {
            const QStringView word = head.mid(i, end - i);
            if (word == u"ERROR" || word == u"ERR" || word == u"FATAL")
                return Level::Error;
            if (word == u"WARN" || word == u"WARNING")
                return Level::Warning;
        }
        i = end;
    }
    return Level::Plain;
}
