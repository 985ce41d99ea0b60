#include "LogText.h"

#include <QStringDecoder>

namespace LogText {

QString decode(QByteArray answer)
{
    answer.removeIf([](char c) { return c == '"'; });
    if (answer.isEmpty())
        return {};
    // Base64 comes in whole groups of four characters, the last one padded
    // with "=". Qt's decoder checks the alphabet and where "=" stands, but
    // reads a text cut short ("SGVsbG8gd29yb") as far as it goes.
    if (answer.size() % 4 != 0)
        return noDataFound;
    // The rvalue overload decodes in place, in the answer's own buffer.
    QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(std::move(answer), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return noDataFound;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes.decoded);
    if (utf8.hasError())
        return noDataFound;
    return text;
}

bool isDownloadable(const QString &logText)
{
    return !logText.isEmpty() && !logText.contains(noDataFound);
}

} // namespace LogText
