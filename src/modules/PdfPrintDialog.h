#pragma once

#include "widgets/dialogs/PrintModule.h"

#include <QPointer>
#include <QWidget>

class QPdfDocument;
class QPrinter;

// Prints PDF bytes through the system print dialog: the dialog offers the
// document's pages, and each chosen page is rendered and printed as an image
// scaled to the paper.
class PdfPrintDialog : public DialogPrintService
{
public:
    explicit PdfPrintDialog(QWidget *parent = nullptr);

    QCoro::Task<bool> printPdf(QByteArray pdf, QString title) override;
    void setParentWidget(QWidget *parent) override { m_parent = parent; }

    // Prints the pages the printer's range names (all when none) onto the
    // printer; false when the bytes are not a readable PDF or printing fails.
    static bool printDocument(const QByteArray &pdf, QPrinter &printer);

private:
    static bool printLoaded(QPdfDocument &document, QPrinter &printer);

    QPointer<QWidget> m_parent;
};
