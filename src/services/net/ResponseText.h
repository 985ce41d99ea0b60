#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Bodies of back-end answers as the JSON reader needs them (UTF-8).
namespace ResponseText {

// The plain GET's rule: the body is text in the charset its Content-Type names,
// ISO-8859-1 when it names none or one that is not supported. Returns the text
// as UTF-8, or nullopt when the bytes are not valid in the named charset.
// A UTF-8 body is returned as is (the JSON reader validates it).
std::optional<QByteArray> plainGetAsUtf8(QByteArray body, QByteArrayView contentType);

// Whether a Content-Type names a JSON media type (application/json or application/…+json).
bool isJsonType(QByteArrayView contentType);

} // namespace ResponseText
