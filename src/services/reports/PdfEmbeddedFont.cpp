/*
 * Embeds a TrueType font in a PDF, cut down to the glyphs the document uses. The constructor
 * copies the font's tables and works out each glyph's width and character, with no glyph marked as
 * used yet. write() then emits the font file, its descriptor, the width list and the map back to
 * text, all chosen by the marks in m_used, so it must run after the last glyph is marked. Glyphs
 * keep their original numbers throughout, because the page text addresses them by index.
 */
#include "PdfEmbeddedFont.h"

#include "PdfObjects.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

namespace {

// Font tables are big-endian. A read past the end gives 0, so a missing or short table yields
// zeros instead of a read outside the buffer; the position must not be negative.
quint16 u16(const QByteArray &table, qsizetype at)
{
    return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
}

qint16 s16(const QByteArray &table, qsizetype at)
{
    return qint16(u16(table, at));
}

quint32 u32(const QByteArray &table, qsizetype at)
{
    return at + 4 <= table.size() ? qFromBigEndian<quint32>(table.constData() + at) : 0;
}

void append16(QByteArray &out, quint16 value)
{
    out += char(value >> 8);
    out += char(value & 0xFF);
}

void append32(QByteArray &out, quint32 value)
{
    append16(out, quint16(value >> 16));
    append16(out, quint16(value & 0xFFFF));
}

// Overwrites four bytes in place without a range check, so they must already exist.
void put32(QByteArray &out, qsizetype at, quint32 value)
{
    qToBigEndian(value, out.data() + at);
}

// Adds up the table as big-endian 32-bit words, wrapping on overflow. A short last word is filled
// with zeros: the bytes 1 2 3 4 5 give 0x01020304 + 0x05000000 = 0x06020304.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype j = 0; j < 4; ++j)
            word = (word << 8) | quint8(i + j < table.size() ? table[i + j] : 0);
        sum += word;
    }
    return sum;
}

// The start of each glyph's outline in 'glyf', one past the last glyph included.
QList<quint32> glyphOffsets(const QByteArray &loca, bool longOffsets, int glyphCount)
{
    QList<quint32> offsets(glyphCount + 1);
    // The short format stores half of each offset, so a stored 100 means byte 200. The extra last
    // entry lets the length of glyph g be taken as offsets[g + 1] - offsets[g].
    for (int i = 0; i <= glyphCount; ++i)
        offsets[i] = longOffsets ? u32(loca, 4 * i) : 2 * quint32(u16(loca, 2 * i));
    return offsets;
}

// The glyphs a composite glyph is built from.
QList<quint16> components(const QByteArray &glyph)
{
    QList<quint16> parts;
    // A negative contour count marks a composite glyph. An empty outline reads as 0 and so has no
    // parts.
    if (s16(glyph, 0) >= 0)
        return parts;
    constexpr quint16 wordArguments = 0x1, scale = 0x8, moreComponents = 0x20, xyScale = 0x40, twoByTwo = 0x80;
    // The component records follow the ten bytes of contour count and bounding box.
    qsizetype at = 10;
    // Starting with moreComponents set gets the loop to its first record; the size check ends it
    // on truncated data.
    for (quint16 flags = moreComponents; (flags & moreComponents) && at + 4 <= glyph.size();) {
        flags = u16(glyph, at);
        parts.append(u16(glyph, at + 2));
        // A record is four bytes of flags and glyph index, then the arguments, then an optional
        // transform. Flags 0x61 (word arguments, more components, xy scale) make it 4 + 4 + 4 = 12
        // bytes long.
        at += 4 + ((flags & wordArguments) ? 4 : 2);
        at += (flags & scale) ? 2 : (flags & xyScale) ? 4 : (flags & twoByTwo) ? 8 : 0;
    }
    return parts;
}

