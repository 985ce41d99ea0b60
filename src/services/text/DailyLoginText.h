#pragma once

#include <QString>

struct DailyLoginModel;

// The three texts of a DAILY LOGIN REPORT row, as the back end's values are
// written, with no time-zone shift: the login's day ("dd-MMM-yyyy"), its time
// ("hh:mm:ss a") and the margin as sent ("0.0" when absent).
// A login without a date shows a dash in both date columns; a date the reader
// cannot take is shown as sent, with a dash for the time, so the operator
// still sees what the back end holds.
struct DailyLoginText
{
    QString date;
    QString time;
    QString margin;

    static DailyLoginText of(const DailyLoginModel &login);
};
