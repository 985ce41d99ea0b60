/*
 * Builds page contents as PDF operators in each writer's own buffer and joins them into one file
 * at the end. A run is drawn through a font looked up per writer and then in the shared faces, the
 * one place where drawing threads meet and take a lock. Ending a page packs its content on the
 * drawing thread, so joining only wraps the packed pages in objects. finish() takes no lock and
 * reads the glyph marks, so every writer must be closed before it runs.
 */
#include "PdfGlyphDocument.h"

#include <QDateTime>
#include <QPainterPath>

#include <charconv>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Six capitals that set a font's subset apart from another's.
QByteArray subsetTag(int index)
{
    // The index is written in base 26 from the last place leftwards, and the first letter stays as
    // it is: 0 gives KAAAAA, 27 gives KAAABB.
    QByteArray tag("KAAAAA");
    for (int i = 5; i > 0 && index > 0; --i, index /= 26)
        tag[i] = char('A' + index % 26);
    return tag;
}

QByteArray points(qreal value)
{
    // Fixed notation, because PDF numbers have no exponent form.
    return QByteArray::number(value, 'f', 3);
}

} // namespace

PdfGlyphDocument::PdfGlyphDocument(const QPageLayout &layout, int resolution)
{
    // At 300 dpi the scale is 0.24, so a y of 100 units lies 24 points below the printable area's
    // top. The negative y scale turns the axis over, which drawGlyphRun() must undo for its
    // glyphs.
    const QRectF page = layout.fullRect(QPageLayout::Point);
    const qreal scale = 72.0 / resolution;
    // The printable area starts at a whole device unit, as a QPdfWriter's does.
    const QPointF paint = QPointF(layout.paintRectPixels(resolution).topLeft()) * scale;
    // Device units, y downwards from the printable area's top left, to PDF points.
    m_pageMatrix = points(scale) + " 0 0 " + points(-scale) + ' ' + points(paint.x()) + ' ' +
                   points(page.height() - paint.y()) + " cm\n";
    m_mediaBox = "[0 0 " + points(page.width()) + ' ' + points(page.height()) + ']';
}

PdfGlyphDocument::~PdfGlyphDocument() = default;

PdfEmbeddedFont *PdfGlyphDocument::face(const QRawFont &font)
{
    if (!PdfEmbeddedFont::canEmbed(font))
        return nullptr;
    const QByteArray key = PdfEmbeddedFont::faceKey(font);
    // Held over the lookup, the making of the font and reserve(), since PdfObjects has no lock of
    // its own.
    const QMutexLocker lock(&m_facesLock);
    PdfEmbeddedFont *&face = m_facesByKey[key];
    if (!face) {
        // Each font is held by pointer, so its address stays the same while the vector grows; the
        // hash and the writers' run fonts keep that address.
        m_faces.push_back(
            std::make_unique<PdfEmbeddedFont>(font, m_objects.reserve(), subsetTag(int(m_faces.size()))));
        face = m_faces.back().get();
    }
    return face;
}

PdfGlyphDocument::PageWriter::PageWriter(PdfGlyphDocument &document)
    : m_document(document)
{
}

void PdfGlyphDocument::PageWriter::newPage()
{
    if (m_open)
        endPage();
    m_content = m_document.m_pageMatrix;
    // A new content stream starts with no font and a stretch of 100 percent, which is what an
    // empty state says.
    m_state = {};
    m_open = true;
}

void PdfGlyphDocument::PageWriter::endPage()
{
    // Text and clip are closed before packing, so that each page's operators balance within its
    // own stream.
    endText();
    if (m_clipped)
        clearClip();
    m_pages.append({PdfObjects::pack(m_content), m_pageFonts});
    m_content.clear();
    m_pageFonts.clear();
    m_open = false;
}

void PdfGlyphDocument::PageWriter::close()
{
    if (m_open)
        endPage();
    m_runFonts.clear();
}

const PdfGlyphDocument::PageWriter::RunFont &PdfGlyphDocument::PageWriter::runFont(const QRawFont &font)
{
    // A font seen before needs neither its face key nor the shared lock.
    if (const auto known = m_runFonts.constFind(font); known != m_runFonts.cend())
        return *known;
    RunFont use;
    if (PdfEmbeddedFont *face = m_document.face(font))
        use = {face, font.pixelSize(), face->stretchOf(font)};
    // A font that cannot be embedded is remembered too, with a null face. The reference holds only
    // until the next insertion, so use it before asking for another font.
    return *m_runFonts.insert(font, use);
}