// An sfnt file of the given tables (tag, data), tags in ascending order.
QByteArray sfnt(const QList<std::pair<QByteArray, QByteArray>> &tables)
{
    const quint16 count = quint16(tables.size());
    // The header wants the largest power of two within the table count, for binary searches. Nine
    // tables give power 8 and log2 3, so the three fields are 128, 3 and 144 - 128 = 16.
    quint16 power = 1;
    quint16 log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, count);
    append16(out, quint16(power * 16));
    append16(out, log2);
    append16(out, quint16(count * 16 - power * 16));
    // Table data starts after the 12-byte header and one 16-byte entry per table: at 156 for nine
    // tables.
    quint32 offset = 12 + 16 * count;
    QByteArray data;
    for (const auto &[tag, table] : tables) {
        out += tag;
        append32(out, checksum(table));
        append32(out, offset + quint32(data.size()));
        // The recorded length leaves out the padding added below. The checksum is the same with or
        // without it, since the padding is zeros.
        append32(out, quint32(table.size()));
        data += table;
        while (data.size() % 4)
            data += '\0';
    }
    return out + data;
}

// The tables a PDF's TrueType font program needs (no character map: the PDF
// addresses glyphs by index), in the order of their tags.
constexpr const char *kTables[] = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"};

// Per glyph, the first character (in code order) that the font's character
// map gives it; 0 for none.
std::vector<char16_t> firstCharacters(const QRawFont &font, int glyphCount)
{
    QList<QChar> characters;
    characters.reserve(0x10000);
    // Surrogates are left out because they are no characters on their own, so only characters of a
    // single UTF-16 unit are mapped.
    for (int c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            characters.append(QChar(c));
    QList<quint32> glyphs(characters.size());
    // Goes in as the room in glyphs and comes back as the number of glyphs written.
    int found = int(glyphs.size());
    if (!font.glyphIndexesForChars(characters.constData(), int(characters.size()), glyphs.data(), &found))
        found = 0;
    std::vector<char16_t> first(glyphCount, 0);
    // Codes are visited in ascending order and the first one stays: a glyph shared by U+0020 and
    // U+00A0 is recorded as U+0020. Glyph 0 means the font lacks the character.
    for (int i = 0; i < found && i < characters.size(); ++i)
        if (glyphs[i] > 0 && glyphs[i] < first.size() && !first[glyphs[i]])
            first[glyphs[i]] = characters[i].unicode();
    return first;
}

} // namespace

// Fonts with other kinds of outline have no glyf table and are refused. The hinting tables are not
// required, since subset() leaves out empty ones.
bool PdfEmbeddedFont::canEmbed(const QRawFont &font)
{
    return font.isValid() && !font.fontTable("glyf").isEmpty() && !font.fontTable("loca").isEmpty() &&
           !font.fontTable("head").isEmpty() && !font.fontTable("hmtx").isEmpty();
}

// The size is not part of the key, so one face at two sizes gives the same key.
QByteArray PdfEmbeddedFont::faceKey(const QRawFont &font)
{
    // The head table holds the file's checksum and dates.
    return font.familyName().toUtf8() + '/' + font.styleName().toUtf8() + '/' +
           QCryptographicHash::hash(font.fontTable("head"), QCryptographicHash::Md5).toHex();
}

