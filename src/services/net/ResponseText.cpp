/*
 * Turns an answer's body into UTF-8 and recognises JSON media types, going by the Content-Type
 * text. plainGetAsUtf8 takes the charset from charsetOf, then passes the body through, converts it
 * from ISO-8859-1 or runs a decoder that can fail. Nothing is kept between calls.
 */
#include "ResponseText.h"

#include <QList>
#include <QString>
#include <QStringDecoder>

namespace ResponseText {

namespace {

// The value of the "charset" parameter, without quotes, or empty.
QByteArray charsetOf(QByteArrayView contentType)
{
    // Part 0 is the media type, so the search starts at 1. The first charset parameter wins, and
    // an empty value counts as none.
    const QList<QByteArray> parts = contentType.toByteArray().split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

QByteArray latin1AsUtf8(QByteArray body)
{
    // ASCII bytes are the same in both encodings and need no conversion; a byte such as 0xE9
    // becomes the two bytes C3 A9.
    return isAscii(body) ? body : QString::fromLatin1(body).toUtf8();
}

} // namespace

std::optional<QByteArray> plainGetAsUtf8(QByteArray body, QByteArrayView contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        return latin1AsUtf8(std::move(body));
    const auto encoding = QStringConverter::encodingForName(charset.constData());
    // System would make the result depend on the locale of this computer.
    if (!encoding || *encoding == QStringConverter::System)
        return latin1AsUtf8(std::move(body));
    if (*encoding == QStringConverter::Utf8)
        return body;
    if (*encoding == QStringConverter::Latin1)
        return latin1AsUtf8(std::move(body));

    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8();
}

bool isJsonType(QByteArrayView contentType)
{
    const QByteArray mediaType = contentType.toByteArray().split(';').first().trimmed().toLower();
    if (!mediaType.startsWith("application/"))
        return false;
    const QByteArray subtype = mediaType.mid(int(qstrlen("application/")));
    return subtype == "json" || subtype.endsWith("+json");
}

} // namespace ResponseText
