#include "MailPlaceholders.h"

#include <QLocale>
#include <QRegularExpression>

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

QString valueText(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
        if (std::isfinite(number) && !text.contains(u'.') && !text.contains(u'e'))
            text += QStringLiteral(".0");
        return text;
    }
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QString fill(QString content, const nlohmann::ordered_json &record)
{
    for (const QString &key : fillOrder(record))
        content.replace(kPrefix + key, valueText(record.at(key.toStdString())));
    return content;
}

QStringList unknown(const QString &content, const nlohmann::ordered_json &record)
{
    const QStringList keys = fillOrder(record);
    static const QRegularExpression placeholder(QStringLiteral("user\\.(\\w+)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(content)) {
        const QString word = match.captured(1);
        const bool filled = std::any_of(keys.begin(), keys.end(),
                                        [&word](const QString &key) { return word.startsWith(key); });
        if (!filled && !found.contains(match.captured(0)))
            found.append(match.captured(0));
    }
    return found;
}

} // namespace MailPlaceholders
