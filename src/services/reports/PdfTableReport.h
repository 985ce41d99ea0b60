#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ExportProgress;

// A table report as a PDF document: A4 landscape pages with 2 cm margins; on
// the first page a heading with the title on the left and a date text on the
// right, and under it a line that says what the report holds, 15 pt above the
// table. Table cells are 6 pt text, centred, with 5 pt of inner space on
// every side and thin borders; a text too wide for its column wraps. Columns
// are sized from their texts so that words stay whole and rows short; the
// cells may be set in condensed type for that (see PdfColumnLayout). A table
// longer than a page continues on further pages, each starting with the
// header row again, so no row is ever left out. Every page ends with the
// title and "Page n of N".
struct PdfTableReport
{
    QString title;
    QString dateText;
    QStringList header;
    QList<QStringList> rows;
    QString contents; // what the report holds; no line when empty

    // The finished document. Throws ReportError when it cannot be built, and
    // ExportCancelled once the progress was cancelled; steps the progress.
    QByteArray render(ExportProgress *progress = nullptr) const;
};
