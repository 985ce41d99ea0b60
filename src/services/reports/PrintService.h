#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

// Hands a finished PDF document to the system's print dialog. The GUI shows
// the real dialog; tests record what they were given.
class PrintService
{
public:
    virtual ~PrintService() = default;

    // Shows the print dialog for the document; true when the operator printed it.
    virtual QCoro::Task<bool> printPdf(QByteArray pdf, QString title) = 0;
};
