/*
 * Replaces "user.<key>" texts in a mail with the values of one JSON record. fillOrder() sorts the
 * keys so that a longer key is tried before its own beginnings; fill() and unknown() both match
 * keys in that order as prefixes of what follows "user.", and valueText() turns the matched value
 * into text. No state is kept between calls.
 */
#include "MailPlaceholders.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace MailPlaceholders {

namespace {
const QString kPrefix = QStringLiteral("user.");
}

QStringList fillOrder(const nlohmann::ordered_json &record)
{
    QStringList order;
    for (const auto &item : record.items()) {
        const QString key = QString::fromStdString(item.key());
        // Before the first key already placed that is this key's beginning.
        qsizetype at = order.size();
        // With NIFTY already placed, NIFTYFIN finds it as its beginning and goes in front of it; a
        // key that has no beginning in the list goes to the end.
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (key.startsWith(order.at(i))) {
                at = i;
                break;
            }
        }
        order.insert(at, key);
    }
    return order;
}

namespace {

// The shortest digits that read back as the same number, never with an
// exponent: 300000 gives "300000", 0.0001 gives "0.0001".
QString fixedDigits(double number)
{
    // Large enough for any finite double in fixed notation: the greatest has 309 digits, the
    // smallest need fewer than 350 characters.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                            std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(number, 'f', 1);
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

} // namespace

QString valueText(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        QString text = fixedDigits(number);
        // A real without a fraction still shows as one: 2500.0 comes out of fixedDigits() as
        // "2500" and leaves as "2500.0". Infinity and NaN get no suffix.
        if (std::isfinite(number) && !text.contains(u'.'))
            text += QStringLiteral(".0");
        return text;
    }
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // Null ends here, and so do arrays and objects: the placeholder disappears from the text.
    return {};
}

QString fill(const QString &content, const nlohmann::ordered_json &record, Escape escape)
{
    const QStringList keys = fillOrder(record);
    QString out;
    out.reserve(content.size());
    qsizetype from = 0;
    // One pass: an inserted value is never read again for placeholders.
    for (qsizetype at = content.indexOf(kPrefix); at >= 0; at = content.indexOf(kPrefix, from)) {
        const qsizetype keyAt = at + kPrefix.size();
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const QString &k) {
            return QStringView(content).mid(keyAt).startsWith(k);
        });
        out += QStringView(content).mid(from, at - from);
        // Without a matching key only "user." is copied and the search goes on right behind it, so
        // in "user.user.Name" the second placeholder is still filled.
        if (key == keys.end()) {
            out += kPrefix;
        } else {
            const QString text = valueText(record.at(key->toStdString()));
            out += escape == Escape::Html ? text.toHtmlEscaped() : text;
        }
        from = key == keys.end() ? keyAt : keyAt + key->size();
    }
    out += QStringView(content).mid(from);
    return out;
}

QStringList unknown(const QString &content, const nlohmann::ordered_json &record)
{
    const QStringList keys = fillOrder(record);
    static const QRegularExpression placeholder(QStringLiteral("user\\.(\\w+)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(content)) {
        const QString word = match.captured(1);
        // The same prefix test as in fill(): with a key Name, "user.Names" counts as filled, since
        // fill() writes the value followed by "s".
        const bool filled = std::any_of(keys.begin(), keys.end(),
                                        [&word](const QString &key) { return word.startsWith(key); });
        if (!filled && !found.contains(match.captured(0)))
            found.append(match.captured(0));
    }
    return found;
}

} // namespace MailPlaceholders
