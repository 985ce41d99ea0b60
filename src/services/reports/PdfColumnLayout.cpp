#include "PdfColumnLayout.h"

#include "ExportProgress.h"
#include "PdfTableReport.h"

#include <QFontMetricsF>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <exception>
#include <thread>

namespace {

constexpr int kNarrowestStretch = 80; // percent of the font's normal width

// The widths a text, or the texts of a column, need (padding not included)
// to keep every word whole, to fit within two lines, and to fit on one line.
struct Need
{
    qreal word = 0;
    qreal twoLines = 0;
    qreal oneLine = 0;
};

using Measure = qreal Need::*;
constexpr std::array<Measure, 3> kMeasures{&Need::word, &Need::twoLines, &Need::oneLine};

// Texts measured in one font, on the PDF writer; one per thread.
class TextWidths
{
public:
    TextWidths(const QFont &font, QPaintDevice *device, qreal longWord)
        : m_metrics(font, device)
        , m_longWord(longWord)
    {
    }

    // The words and halves of a column's texts repeat ("Trader", "Number",
    // "Broker 5") even where the whole texts do not, so widths are
    // remembered; when many are remembered, the memory starts afresh.
    qreal of(const QString &text) const
    {
        if (const auto known = m_known.constFind(text); known != m_known.cend())
            return *known;
        if (m_known.size() >= 8192)
            m_known.clear();
        const qreal width = m_metrics.horizontalAdvance(text);
        m_known.insert(text, width);
        return width;
    }

    // Lines break at spaces; a word longer than longWord may also break
    // anywhere, so it asks for no width of its own. A text of one such word
    // breaks anywhere (see PdfTableReport), so two lines take about half of it.
    Need need(const QString &text, qreal whole) const
    {
        if (whole > m_longWord && !text.contains(QLatin1Char(' ')))
            return {0, halves(text), whole};
        Need need{0, whole, whole};
        for (qsizetype start = 0;;) {
            const qsizetype space = text.indexOf(QLatin1Char(' '), start);
            const qsizetype end = space < 0 ? text.size() : space;
            if (end > start) {
                const qreal width = start == 0 && space < 0 ? whole : of(text.mid(start, end - start));
                if (width <= m_longWord)
                    need.word = std::max(need.word, width);
            }
            if (space < 0)
                break;
            if (space > 0 && space + 1 < text.size())
                need.twoLines = std::min(need.twoLines, std::max(of(text.left(space)), of(text.mid(space + 1))));
            start = space + 1;
        }
        return need;
    }

