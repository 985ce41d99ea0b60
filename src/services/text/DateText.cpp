#include "DateText.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QHash>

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

// Building an ICU formatter costs far more than formatting with it, and
// lists format thousands of dates: keep one per pattern and thread.
icu::SimpleDateFormat *formatterFor(const QString &pattern)
{
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    auto found = cache.constFind(pattern);
    if (found != cache.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_shared<icu::SimpleDateFormat>(toIcu(pattern), icu::Locale::getUS(), status);
    if (U_FAILURE(status))
        return nullptr;
    // The formatter works in GMT on the date-time's wall-clock fields, so a
    // local value prints its local fields and a UTC value its UTC fields.
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    cache.insert(pattern, formatter);
    return formatter.get();
}

} // namespace

QString format(const QDateTime &moment, const QString &pattern)
{
    if (!moment.isValid())
        return {};
    icu::SimpleDateFormat *formatter = formatterFor(pattern);
    if (!formatter)
        return {};
    const QDateTime wallClock(moment.date(), moment.time(), Qt::UTC);
    icu::UnicodeString out;
    formatter->format(UDate(wallClock.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

} // namespace DateText