PdfEmbeddedFont::PdfEmbeddedFont(const QRawFont &font, int objectNumber, const QByteArray &subsetTag)
    : m_objectNumber(objectNumber)
{
    QByteArray name = (font.familyName() + font.styleName()).toLatin1();
    // Spaces and delimiters would end a PDF name or need escaping, so only letters and digits
    // stay. Characters outside Latin-1 have become question marks and go too, which can leave the
    // name empty.
    name.removeIf([](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    m_name = subsetTag + '+' + (name.isEmpty() ? QByteArrayLiteral("Font") : name);
    for (const char *tag : kTables)
        m_tables.insert(tag, font.fontTable(tag));

    const QByteArray hhea = table("hhea");
    const QByteArray hmtx = table("hmtx");
    // At least 1, because widths and metrics are divided by it.
    m_unitsPerEm = std::max<int>(u16(table("head"), 18), 1);
    const int glyphCount = u16(table("maxp"), 4);
    // Only the first metricCount glyphs have an entry of their own; later ones share the last
    // advance. With 3 entries, glyph 7 reads entry 2.
    const int metricCount = std::max<int>(u16(hhea, 34), 1);
    m_widths.resize(glyphCount);
    // In thousandths of the em, as PDF counts widths: 1024 units of 2048 become 500.
    for (int g = 0; g < glyphCount; ++g)
        m_widths[g] = u16(hmtx, 4 * std::min(g, metricCount - 1)) * 1000.0 / m_unitsPerEm;
    m_characters = firstCharacters(font, glyphCount);
    // Atomic flags can be set from several threads without a lock. They cannot be copied, so the
    // vector gets its full size at once.
    m_used = std::vector<std::atomic<bool>>(glyphCount);
}

// Compares the advance of the letter H in the given font with the embedded design at the same
// size. At 20 pixels a width of 700 is designed as 14; a measured 11.2 gives a stretch of 0.8.
// Differences under half a percent count as none.
qreal PdfEmbeddedFont::stretchOf(const QRawFont &font) const
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("H"));
    const quint32 glyph = glyphs.isEmpty() ? 0 : glyphs.first();
    const qreal designed = width(glyph) * font.pixelSize() / 1000.0;
    if (designed <= 0)
        return 1.0;
    const QList<QPointF> advances = font.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics);
    const qreal stretch = advances.isEmpty() ? 1.0 : advances.first().x() / designed;
    return std::abs(stretch - 1.0) < 0.005 ? 1.0 : stretch;
}

