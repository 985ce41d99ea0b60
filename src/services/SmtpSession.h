#pragma once

#include "MailMessage.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

// Where and as whom to submit mail. `host` is a host name or address,
// optionally followed by ":port" ("[v6]:port" for IPv6); the port is 587 otherwise.
struct SmtpAccount
{
    QString host;
    QString user;
    QString password;
    // A step on which nothing moves for this long fails the session.
    int idleTimeoutSeconds = 30;

    static constexpr int kSubmissionPort = 587;
};

// One SMTP connection for one sending, over libcurl. Blocking: use it from one
// worker thread at a time.
//
// The connection is opened by the first message, upgraded with STARTTLS before
// anything else (a server that does not offer it is refused), the server's
// certificate is verified against the given trust (PEM), and the login is made
// over the upgraded connection only. Later messages reuse it. Once the login
// is refused or the connection breaks, the session is over: every later
// message fails with that reason without another connection being tried, so
// nothing goes out twice and a refused password is not tried again and again.
//
// The client's own debug output is never switched on (it would print the AUTH
// exchange); the server's replies are read through a callback that looks at
// incoming lines only.
class SmtpSession
{
public:
    SmtpSession(SmtpAccount account, QByteArray trustedPem);
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    // Submits the message bytes (CRLF lines) from `sender` to `recipients`.
    MailResult send(const QString &sender, const QStringList &recipients, const QByteArray &message);

    // Set from any thread: a running exchange stops at its next step, later
    // ones are not started.
    void cancel() { m_cancelled = true; }

    // "smtp://host:port" for the account's host text.
    static QByteArray urlFor(const QString &host);

    // The message as libcurl reads it while it is being sent.
    struct Upload
    {
        const QByteArray *bytes = nullptr;
        qsizetype offset = 0;
    };

private:
    struct Curl;
    MailResult failSession(QString reason);

    SmtpAccount m_account;
    QByteArray m_trustedPem;
    std::unique_ptr<Curl> m_curl;
    QString m_sessionError; // set once the session is over
    std::atomic<bool> m_cancelled{false};
};
