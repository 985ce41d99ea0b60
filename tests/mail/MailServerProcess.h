#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The demo mail server (devserver/mailserver.py, aiosmtpd: STARTTLS and AUTH
// required) on a free loopback port, with a certificate of a CA made for the
// run; that CA is added to the process's trust, as the console adds its own.
// What it stores is read back by Python's email package (read_mail.py).
class MailServerProcess
{
public:
    struct Options
    {
        QStringList refuseRecipients; // RCPT answered 550
        QStringList deferRecipients;  // RCPT answered 451
        QStringList dropAtRecipients;
        bool trusted = true; // false: its CA is not added to the process's trust
        bool discard = false; // accepts messages without storing them
        bool noStartTls = false; // offers no STARTTLS and takes AUTH in the clear
        bool certifiedForOtherHost = false; // its certificate names other.test only
        bool dropAfterData = false; // stores each message, then closes before its reply
    };

    MailServerProcess();
    explicit MailServerProcess(Options options);
    ~MailServerProcess();

    // "127.0.0.1:port"
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // The PEM of the CA that issued the server's certificate.
    QString caFile() const { return m_folder.filePath(QStringLiteral("ca.pem")); }
    QString maildir() const { return m_folder.filePath(QStringLiteral("mail")); }

    // The stored messages, oldest first, as read_mail.py parses them.
    QJsonArray messages() const;
    // What clients did, in order: "connect" per connection and the verb of
    // each command ("EHLO", "AUTH", "RCPT", "RSET", ...).
    QStringList journal() const;
    void clearMail() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    QString m_user;
    QString m_password;
};