void PdfGlyphDocument::PageWriter::beginText()
{
    // Text objects cannot nest; consecutive runs share one until a path or clip ends it.
    if (!m_inText)
        m_content += "BT\n";
    m_inText = true;
}

void PdfGlyphDocument::PageWriter::endText()
{
    if (m_inText)
        m_content += "ET\n";
    m_inText = false;
}

// Hundredths of a device unit are far below what any printer shows.
void PdfGlyphDocument::PageWriter::number(qreal value)
{
    char text[32];
    char *end = text;
    // Rounding to whole hundredths first keeps tiny negatives from becoming "-0": -12.5 gives
    // "-12.5 ", 7.05 gives "7.05 " and 3 gives "3 ". The trailing space parts the number from
    // whatever follows.
    qint64 hundredths = qRound64(value * 100);
    if (hundredths < 0) {
        *end++ = '-';
        hundredths = -hundredths;
    }
    end = std::to_chars(end, text + sizeof text, hundredths / 100).ptr;
    if (const int fraction = int(hundredths % 100)) {
        *end++ = '.';
        *end++ = char('0' + fraction / 10);
        if (fraction % 10)
            *end++ = char('0' + fraction % 10);
    }
    *end++ = ' ';
    m_content.append(text, end - text);
}

// The glyphs in runs of one baseline: each run placed once, each glyph after
// the first moved from where its predecessor's width leaves it only when
// shaping put it elsewhere (kerning, hinting).
void PdfGlyphDocument::PageWriter::drawGlyphRun(const QPointF &origin, const QGlyphRun &run)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const qsizetype count = std::min(glyphs.size(), positions.size());
    // Leaves before anything is written, as the closing bracket at the end needs an opened string.
    if (count == 0)
        return;
    const RunFont &use = runFont(run.rawFont());
    if (!use.font) {
        drawOutlines(origin, run);
        return;
    }
    PdfEmbeddedFont &font = *use.font;
    beginText();
    // The state is empty on a new page, so a font's first use there passes through here and enters
    // the page's resources. Coming back to a font later passes again, hence the check for
    // duplicates.
    if (m_state.font != &font || m_state.size != use.size) {
        m_content += "/F" + QByteArray::number(font.objectNumber()) + ' ';
        number(use.size);
        m_content += "Tf\n";
        if (!m_pageFonts.contains(font.objectNumber()))
            m_pageFonts.append(font.objectNumber());
    }
    if (m_state.stretch != use.stretch) {
        // Tz takes percent: a stretch of 0.8 is written as 80. It stays in force across font
        // changes, so it is compared on its own.
        number(use.stretch * 100);
        m_content += "Tz\n";
    }
    m_state = {&font, use.size, use.stretch};

    const qreal unit = use.size * use.stretch / 1000; // device units per thousandth of an em
    qreal pen = 0;
    qreal baseline = 0;
    bool inString = false;
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF at = origin + positions[i];
        if (i == 0 || at.y() != baseline) {
            if (i > 0)
                m_content += inString ? ">] TJ\n" : "] TJ\n";
            // The -1 sets the glyphs upright again under the page matrix, whose y axis is turned
            // over.
            m_content += "1 0 0 -1 ";
            number(at.x());
            number(at.y());
            m_content += "Tm [<";
            inString = true;
            pen = at.x();
            baseline = at.y();
        } else if (const int shift = qRound((pen - at.x()) / unit)) {
            // TJ subtracts its numbers, so a positive shift moves left. With a unit of 0.05, a pen
            // at 130 and a glyph wanted at 128, the shift is 40.
            if (inString)
                m_content += '>';
            m_content += QByteArray::number(shift);
            m_content += '<';
            inString = true;
            // The pen moves by the rounded shift, not to the wanted place, so the remainder
            // carries into the next glyph's shift and rounding errors do not add up.
            pen -= shift * unit;
        }
        const quint32 glyph = glyphs[i];
        font.use(glyph);
        // Each glyph is a two-byte code, high byte first: glyph 300 is 012C.
        const char hex[4] = {kHex[(glyph >> 12) & 0xF], kHex[(glyph >> 8) & 0xF], kHex[(glyph >> 4) & 0xF],
                             kHex[glyph & 0xF]};
        m_content.append(hex, 4);
        // Follows the width the PDF declares, as a reader does, not the advance shaping chose; the
        // difference shows up as the next shift.
        pen += font.width(glyph) * unit;
    }
    m_content += ">] TJ\n";
}

