#pragma once

#include "services/reports/PrintService.h"

class QWidget;

// What the print module (kavro_print, built on Qt PDF and Qt Print Support)
// offers the console: the system print dialog for a PDF document. The module
// is loaded the first time something is printed, so the console's start does
// not load those libraries.
class DialogPrintService : public PrintService
{
public:
    // The window the print dialog stands over.
    virtual void setParentWidget(QWidget *parent) = 0;
};

// The module's entry point: a new print service whose dialog stands over `parent`.
using MakeDialogPrintService = DialogPrintService *(*)(QWidget *parent);
inline constexpr char kMakeDialogPrintServiceSymbol[] = "kavroMakeDialogPrintService";
