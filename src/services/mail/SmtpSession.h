#pragma once

#include "MailMessage.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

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

// A host text split into name and port.
struct SmtpEndpoint
{
    QString host;
    quint16 port = SmtpAccount::kSubmissionPort;

    // "mail.example.com", "mail.example.com:2525", "127.0.0.1:25", "[::1]:587";
    // nothing for a text that is no host[:port] (blanks, a scheme, a path, a bad port).
    static std::optional<SmtpEndpoint> parse(const QString &text);
    QString text() const;
};

// One SMTP connection for one sending, spoken directly over a TLS socket.
// Blocking: use it from one worker thread at a time.
//
// The connection is opened by the first message, upgraded with STARTTLS
// before anything else (a server that does not offer it gets neither a login
// nor a message), the server's certificate and name are verified against the
// given trust, and the login is made over the upgraded connection only.
// Later messages reuse it.
//
// Each recipient is asked for on its own: the server may refuse one while
// taking the others, and the message then goes to those it took. A message
// the server refuses is followed by RSET, so the next one starts clean on the
// same connection. Once the login is refused or the connection breaks, the
// session is over: every later message fails with that reason without another
// connection being tried, so nothing goes out twice and a refused password is
// not tried again and again.
//
// Nothing of the exchange is written anywhere; the login is never echoed.
class SmtpSession
{
public:
    SmtpSession(SmtpAccount account, QList<QSslCertificate> trust);
    // Says goodbye (QUIT) when a connection is open.
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    // Submits the message bytes (CRLF lines) from `sender` to `recipients`.
    MailResult send(const QString &sender, const QStringList &recipients, const QByteArray &message);

    // Set from any thread: a running exchange stops at its next step, later
    // ones are not started.
    void cancel() { m_cancelled = true; }

    // How many connections this session opened (one, for a sending that went well).
    int connectionsOpened() const { return m_connections; }

private:
    class Connection;
    struct Reply;

    // Opens, secures and logs in when no connection is open; the failure otherwise.
    std::optional<MailResult> ensureOpen();
    MailResult transaction(const QString &sender, const QStringList &recipients, const QByteArray &message);
    std::optional<MailResult> logIn(const QStringList &mechanisms);
    // A refused step of one message: the session goes on after RSET.
    MailResult refusedMessage(const Reply &reply);
    MailResult resetAfterRefusal(MailResult result);
    // The connection cannot go on: this and every later message fail with
    // `reason` (worth trying again on a new sending).
    MailResult endSession(QString reason);

    SmtpAccount m_account;
    QList<QSslCertificate> m_trust;
    std::unique_ptr<Connection> m_connection;
    std::optional<MailResult> m_sessionOver;
    int m_connections = 0;
    std::atomic<bool> m_cancelled{false};
};
