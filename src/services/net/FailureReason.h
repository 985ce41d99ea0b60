#pragma once

#include <QString>

struct HttpResult;
class QUrl;

// Why a request to one of the two servers failed, in the operator's words.
// Pages show `text` after what failed ("loading 15-12-2026 failed: <text>");
// `kind` decides what else they offer (a way to the connection settings when
// the server refused the access token).
struct FailureReason
{
    enum class Kind {
        Unreachable,   // no connection could be made
        Timeout,       // no whole answer within the request timeout
        Dropped,       // the connection closed before the whole answer came
        Refused,       // the server answered with a status that is not success
        AccessRefused, // 401 or 403: the token (or cookie) was not accepted
        Unreadable,    // an answer came but could not be read
        Unconfirmed,   // a success status other than 200: the change was not confirmed
        Settings,      // nothing was sent: the connection settings are missing or unusable
        Refusal,       // nothing was sent: the console refused the input
    };

    Kind kind = Kind::Unreachable;
    QString text;
    // A change whose fate is not known: it went out, and then the answer did
    // not come (a timeout, or the connection dropped after sending).
    bool uncertain = false;

    bool outcomeUnknown() const { return uncertain; }
    bool needsSettings() const { return kind == Kind::AccessRefused || kind == Kind::Settings; }

    // The reason of a request that did not end in success. `server` names the
    // server in the text ("back end", "log server"); `change` words a refusal
    // as a refused change.
    static FailureReason of(const HttpResult &result, const QUrl &url, const QString &server, bool change);
    static FailureReason unreadable();
private:
    static FailureReason describe(const HttpResult &result, const QUrl &url, const QString &server, bool change);

public:
    static FailureReason settings(QString text);
    static FailureReason refusal(QString text);
};
