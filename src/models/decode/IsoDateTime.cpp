/*
 * Parses date-time text by hand in one pass from left to right. parseIsoDateTime makes one Cursor
 * and passes it by reference to readDate, readTime and readOffset, each of which starts where the
 * last one stopped, so their order is fixed. A failed step ends the parse with nullopt, and
 * nothing rewinds the cursor. The last two functions build on this for optional texts and for
 * shifting a moment to Indian clock time.
 */
#include "IsoDateTime.h"

namespace {

// Walks the text left to right; every read either consumes what it expects or fails.
class Cursor
{
public:
    // Holds only a view, so the text must outlive the cursor.
    explicit Cursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    // The null QChar at the end matches no expected character, so take() needs no end check of its
    // own.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }

    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // Exactly `count` ASCII digits.
    std::optional<int> digits(int count)
    {
        // Checked before the loop, which indexes ahead without further tests. On failure the
        // position has not moved.
        if (m_text.size() - m_pos < count)
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = m_text[m_pos + i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        m_pos += count;
        return value;
    }

    // One or more digits of a fraction of a second, as milliseconds (truncated).
    std::optional<int> fractionMs()
    {
        int ms = 0;
        int read = 0;
        while (!atEnd() && peek().unicode() >= u'0' && peek().unicode() <= u'9') {
            // Digits after the third are consumed but not counted: "1234567" gives 123, which
            // keeps the result below 1000.
            if (read < 3)
                ms = ms * 10 + (peek().unicode() - u'0');
            ++read;
            ++m_pos;
        }
        if (read == 0)
            return std::nullopt;
        // Short fractions are scaled up: "5" is read as 5, then becomes 50 and 500 ms.
        for (int i = read; i < 3; ++i)
            ms *= 10;
        return ms;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

std::optional<QDate> readDate(Cursor &in)
{
    const auto year = in.digits(4);
    if (!year || !in.take(u'-'))
        return std::nullopt;
    const auto month = in.digits(2);
    if (!month || !in.take(u'-'))
        return std::nullopt;
    const auto day = in.digits(2);
    if (!day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    // Rejects days the calendar lacks, such as 30 February, which pass the digit checks.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QTime> readTime(Cursor &in)
{
    const auto hour = in.digits(2);
    if (!hour || !in.take(u':'))
        return std::nullopt;
    const auto minute = in.digits(2);
    if (!minute)
        return std::nullopt;
    int second = 0;
    int ms = 0;
    // Seconds are optional, but once the colon is taken two digits must follow.
    if (in.take(u':')) {
        const auto s = in.digits(2);
        if (!s)
            return std::nullopt;
        second = *s;
        if (in.take(u'.') || in.take(u',')) {
            const auto f = in.fractionMs();
            if (!f)
                return std::nullopt;
            ms = *f;
        }
    }
    // Hour 24 and second 60 are refused here.
    if (!QTime::isValid(*hour, *minute, second, ms))
        return std::nullopt;
    return QTime(*hour, *minute, second, ms);
}

// Seconds east of UTC, or nullopt for a malformed designator.
std::optional<int> readOffset(Cursor &in)
{
    if (in.take(u'Z') || in.take(u'z'))
        return 0;
    int sign = 0;
    if (in.take(u'+'))
        sign = 1;
    else if (in.take(u'-'))
        sign = -1;
    else
        return std::nullopt;
    const auto hours = in.digits(2);
    if (!hours)
        return std::nullopt;
    int minutes = 0;
    // A bare "+05" ends here with zero minutes, while "+05:" fails for want of digits.
    if (!in.atEnd()) {
        in.take(u':'); // "+05:30" and "+0530" alike
        const auto m = in.digits(2);
        if (!m)
            return std::nullopt;
        minutes = *m;
    }
    if (*hours > 23 || minutes > 59)
        return std::nullopt;
    // The sign covers the minutes too: "-05:30" gives -(18000 + 1800) = -19800.
    return sign * (*hours * 3600 + minutes * 60);
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text)
{
    Cursor in(text);
    const auto date = readDate(in);
    if (!date)
        return std::nullopt;
    if (in.atEnd())
        return QDateTime(*date, QTime(0, 0), Qt::LocalTime);

    if (!in.take(u'T') && !in.take(u't') && !in.take(u' '))
        return std::nullopt;
    const auto time = readTime(in);
    if (!time)
        return std::nullopt;
    if (in.atEnd())
        return QDateTime(*date, *time, Qt::LocalTime);

    const auto offset = readOffset(in);
    // Text left over after the zone makes the whole input invalid.
    if (!offset || !in.atEnd())
        return std::nullopt;
    // The fields are read at the given offset, then converted: 2024-01-15T00:00+05:30 becomes
    // 2024-01-14 18:30 UTC.
    return QDateTime(*date, *time, Qt::OffsetFromUTC, *offset).toUTC();
}

// Null and malformed texts both give nullopt, so a caller cannot tell them apart from the result.
std::optional<QDateTime> parseOptionalDateTime(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return parseIsoDateTime(QStringView(*text));
}

QDateTime indianWallClock(const QDateTime &moment)
{
    // Takes the clock fields as written, whatever the moment's kind, and labels them UTC so that
    // no daylight-saving change can disturb the addition: 18:30 becomes 00:00 of the next day. The
    // result's UTC label is therefore not a true instant.
    return QDateTime(moment.date(), moment.time(), Qt::UTC).addSecs(kIndiaOffsetSeconds);
}