// A font that cannot be embedded still shows its glyphs, as filled outlines.
void PdfGlyphDocument::PageWriter::drawOutlines(const QPointF &origin, const QGlyphRun &run)
{
    // Paths may not be built inside a text object.
    endText();
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < std::min(glyphs.size(), positions.size()); ++i) {
        const QPainterPath path = font.pathForGlyph(glyphs[i]).translated(origin + positions[i]);
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element element = path.elementAt(e);
            number(element.x);
            number(element.y);
            if (element.isMoveTo()) {
                m_content += "m\n";
            } else if (element.isLineTo()) {
                m_content += "l\n";
            } else {
                // QPainterPath keeps a cubic curve as three elements in a row; the two after the
                // first are taken here, so the outer loop skips them.
                for (int k = 1; k <= 2 && e + 1 < path.elementCount(); ++k) {
                    const QPainterPath::Element next = path.elementAt(++e);
                    number(next.x);
                    number(next.y);
                }
                m_content += "c\n";
            }
        }
        // One fill for the whole glyph keeps its holes open; a space has no outline and needs
        // none.
        if (!path.isEmpty())
            m_content += "f\n";
    }
}

void PdfGlyphDocument::PageWriter::drawRects(const QRectF *rects, int count, qreal lineWidth)
{
    endText();
    number(lineWidth);
    m_content += "w\n";
    for (int i = 0; i < count; ++i) {
        number(rects[i].x());
        number(rects[i].y());
        number(rects[i].width());
        number(rects[i].height());
        m_content += "re\n";
    }
    m_content += "S\n";
}

void PdfGlyphDocument::PageWriter::setClipRect(const QRectF &rect)
{
    // Clips do not nest: a new one replaces the last.
    if (m_clipped)
        clearClip();
    endText();
    m_content += "q ";
    number(rect.x());
    number(rect.y());
    number(rect.width());
    number(rect.height());
    m_content += "re W n\n";
    m_clipped = true;
    // Q brings back the font, size and stretch in force at q, so they are kept to match.
    m_stateOutsideClip = m_state;
}

void PdfGlyphDocument::PageWriter::clearClip()
{
    endText();
    m_content += "Q\n";
    m_clipped = false;
    // Without this, a font set inside the clip would seem still set, and the next run would skip
    // its Tf. Call only with a clip open, as each Q needs its q.
    m_state = m_stateOutsideClip;
}

QByteArray PdfGlyphDocument::finish(const QList<PageWriter *> &writers, const QString &title,
                                    const QString &creator)
{
    // Reserved first, because each page names its parent before the list of pages is known.
    const int pagesObject = m_objects.reserve();
    QByteArray kids;
    int count = 0;
    for (PageWriter *writer : writers) {
        Q_ASSERT(!writer->m_open);
        for (const Page &page : std::as_const(writer->m_pages)) {
            QByteArray fonts;
            // The resource name carries the object number, as drawGlyphRun() writes it: font 12
            // becomes "/F12 12 0 R".
            for (const int font : page.fonts)
                fonts += " /F" + QByteArray::number(font) + ' ' + QByteArray::number(font) + " 0 R";
            const int content = m_objects.addPacked(page.content);
            const int number = m_objects.add("<< /Type /Page /Parent " + QByteArray::number(pagesObject) +
                                             " 0 R /MediaBox " + m_mediaBox + " /Resources << /Font <<" + fonts +
                                             " >> >> /Contents " + QByteArray::number(content) + " 0 R >>");
            kids += QByteArray::number(number) + " 0 R ";
            ++count;
        }
        writer->m_pages.clear();
    }
    // Written after drawing has ended, when the glyph marks are complete, under the numbers the
    // pages already name.
    for (const auto &face : m_faces)
        face->write(m_objects);
    m_objects.write(pagesObject,
                    "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    // Taken in UTC to agree with the Z written after it.
    const QByteArray made = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const int info = m_objects.add("<< /Title " + PdfObjects::textString(title) + " /Creator " +
                                   PdfObjects::textString(creator) + " /CreationDate (D:" + made + "Z) >>");
    const int catalog = m_objects.add("<< /Type /Catalog /Pages " + QByteArray::number(pagesObject) + " 0 R >>");
    return m_objects.finish(catalog, info);
}
