/*
 * Masks the configured cookie and token, then writes the text to standard output as UTF-8. Both
 * secrets are read from ApiConfig on each call, so new settings apply to the next line.
 */
#include "ConsoleLog.h"

#include "ApiConfig.h"

#include <QUrl>

#include <cstdio>

namespace {

void redact(QString &text, const QString &secret)
{
    // An empty pattern matches at every position and would scatter "***" through the text.
    if (secret.isEmpty())
        return;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    const QString decoded = QUrl::fromPercentEncoding(secret.toUtf8());
    // Longest forms first, so a shorter form never leaves part of a longer one behind.
    for (const QString &form : {encoded, secret, decoded})
        text.replace(form, QStringLiteral("***"), Qt::CaseInsensitive);
}

} // namespace

QString redactSecrets(QString text)
{
    const ApiConfig &config = ApiConfig::current();
    redact(text, config.sessionCookie);
    redact(text, config.apiToken);
    return text;
}

void consolePrint(const QString &line)
{
    const QByteArray bytes = redactSecrets(line).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}
