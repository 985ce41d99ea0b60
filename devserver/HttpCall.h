#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// One request as the routers see it: the path exactly as sent (still
// percent-encoded, so an encoded "/" stays inside its segment) and the raw query.
struct HttpCall
{
    QByteArray method;
    QByteArray rawPath;
    QByteArray rawQuery;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }

    // The path's segments, each percent-decoded on its own (UTF-8).
    QStringList segments() const
    {
        QStringList result;
        const QList<QByteArray> parts = rawPath.split('/');
        for (qsizetype i = 1; i < parts.size(); ++i)
            result << QString::fromUtf8(QByteArray::fromPercentEncoding(parts[i]));
        return result;
    }
};

struct HttpReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";

    static HttpReply json(const nlohmann::ordered_json &value, int status = 200)
    {
        return {status, QByteArray::fromStdString(value.dump()), "application/json; charset=utf-8"};
    }
    static HttpReply data(nlohmann::ordered_json payload)
    {
        nlohmann::ordered_json envelope;
        envelope["data"] = std::move(payload);
        return json(envelope);
    }
    static HttpReply error(int status, const QString &message)
    {
        return json({{"message", message.toStdString()}}, status);
    }
    static HttpReply done(const QString &message = QStringLiteral("success"))
    {
        return json({{"status", true}, {"message", message.toStdString()}});
    }
};