    // The narrowest width that holds a word broken once, anywhere: the
    // shortest first part at least as wide as the rest, or one letter less.
    qreal halves(const QString &word) const
    {
        if (word.size() < 2)
            return of(word);
        const auto wider = [&](qsizetype at) { return std::max(of(word.left(at)), of(word.mid(at))); };
        qsizetype low = 1;
        qsizetype high = word.size() - 1;
        while (low < high) {
            const qsizetype middle = (low + high) / 2;
            if (of(word.left(middle)) < of(word.mid(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        return low > 1 ? std::min(wider(low), wider(low - 1)) : wider(low);
    }

    // A column never needs more than longWord for two lines.
    Need capped(Need need) const
    {
        need.twoLines = std::max(need.word, std::min(need.twoLines, m_longWord));
        need.oneLine = std::max(need.oneLine, need.twoLines);
        return need;
    }

private:
    QFontMetricsF m_metrics;
    qreal m_longWord;
    mutable QHash<QString, qreal> m_known;
};

// What the texts of one column need, and the texts that set each width, so
// that another font can be tried on those few texts alone.
struct ColumnNeed
{
    Need need;
    std::array<QString, 3> widest;

    void add(const TextWidths &widths, const QString &text)
    {
        if (text.isEmpty())
            return;
        const qreal whole = widths.of(text);
        if (whole <= need.word) // every width of the text is at most its whole width
            return;
        const Need other = widths.need(text, whole);
        for (std::size_t i = 0; i < kMeasures.size(); ++i) {
            if (other.*kMeasures[i] > need.*kMeasures[i]) {
                need.*kMeasures[i] = other.*kMeasures[i];
                widest[i] = text;
            }
        }
    }

    Need in(const TextWidths &widths) const
    {
        Need other;
        for (std::size_t i = 0; i < kMeasures.size(); ++i)
            if (!widest[i].isEmpty())
                other.*kMeasures[i] = widths.need(widest[i], widths.of(widest[i])).*kMeasures[i];
        return widths.capped(other);
    }
};

qsizetype columnCount(const PdfTableReport &report)
{
    qsizetype count = report.header.size();
    for (const QStringList &row : report.rows)
        count = std::max(count, row.size());
    return count;
}

// What the texts of rows [first, last) need, the header included when first
// is 0. A text seen before in its column is not measured again: most columns
// repeat a few texts (ON, OFF, brokers, dates).
QList<ColumnNeed> measureRange(const PdfTableReport &report, const TextWidths &widths, qsizetype first,
                               qsizetype last, ExportProgress *progress, bool stepsProgress = true)
{
    QList<ColumnNeed> columns(columnCount(report));
    QList<QSet<QString>> seen(columns.size());
    const auto add = [&](const QStringList &row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (seen[i].size() < 4096) { // a column of unique texts gains nothing from remembering them
                if (seen[i].contains(row[i]))
                    continue;
                seen[i].insert(row[i]);
            }
            columns[i].add(widths, row[i]);
        }
    };
    if (first == 0)
        add(report.header);
    for (qsizetype r = first; r < last; ++r) {
        if (progress && (r - first) % 512 == 0) {
            if (stepsProgress)
                progress->step(r - first, last - first);
            else
                progress->throwIfCancelled();
        }
        add(report.rows[r]);
    }
    return columns;
}

// Each measure of a column is the larger of the two halves'.
void merge(QList<ColumnNeed> &columns, const QList<ColumnNeed> &other)
{
    for (qsizetype c = 0; c < columns.size(); ++c)
        for (std::size_t i = 0; i < kMeasures.size(); ++i)
            if (other[c].need.*kMeasures[i] > columns[c].need.*kMeasures[i]) {
                columns[c].need.*kMeasures[i] = other[c].need.*kMeasures[i];
                columns[c].widest[i] = other[c].widest[i];
            }
}

// Both cores measure: the first half of the rows here, the second on a thread
// of its own with fonts of its own (font engines belong to their thread).
QList<ColumnNeed> measureColumns(const PdfTableReport &report, const TextWidths &widths, const QFont &font,
                                 QPaintDevice *device, qreal longWord, ExportProgress *progress)
{
    const qsizetype count = report.rows.size();
    if (count < 1024)
        return measureRange(report, widths, 0, count, progress);
    const qsizetype half = count / 2;
    QList<ColumnNeed> second;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            const TextWidths own(font, device, longWord);
            second = measureRange(report, own, half, count, progress, false);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QList<ColumnNeed> columns;
    try {
        columns = measureRange(report, widths, 0, half, progress);
    } catch (...) {
        worker.join();
        throw;
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    merge(columns, second);
    return columns;
}

QList<Need> needs(const QList<ColumnNeed> &columns, const TextWidths &widths)
{
    QList<Need> result;
    for (const ColumnNeed &column : columns)
        result.append(widths.capped(column.need));
    return result;
}

qreal total(const QList<Need> &needs, Measure measure)
{
    qreal sum = 0;
    for (const Need &need : needs)
        sum += need.*measure;
    return sum;
}

QFont condensed(QFont font, int stretch)
{
    if (stretch < 100)
        font.setStretch(stretch);
    return font;
}

// The widest stretch at which the best of one line, two lines and whole words
// fits, found by halving on the texts that set the widths (each stretch tried
// loads a font).
int stretchThatFits(const QList<ColumnNeed> &columns, const QFont &font, QPaintDevice *device, qreal longWord,
                    qreal textRoom)
{
    const auto fits = [&](int stretch, Measure measure) {
        const TextWidths widths(condensed(font, stretch), device, longWord);
        qreal sum = 0;
        for (const ColumnNeed &column : columns)
            sum += column.in(widths).*measure;
        return sum <= textRoom;
    };
    for (const Measure measure : {&Need::oneLine, &Need::twoLines, &Need::word}) {
        if (!fits(kNarrowestStretch, measure))
            continue;
        int fitting = kNarrowestStretch;
        int tooWide = 101;
        while (tooWide - fitting > 1) {
            const int middle = (fitting + tooWide) / 2;
            if (fits(middle, measure))
                fitting = middle;
            else
                tooWide = middle;
        }
        return fitting;
    }
    return kNarrowestStretch;
}

// Every column gets from its `from` width towards its `to` width the same
// share of what it lacks.
QList<qreal> between(const QList<Need> &needs, Measure from, Measure to, qreal room)
{
    const qreal least = total(needs, from);
    const qreal share = (room - least) / (total(needs, to) - least);
    QList<qreal> widths;
    for (const Need &need : needs)
        widths.append(need.*from + (need.*to - need.*from) * share);
    return widths;
}

// Not even the words fit: the longest words are cut to one width, as little
// as the room asks for, and every shorter word stays whole.
QList<qreal> longestWordsCut(const QList<Need> &needs, qreal room)
{
    QList<qreal> words;
    for (const Need &need : needs)
        words.append(need.word);
    QList<qreal> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    qreal cut = 0;
    qreal left = std::max<qreal>(room, 0);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const qsizetype remaining = sorted.size() - i;
        if (sorted[i] * remaining > left) {
            cut = left / remaining;
            break;
        }
        left -= sorted[i];
    }
    for (qreal &word : words)
        word = std::min(word, cut);
    return words;
}

// A table narrower than the room is stretched to its width.
QList<qreal> stretched(const QList<Need> &needs, qreal room)
{
    const qreal natural = total(needs, &Need::oneLine);
    QList<qreal> widths;
    for (const Need &need : needs)
        widths.append(natural > 0 ? need.oneLine * room / natural : room / needs.size());
    return widths;
}

QList<qreal> textWidths(const QList<Need> &needs, qreal room)
{
    if (total(needs, &Need::word) > room)
        return longestWordsCut(needs, room);
    if (total(needs, &Need::twoLines) > room)
        return between(needs, &Need::word, &Need::twoLines, room);
    if (total(needs, &Need::oneLine) > room)
        return between(needs, &Need::twoLines, &Need::oneLine, room);
    return stretched(needs, room);
}

} // namespace

PdfColumnLayout PdfColumnLayout::fit(const PdfTableReport &report, const QFont &font, QPaintDevice *device,
                                     const Room &room, ExportProgress *progress)
{
    PdfColumnLayout layout{font, {}};
    const TextWidths normal(font, device, room.longWord);
    QList<ColumnNeed> columns = measureColumns(report, normal, font, device, room.longWord, progress);
    const qreal textRoom = room.tableWidth - columns.size() * room.cellChrome;
    QList<Need> columnNeeds = needs(columns, normal);
    if (total(columnNeeds, &Need::oneLine) > textRoom) {
        const int stretch = stretchThatFits(columns, font, device, room.longWord, textRoom);
        if (stretch < 100) {
            layout.font = condensed(font, stretch);
            const TextWidths narrow(layout.font, device, room.longWord);
            columnNeeds = needs(measureColumns(report, narrow, layout.font, device, room.longWord, progress), narrow);
        }
    }
    for (const qreal width : textWidths(columnNeeds, textRoom))
        layout.widths.append(width + room.cellChrome);
    return layout;
}
