/*
 * Turns one login record into display texts, leaving early with dashes or the raw text when there
 * is no date to format.
 */
#include "DailyLoginText.h"

#include "DateText.h"
#include "models/DailyLoginModel.h"
#include "models/decode/IsoDateTime.h"

DailyLoginText DailyLoginText::of(const DailyLoginModel &login)
{
    static const QString dash = QStringLiteral("—");
    DailyLoginText text;
    text.margin = login.Margin.value_or(QStringLiteral("0.0"));
    if (!login.LoginDate) {
        text.date = dash;
        text.time = dash;
        return text;
    }
    const std::optional<QDateTime> moment = parseIsoDateTime(*login.LoginDate);
    if (!moment) {
        text.date = *login.LoginDate;
        text.time = dash;
        return text;
    }
    // Both texts come from one parsed moment, so they cannot disagree; 13:05:09 gives "01:05:09
    // PM".
    text.date = DateText::format(*moment, QStringLiteral("dd-MMM-yyyy"));
    text.time = DateText::format(*moment, QStringLiteral("hh:mm:ss a"));
    return text;
}
