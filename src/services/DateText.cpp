#include "DateText.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace DateText {
namespace {

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

QString format(const QDateTime &moment, const QString &pattern)
{
    if (!moment.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), icu::Locale::getUS(), status);
    if (U_FAILURE(status))
        return {};
    // The formatter works in GMT on the date-time's wall-clock fields, so a
    // local value prints its local fields and a UTC value its UTC fields.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    const QDateTime wallClock(moment.date(), moment.time(), Qt::UTC);
    icu::UnicodeString out;
    formatter.format(UDate(wallClock.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

} // namespace DateText
