/*
 * Judges a URL by its text alone: refusal checks the form first, then lets plain http through only
 * when isLoopbackHost accepts the host.
 */
#include "ServerAddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace ServerAddress {

namespace {

// QUrl writes every IPv4 spelling ("127.1", "2130706433") as four decimal numbers.
bool isDottedLoopback(const QString &host)
{
    // The anchors keep out a host name that merely begins with 127, and each later number must be
    // 0 to 255 without leading zeros.
    static const QRegularExpression dotted(QStringLiteral("^127(\\.(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])){3}$"));
    return dotted.match(host).hasMatch();
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (isDottedLoopback(host))
        return true;
    // The constructor parses address literals and looks nothing up; for a name the protocol is not
    // IPv6, so the answer is false.
    const QHostAddress address(host);
    return address.protocol() == QAbstractSocket::IPv6Protocol && address == QHostAddress(QHostAddress::LocalHostIPv6);
}

std::optional<QString> refusal(const QString &label, const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    // A path is not checked, so a base with a path prefix passes.
    if (!parsed.isValid() || (scheme != u"https" && scheme != u"http") || parsed.host().isEmpty()
        || !parsed.userInfo().isEmpty() || !parsed.query().isEmpty() || !parsed.fragment().isEmpty())
        return QStringLiteral("%1 is not a web address (https://host[:port]).").arg(label);
    if (scheme == u"http" && !isLoopbackHost(parsed.host()))
        return QStringLiteral("%1 must use https: the access token is part of every request, and plain http is "
                              "accepted only for this computer (localhost, 127.x.x.x, ::1).")
            .arg(label);
    return std::nullopt;
}

} // namespace ServerAddress
