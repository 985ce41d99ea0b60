#pragma once

#include <QByteArray>
#include <QString>

// The log server's answer for a user's log file: the file's bytes as Base64,
// usually inside double quotes.
namespace LogText {

// What a log that cannot be read shows instead.
inline const QString noDataFound = QStringLiteral("No Data Found");

// Removes every double quote, decodes the rest as Base64 (RFC 4648: the
// alphabet only, no whitespace, padded to whole groups of four) and the bytes
// as UTF-8. An empty answer gives the empty text;
// either decoding failing gives noDataFound. The answer's buffer is reused
// for the Base64 step, so a large log is never held as answer, bytes and
// text all at once.
QString decode(QByteArray answer);

// A real log: not empty and not containing noDataFound. Only such a log can
// be saved.
bool isDownloadable(const QString &logText);

} // namespace LogText
