#pragma once

#include "MailMessage.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <stdexcept>

// Builds standard MIME messages: Date, Message-ID and MIME-Version headers;
// the subject and addresses encoded per RFC 2047 where they are not plain
// ASCII (a line break in a subject is encoded, never a new header);
// attachment names per RFC 2231; the text part in the transfer encoding that
// suits its content; attachments in base64 with a type guessed from the name.
//
// The attachments of a sending are read once, when the builder is made, and
// shared by every message it builds: a thousand recipients do not mean a
// thousand copies of a file.
//
// The writing itself is GMime's, in a module loaded with the first builder.
class MimeWriter;

class MimeBuilder
{
public:
    // Throws MailBuildError naming the file that cannot be read, or saying
    // why the module could not be loaded.
    explicit MimeBuilder(const QList<MailAttachment> &attachments);
    ~MimeBuilder();
    MimeBuilder(const MimeBuilder &) = delete;
    MimeBuilder &operator=(const MimeBuilder &) = delete;

    // The whole message, lines ended by CRLF.
    QByteArray build(const MailMessage &message) const;

private:
    std::unique_ptr<MimeWriter> m_writer;
};

class MailBuildError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
