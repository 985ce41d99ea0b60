#include "HttpExchange.h"

#include "DeleteLater.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoroNetworkReply>

#include <memory>

namespace {

// One manager for the whole program, owned by the application object.
QNetworkAccessManager &network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

} // namespace

QString HttpResult::describe() const
{
    if (error != QNetworkReply::NoError)
        return errorText;
    return QStringLiteral("Unexpected HTTP status %1 %2").arg(status).arg(QString::fromLatin1(reasonPhrase));
}

QCoro::Task<HttpResult> httpExchange(QByteArray method, QUrl url, HeaderList headers,
                                     std::optional<QByteArray> body)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        body ? network().sendCustomRequest(request, method, *body) : network().sendCustomRequest(request, method));
    co_await qCoro(reply.get()).waitForFinished();

    HttpResult result;
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    result.contentType = reply->rawHeader("Content-Type");
    result.body = reply->readAll();
    result.errorText = reply->errorString();
    co_return result;
}
