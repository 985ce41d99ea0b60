#pragma once

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>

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
    void use(quint32 glyph)
    {
        if (glyph < m_used.size())
            m_used[glyph] = true;
    }
    // How much wider than designed `font` (a size of this face) sets its
    // glyphs: fonts condensed without a face of their own are scaled.
    qreal stretchOf(const QRawFont &font) const;

    // Writes the font's objects under its object number.
    void write(PdfObjects &objects) const;

private:
    QByteArray subset() const;
    QByteArray widthArray() const;
    QByteArray toUnicode() const;

    QRawFont m_font;
    int m_objectNumber;
    QByteArray m_name; // subset tag and PostScript-like name
    int m_unitsPerEm = 1000;
    std::vector<qreal> m_widths; // per glyph, in thousandths of an em
    std::vector<bool> m_used;
};
