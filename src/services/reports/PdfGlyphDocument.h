#pragma once

#include "PdfEmbeddedFont.h"
#include "PdfObjects.h"

#include <QByteArray>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPageLayout>
#include <QRectF>

#include <memory>
#include <vector>

// A PDF of pages that hold shaped text and thin lines, written directly: each
// glyph run becomes one positioned run of glyph indexes in the page's content,
// and each font is embedded once (see PdfEmbeddedFont). It takes what
// QTextLayout shaped, so it sets every script QTextLayout can shape.
//
// Pages are drawn by PageWriters, one per thread, each its pages one after
// the other and closed on its thread; finish() puts the writers' pages in order. Coordinates are device
// units of `resolution` dots per inch, with the origin at the top left of the
// page layout's printable area (as a QPdfWriter's painter has them).
class PdfGlyphDocument
{
public:
    class PageWriter;

    PdfGlyphDocument(const QPageLayout &layout, int resolution);
    ~PdfGlyphDocument();

    // The pages of `writers`, the first writer's first.
    QByteArray finish(const QList<PageWriter *> &writers, const QString &title, const QString &creator);

private:
    struct Page
    {
        QByteArray content; // compressed
        QList<int> fonts;   // object numbers
    };

    // The embedded font for a face, shared by all writers; null when it
    // cannot be embedded.
    PdfEmbeddedFont *face(const QRawFont &font);

    PdfObjects m_objects;
    QByteArray m_pageMatrix;
    QByteArray m_mediaBox;
    QMutex m_facesLock;
    QHash<QByteArray, PdfEmbeddedFont *> m_facesByKey;
    std::vector<std::unique_ptr<PdfEmbeddedFont>> m_faces;
};

class PdfGlyphDocument::PageWriter
{
public:
    explicit PageWriter(PdfGlyphDocument &document);

    void newPage();
    // A run whose font cannot be embedded shows as outlines (no text to extract).
    void drawGlyphRun(const QPointF &origin, const QGlyphRun &run);
    void drawRects(const QRectF *rects, int count, qreal lineWidth);
    // Until clearClip(), only what lies inside `rect` shows.
    void setClipRect(const QRectF &rect);
    void clearClip();
    // Ends the last page and lets go of the fonts, on the thread that drew:
    // font engines do not outlive their thread.
    void close();

private:
    friend class PdfGlyphDocument;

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

    PdfGlyphDocument &m_document;
    QList<Page> m_pages; // finished
    QByteArray m_content; // the page being drawn
    QList<int> m_pageFonts;
    bool m_open = false;
    bool m_inText = false;
    bool m_clipped = false;
    TextState m_state;
    TextState m_stateOutsideClip;
    QHash<QRawFont, RunFont> m_runFonts; // font engines belong to their thread
};