// The font file with the outlines of the glyphs used (and the glyphs they are
// built from); every other glyph is empty.
QByteArray PdfEmbeddedFont::subset() const
{
    QByteArray head = table("head");
    const QByteArray glyf = table("glyf");
    const int glyphCount = int(m_used.size());
    const QList<quint32> offsets = glyphOffsets(table("loca"), s16(head, 50) == 1, glyphCount);
    const auto outline = [&](int g) {
        // The signed difference keeps descending offsets from wrapping to a huge length; such a
        // glyph counts as empty.
        return glyf.mid(offsets[g], std::max<qint64>(0, qint64(offsets[g + 1]) - offsets[g]));
    };

    // A snapshot of the marks: glyphs marked later are not in the file.
    std::vector<bool> keep(m_used.begin(), m_used.end());
    if (glyphCount > 0)
        keep[0] = true; // the missing-glyph outline
    QList<int> pending;
    for (int g = 0; g < glyphCount; ++g)
        if (keep[g])
            pending.append(g);
    // Parts may be composites themselves, so newly kept glyphs are examined in turn. Each glyph is
    // queued at most once, which ends the loop even if glyphs refer to each other in a circle.
    while (!pending.isEmpty()) {
        for (const quint16 part : components(outline(pending.takeLast())))
            if (part < glyphCount && !keep[part]) {
                keep[part] = true;
                pending.append(part);
            }
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    for (int g = 0; g < glyphCount; ++g) {
        // Dropped glyphs get an entry too, equal to the next one, so that the numbering holds.
        // With glyph 0 of 10 bytes kept and glyph 1 dropped, the entries for glyphs 0 to 2 are 0,
        // 12, 12.
        append32(newLoca, quint32(newGlyf.size()));
        if (keep[g]) {
            newGlyf += outline(g);
            while (newGlyf.size() % 4)
                newGlyf += '\0';
        }
    }
    append32(newLoca, quint32(newGlyf.size()));
    put32(head, 8, 0);                      // checksum adjustment: not kept up to date
    // newLoca has 32-bit entries whatever the font used, and head must say so for them to be read
    // correctly.
    head[50] = 0;                           // long loca offsets
    head[51] = 1;

    QList<std::pair<QByteArray, QByteArray>> tables;
    for (const char *tag : kTables) {
        const QByteArray name(tag);
        const QByteArray data = name == "glyf"   ? newGlyf
                                : name == "loca" ? newLoca
                                : name == "head" ? head
                                                 : table(tag);
        if (!data.isEmpty())
            tables.append({name, data});
    }
    return sfnt(tables);
}

// Lists the widths in runs of neighbouring glyphs, each led by its first index: glyphs 12, 13 and
// 40 might give [12 [500 600 ] 40 [250 ] ].
QByteArray PdfEmbeddedFont::widthArray() const
{
    QByteArray out("[");
    for (int g = 0; g < int(m_used.size()); ++g) {
        if (!m_used[g])
            continue;
        out += QByteArray::number(g) + " [";
        // Stops at an unused glyph or the end, so the outer loop's own increment skips no glyph in
        // use.
        for (; g < int(m_used.size()) && m_used[g]; ++g)
            out += QByteArray::number(qRound(m_widths[g])) + ' ';
        out += "] ";
    }
    return out + ']';
}

// Each glyph used stands for the first character its character map gives it.
QByteArray PdfEmbeddedFont::toUnicode() const
{
    // Lets a viewer search and copy the text. Glyph 36 standing for A becomes <0024> <0041>; a
    // glyph without a character is left out.
    QList<QByteArray> pairs;
    for (std::size_t g = 1; g < m_characters.size(); ++g)
        if (m_characters[g] && m_used[g])
            pairs.append('<' + QByteArray::number(uint(g), 16).rightJustified(4, '0') + "> <" +
                         QByteArray::number(uint(m_characters[g]), 16).rightJustified(4, '0') + ">\n");
    QByteArray map("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    // A block may hold at most 100 pairs, so 250 pairs are split into 100, 100 and 50.
    for (qsizetype start = 0; start < pairs.size(); start += 100) {
        const qsizetype end = std::min(start + 100, pairs.size());
        map += QByteArray::number(end - start) + " beginbfchar\n";
        for (qsizetype i = start; i < end; ++i)
            map += pairs[i];
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

void PdfEmbeddedFont::write(PdfObjects &objects) const
{
    const QByteArray head = table("head");
    const QByteArray hhea = table("hhea");
    const auto scaled = [this](int value) { return QByteArray::number(qRound(value * 1000.0 / m_unitsPerEm)); };

    // The objects are added from the inside out, since each one names the number of the one
    // before.
    const int file = objects.addStream(subset());
    const int descriptor = objects.add(
        "<< /Type /FontDescriptor /FontName /" + m_name + " /Flags 4 /FontBBox [" + scaled(s16(head, 36)) + ' ' +
        scaled(s16(head, 38)) + ' ' + scaled(s16(head, 40)) + ' ' + scaled(s16(head, 42)) +
        "] /ItalicAngle 0 /Ascent " + scaled(s16(hhea, 4)) + " /Descent " + scaled(s16(hhea, 6)) +
        " /CapHeight " + scaled(s16(hhea, 4)) + " /StemV 80 /FontFile2 " + QByteArray::number(file) + " 0 R >>");
    // With the identity map a code in the page text is the glyph index itself. The default width
    // is 0, so each glyph used needs its entry in the width array.
    const int cidFont = objects.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + m_name +
                                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                    " /FontDescriptor " + QByteArray::number(descriptor) +
                                    " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widthArray() + " >>");
    const int unicode = objects.addStream(toUnicode());
    // The top object takes the number given to the constructor, so references to the font can be
    // made before it is written.
    objects.write(m_objectNumber, "<< /Type /Font /Subtype /Type0 /BaseFont /" + m_name +
                                      " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cidFont) +
                                      " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>");
}
