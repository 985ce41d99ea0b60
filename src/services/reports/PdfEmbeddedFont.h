#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>

#include <atomic>
#include <vector>

class PdfObjects;

// A TrueType font embedded once in a PDF as a CID font addressed by glyph
// index. Only the glyphs used keep their outlines (the others are left empty,
// so glyph indexes stay as they are); the PDF also gets the glyphs' widths
// and a ToUnicode map, so that readers extract the texts.
class PdfEmbeddedFont
{
public:
    // Fonts with TrueType outlines can be embedded; others (CFF) cannot.
    static bool canEmbed(const QRawFont &font);
    // A key that is the same for every size and thread of one font file.
    static QByteArray faceKey(const QRawFont &font);

    PdfEmbeddedFont(const QRawFont &font, int objectNumber, const QByteArray &subsetTag);

    int objectNumber() const { return m_objectNumber; }
    // The glyph's advance, in thousandths of an em, as the PDF declares it.
    qreal width(quint32 glyph) const { return glyph < m_widths.size() ? m_widths[glyph] : 0; }
    // Any thread may mark the glyphs it draws.
    void use(quint32 glyph)
    {
        if (glyph < m_used.size())
            m_used[glyph].store(true, std::memory_order_relaxed);
    }
    // How much wider than designed `font` (a size of this face) sets its
    // glyphs: fonts condensed without a face of their own are scaled.
    qreal stretchOf(const QRawFont &font) const;

    // Writes the font's objects under its object number, once every glyph is marked.
    void write(PdfObjects &objects) const;

private:
    QByteArray subset() const;
    QByteArray widthArray() const;
    QByteArray toUnicode() const;

    // The font file's tables, read when the font is made: the QRawFont's
    // engine belongs to the thread that made it, which may be gone at the end.
    QByteArray table(const char *tag) const { return m_tables.value(tag); }

    QHash<QByteArray, QByteArray> m_tables;
    int m_objectNumber;
    QByteArray m_name; // subset tag and PostScript-like name
    int m_unitsPerEm = 1000;
    std::vector<qreal> m_widths; // per glyph, in thousandths of an em
    std::vector<char16_t> m_characters; // per glyph: the first character its character map gives it
    std::vector<std::atomic<bool>> m_used;
};
