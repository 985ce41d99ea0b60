/*
 * Shows the print dialog for a PDF and prints the chosen pages as images. printPdf() loads the
 * document on the calling thread just to learn its page count and the first page's shape, then
 * runs the modal dialog. After acceptance, printDocument() loads the bytes again on a worker
 * thread, and printLoaded() renders and paints page by page. The two threads share no document;
 * the printer, set up by the dialog, is handed to the worker.
 */
#include "PdfPrintDialog.h"

#include <QBuffer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

// Enough for sharp text on paper while keeping an A4 page image near 35 MB.
constexpr int kMaxRenderDpi = 300;

// The document reads from the buffer beyond load(), so the caller supplies the buffer and keeps it
// while pages are rendered. A buffer has all its bytes at hand, so loading is over when the status
// is read.
bool loadDocument(QPdfDocument &document, QBuffer &buffer, const QByteArray &pdf)
{
    buffer.setData(pdf);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0;
}

// QPdfDocument renders onto a transparent image; paper wants white behind the
// ink, whatever the screen's theme.
QImage renderOnWhite(QPdfDocument &document, int page, int dpi)
{
    // Page sizes are in points, 72 to the inch: 595 x 842 points at 300 dpi become 2479 x 3508
    // pixels.
    const QSizeF points = document.pagePointSize(page);
    const QSize size = (points * dpi / 72.0).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, document.render(page, size));
    return image;
}

// The largest rectangle of the page's shape that fits the paper, centred. A 100 x 200 page on 400
// x 400 paper becomes 200 x 400, moved 100 to the right.
QRectF fitted(QSizeF page, const QRectF &paper)
{
    page.scale(paper.size(), Qt::KeepAspectRatio);
    return QRectF(paper.left() + (paper.width() - page.width()) / 2,
                  paper.top() + (paper.height() - page.height()) / 2, page.width(), page.height());
}

} // namespace

extern "C" Q_DECL_EXPORT DialogPrintService *kavroMakeDialogPrintService(QWidget *parent)
{
    return new PdfPrintDialog(parent);
}

PdfPrintDialog::PdfPrintDialog(QWidget *parent)
    : m_parent(parent)
{
}

QCoro::Task<bool> PdfPrintDialog::printPdf(QByteArray pdf, QString title)
{
    QPdfDocument document;
    QBuffer buffer;
    if (!loadDocument(document, buffer, pdf))
        co_return false;

    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    printer->setFullPage(true);
    const QSizeF firstPage = document.pagePointSize(0);
    printer->setPageOrientation(firstPage.width() > firstPage.height() ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);

    // The dialog is modal; it is deleted with its parent should the window close meanwhile.
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), m_parent);
    dialog->setWindowTitle(title);
    dialog->setMinMax(1, document.pageCount());
    const int outcome = dialog->exec();
    // If the parent has already deleted the dialog, the QPointer is null and this does nothing.
    delete dialog.data();
    if (outcome != QDialog::Accepted)
        co_return false;
    // Rendering thousands of pages takes long: it runs on a worker with a
    // document of its own, and the interface goes on meanwhile.
    QFuture<bool> printing = QtConcurrent::run([pdf, printer] { return printDocument(pdf, *printer); });
    // Waiting here returns control to the event loop. The worker uses its own copy of the bytes
    // and shares ownership of the printer.
    co_return co_await printing;
}

bool PdfPrintDialog::printDocument(const QByteArray &pdf, QPrinter &printer)
{
    QPdfDocument document;
    QBuffer buffer;
    return loadDocument(document, buffer, pdf) && printLoaded(document, printer);
}

bool PdfPrintDialog::printLoaded(QPdfDocument &document, QPrinter &printer)
{
    int first = 0;
    int last = document.pageCount() - 1;
    // The printer counts pages from 1, the document from 0. Of 10 pages, the range 3 to 20 gives
    // first 2 and last 9.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() - 1, first, last);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int dpi = std::min(printer.resolution(), kMaxRenderDpi);
    // The painter's origin is the corner of the page rectangle, so the paper is expressed relative
    // to it: with margins of 50 it would start at -50, -50.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel).translated(-printer.pageRect(QPrinter::DevicePixel).topLeft());
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet; a newPage() before it would leave that one
        // blank.
        if (page > first && !printer.newPage())
            return false;
        const QImage image = renderOnWhite(document, page, dpi);
        painter.drawImage(fitted(document.pagePointSize(page), paper), image);
    }
    return painter.end();
}
