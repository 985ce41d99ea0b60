/*
 * Turns a failed exchange into a kind and a sentence for the operator. The checks run from the
 * transport to the answer: timeout, then network error, then HTTP status, and the first that fits
 * decides. The remaining makers serve failures described without a result, and leave the uncertain
 * flag false.
 */
#include "FailureReason.h"

#include "ApiConfig.h"
#include "HttpExchange.h"

#include <QUrl>

namespace {

// "127.0.0.1:8443": where the console tried to go, never the path (it holds the token).
QString hostAndPort(const QUrl &url)
{
    // A port in the address is kept; without one, https shows 443 and any other scheme 80.
    const int port = url.port(url.scheme() == u"https" ? 443 : 80);
    return QStringLiteral("%1:%2").arg(url.host()).arg(port);
}

QString statusText(const HttpResult &result)
{
    const QString phrase = QString::fromLatin1(result.reasonPhrase).trimmed();
    // 502 with the phrase "Bad Gateway" gives "HTTP 502 Bad Gateway". The phrase goes in last, so
    // a "%1" inside it is not taken for a placeholder.
    return phrase.isEmpty() ? QStringLiteral("HTTP %1").arg(result.status)
                            : QStringLiteral("HTTP %1 %2").arg(result.status).arg(phrase);
}

} // namespace

FailureReason FailureReason::of(const HttpResult &result, const QUrl &url, const QString &server, bool change)
{
    FailureReason reason = describe(result, url, server, change);
    // A read is never uncertain, even when its result says the outcome is unknown, as a GET with a
    // body can.
    reason.uncertain = change && result.outcomeUnknown;
    return reason;
}

FailureReason FailureReason::describe(const HttpResult &result, const QUrl &url, const QString &server, bool change)
{
    // Must come before the switch: a timeout also carries OperationCanceledError, which would end
    // up as Unreachable.
    if (result.timedOut) {
        return {Kind::Timeout, QStringLiteral("No answer from the %1 within %2 s")
                                   .arg(server)
                                   .arg(ApiConfig::current().requestTimeoutSeconds)};
    }
    switch (result.error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::RemoteHostClosedError:
        return {Kind::Dropped, QStringLiteral("The %1 closed the connection before answering").arg(server)};
    case QNetworkReply::SslHandshakeFailedError:
        return {Kind::Unreachable,
                QStringLiteral("The %1 at %2 could not be trusted (its certificate was refused)")
                    .arg(server, hostAndPort(url))};
    default:
        return {Kind::Unreachable, QStringLiteral("Could not reach the %1 at %2").arg(server, hostAndPort(url))};
    }
    // Tested before the change case, so a change answered with 403 still leads to the connection
    // settings.
    if (result.status == 401 || result.status == 403) {
        return {Kind::AccessRefused, QStringLiteral("The %1 refused the access token (%2): check Connection settings")
                                         .arg(server, QStringLiteral("HTTP %1").arg(result.status))};
    }
    if (result.status >= 200 && result.status <= 299)
        return {Kind::Unconfirmed, QStringLiteral("The %1 did not confirm the change (%2)").arg(server, statusText(result))};
    if (change)
        return {Kind::Refused, QStringLiteral("The %1 refused the change (%2)").arg(server, statusText(result))};
    // A read answered with a redirect such as 302 ends here too, since transfers do not follow it.
    return {Kind::Refused, QStringLiteral("The %1 answered %2").arg(server, statusText(result))};
}

FailureReason FailureReason::unreadable()
{
    return {Kind::Unreadable, QStringLiteral("The answer was not readable")};
}

FailureReason FailureReason::settings(QString text)
{
    return {Kind::Settings, std::move(text)};
}

FailureReason FailureReason::refusal(QString text)
{
    return {Kind::Refusal, std::move(text)};
}
