#pragma once

#include <QFont>
#include <QList>

class ExportProgress;
class QPaintDevice;
struct PdfTableReport;

// The cell font and the column widths of a PDF table, sized from the texts.
//
// No word breaks inside a cell when the page can hold it: every column is at
// least as wide as its longest word, title row included. Only a word longer
// than any sensible column (a device id) may break anywhere. Room beyond that
// goes first to keeping every text within two lines, then within one line,
// since the lines of a row's tallest cell decide how many rows fit on a page.
//
// Where the page is too narrow for that at the font's normal width, the cell
// font is condensed (down to 80 %), as little as needed to reach the best of:
// every text on one line, every text within two lines, every word whole. Only
// when even the condensed words do not fit do the longest words break, the
// longest first.
struct PdfColumnLayout
{
    // The room a table has, in the device's units.
    struct Room
    {
        qreal tableWidth = 0;
        qreal cellChrome = 0; // padding on both sides and the border, per column
        qreal longWord = 0;   // a word wider than this may break anywhere
    };

    QFont font;
    QList<qreal> widths; // padding and border included; they add up to the table width

    // Steps the progress (and stops on a cancel) while it measures the texts.
    static PdfColumnLayout fit(const PdfTableReport &report, const QFont &font, QPaintDevice *device,
                               const Room &room, ExportProgress *progress = nullptr);
};
