/*
 * Answers a log-file request by turning the Windows path in its query into a file under one root
 * folder. handle() checks the method and route, takes the path from the query, has mapPath()
 * translate it by text alone, and then checks the result against the real file system before
 * reading. The two checks complement each other: the first rejects bad path parts, the second
 * follows symbolic links.
 */
#include "LogFileRouter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

// The value of one query parameter, percent-decoded; nullopt when absent.
std::optional<QString> queryValue(const QByteArray &rawQuery, const QByteArray &name)
{
    // The first match wins when a name is repeated. Including '=' in the prefix keeps a longer
    // name such as "imgPath2" from matching "imgPath". A '+' stays a plus, as only percent escapes
    // are decoded.
    for (const QByteArray &pair : rawQuery.split('&')) {
        if (pair.startsWith(name + '='))
            return QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(name.size() + 1)));
    }
    return std::nullopt;
}

} // namespace

LogFileRouter::LogFileRouter(QString root) : m_root(QDir(root).absolutePath()) {}

QString LogFileRouter::mapPath(const QString &windowsPath) const
{
    // A drive letter, colon and separator are required, so relative and "\\server" paths give the
    // empty text.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    const auto match = drive.match(windowsPath);
    if (!match.hasMatch())
        return {};
    const QStringList parts = windowsPath.mid(match.capturedLength()).split(QRegularExpression(QStringLiteral("[\\\\/]")));
    for (const QString &part : parts) {
        // Empty parts cover "C:\" alone and doubled or trailing separators; a colon would be a
        // second drive. "C:\Logs\a.txt" passes as "Logs" and "a.txt" and becomes
        // <root>/Logs/a.txt.
        if (part.isEmpty() || part == u"." || part == u".." || part.contains(u':') || part.contains(QChar(0)))
            return {};
    }
    return m_root + u'/' + parts.join(u'/');
}

HttpReply LogFileRouter::handle(const HttpCall &call) const
{
    if (call.method != "GET" || call.rawPath != "/api/Image/GetImage")
        return HttpReply::error(404, QStringLiteral("not found"));
    const auto windowsPath = queryValue(call.rawQuery, "imgPath");
    if (!windowsPath)
        return HttpReply::error(400, QStringLiteral("imgPath is required"));
    const QString file = mapPath(*windowsPath);
    if (file.isEmpty())
        return HttpReply::error(400, QStringLiteral("the path is outside the log folder"));
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return HttpReply::error(404, QStringLiteral("No Data Found"));
    // A link inside the folder must not lead out of it either.
    const QString root = QFileInfo(m_root).canonicalFilePath();
    // The added '/' keeps a sibling such as /srv/logs2 from passing for the root /srv/logs.
    if (root.isEmpty() || !info.canonicalFilePath().startsWith(root + u'/'))
        return HttpReply::error(400, QStringLiteral("the path is outside the log folder"));
    QFile source(info.canonicalFilePath());
    if (!source.open(QIODevice::ReadOnly))
        return HttpReply::error(404, QStringLiteral("No Data Found"));
    // Base64 has no character that JSON must escape, so adding the quotes is enough.
    return {200, '"' + source.readAll().toBase64() + '"', "application/json; charset=utf-8"};
}
