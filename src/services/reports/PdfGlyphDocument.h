#pragma once

#include "PdfEmbeddedFont.h"
#include "PdfObjects.h"

#include <QByteArray>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QRectF>

#include <memory>

// A PDF of pages that hold shaped text and thin lines, written directly: each
// glyph run becomes one positioned run of glyph indexes in the page's content,
// and each font is embedded once (see PdfEmbeddedFont). It takes what
// QTextLayout shaped, so it sets every script QTextLayout can shape; only fonts
// with TrueType outlines can be embedded.
//
// Coordinates are device units of `resolution` dots per inch, with the origin
// at the top left of the page layout's printable area (as a QPdfWriter's
// painter has them).
class PdfGlyphDocument
{
public:
    PdfGlyphDocument(const QPageLayout &layout, int resolution);
    ~PdfGlyphDocument();

    void newPage();
    // A run whose font cannot be embedded shows as outlines (no text to extract).
    void drawGlyphRun(const QPointF &origin, const QGlyphRun &run);
    void drawRects(const QRectF *rects, int count, qreal lineWidth);
    // Until clearClip(), only what lies inside `rect` shows.
    void setClipRect(const QRectF &rect);
    void clearClip();

    QByteArray finish(const QString &title, const QString &creator);

private:
    struct RunFont
    {
        PdfEmbeddedFont *font = nullptr;
        qreal size = 0;
        qreal stretch = 1;
    };
    // What the page's content has set, so that it is not set again.
    struct TextState
    {
        const PdfEmbeddedFont *font = nullptr;
        qreal size = 0;
        qreal stretch = 1;
    };

    const RunFont &runFont(const QRawFont &font);
    void drawOutlines(const QPointF &origin, const QGlyphRun &run);
    void beginText();
    void endText();
    void endPage();
    void number(qreal value);

    PdfObjects m_objects;
    QByteArray m_pageMatrix;
    QByteArray m_mediaBox;
    QByteArray m_content; // the page being drawn
    QList<int> m_pageFonts;
    QList<int> m_pages;
    bool m_inText = false;
    bool m_clipped = false;
    TextState m_state;
    TextState m_stateOutsideClip;
    QHash<QRawFont, RunFont> m_runFonts;
    QHash<QByteArray, PdfEmbeddedFont *> m_facesByKey;
    std::vector<std::unique_ptr<PdfEmbeddedFont>> m_faces;
    int m_pagesObject;
};
