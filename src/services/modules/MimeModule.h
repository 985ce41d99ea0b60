#pragma once

#include "services/mail/MailMessage.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the MIME module (kavro_mime, built on GMime) offers the console: a
// writer made once per sending, with its attachments read, that builds each
// message. Errors come back as texts; no exception crosses the module's edge.
class MimeWriter
{
public:
    virtual ~MimeWriter() = default;
    // The whole message, lines ended by CRLF.
    virtual QByteArray build(const MailMessage &message) const = 0;
};

// The module's entry point: a new writer, or null with `error` naming the
// attachment that cannot be read.
using MakeMimeWriter = MimeWriter *(*)(const QList<MailAttachment> &attachments, QString *error);
inline constexpr char kMakeMimeWriterSymbol[] = "kavroMakeMimeWriter";
