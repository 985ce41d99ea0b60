#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A file to attach: where it is read from and the name it travels under.
struct MailAttachment
{
    QString path;
    QString name;

    bool operator==(const MailAttachment &) const = default;
};

// One message as the composer hands it over: the sender (a bare address),
// the recipients of its To list, the subject and one text part, plain or
// HTML. The attachments belong to the sending (MailSender), not to each message.
struct MailMessage
{
    QString sender;
    QStringList recipients;
    QString subject;
    QString content;
    bool html = false;
};

// What became of one message.
struct MailResult
{
    // The server took the message, for every recipient not in `refused`.
    bool sent = false;
    // Sent: the server's acceptance ("250 ..."). Failed: why, in the server's
    // words where it gave any.
    QString report;
    // Failed: sending the same message again will fail the same way (the
    // server refused it with a 5xx reply, or it may already have arrived).
    bool permanent = false;

    // A recipient the server refused while it may have taken the others.
    struct Refusal
    {
        QString recipient;
        QString reply;
        bool permanent = false;
    };
    QList<Refusal> refused;
};
