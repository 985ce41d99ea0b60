#pragma once

#include <QString>

// The texts of CONFIGURATION's dialogs: they belong to the page, so a dialog
// closed with Escape leaves them for the next dialog.
struct ConfigurationFields
{
    QString expiryDate;
    QString holiday;
    QString holidayDate;
    QString lotSize;
    QString maxQty;
};
