#pragma once

#include "services/reports/PrintService.h"

// Stands in for the system's print dialog: nothing is ever printed.
class NoPrinter : public PrintService
{
public:
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
};
