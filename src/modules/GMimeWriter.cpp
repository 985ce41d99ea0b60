/*
 * Turns mails into MIME bytes with GMime. kavroMakeMimeWriter() initialises the library, reads the
 * attachment files into finished MIME parts and hands these to a GMimeWriter, which holds them
 * until it is destroyed. build() can then run for one message after another: it makes new headers
 * and a new text part each time and adds the same attachment parts. GMime's objects are reference
 * counted, so what matters throughout is who drops which reference: Ref does so for objects of one
 * scope, the writer for its attachments.
 */
#include "services/modules/MimeModule.h"

#include <algorithm>

#include <QFile>
#include <QMimeDatabase>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>
#include <mutex>
#include <vector>

namespace {

// SMTP's limit for one line, its line break not counted.
constexpr qsizetype kSmtpLineLimit = 998;

// Counts bytes, without the "\n" but with a "\r" before it. For "ab\ncde" the passes measure 2 and
// 3, and the result is 3.
qsizetype longestLine(const QByteArray &text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    // With `<=` an empty text, or the end of a text after its last line break, still gets a pass:
    // it measures 0, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}


// GMime must be initialised before its other functions are used; call_once keeps that true when
// several threads ask for a writer at once.
void initGMimeOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Holds one reference to a GObject and drops it at the end of the scope.
template <class T>
struct Ref
{
    T *object;
    explicit Ref(T *created) : object(created) {}
    ~Ref() { if (object) g_object_unref(object); }
    // A copy would drop the same reference a second time.
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    T *get() const { return object; }
};

// Null, with `error` set, when the file cannot be read.
GMimePart *attachmentPart(const MailAttachment &attachment, QString *error)
{
    QFile file(attachment.path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the attachment %1: %2").arg(attachment.name, file.errorString());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // The file name alone decides the type; the content is not looked at. "a.png" gives
    // "image/png", which is split at the slash into "image" and "png".
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(attachment.path, QMimeDatabase::MatchExtension)
                                .name()
                                .toLatin1();
    const qsizetype slash = mime.indexOf('/');
    const QByteArray type = slash > 0 ? mime.left(slash) : QByteArray("application");
    const QByteArray subtype = slash > 0 ? mime.mid(slash + 1) : QByteArray("octet-stream");

    GMimePart *part = g_mime_part_new_with_type(type.constData(), subtype.constData());
    // The memory stream copies the bytes, the wrapper references the stream and the part
    // references the wrapper, so all three locals may go at the return while the part keeps its
    // content.
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    Ref<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    g_mime_part_set_filename(part, attachment.name.toUtf8().constData());
    // The part's one reference passes to the caller, who has to drop it or hand it on.
    return part;
}

// The part after the last "@", for the Message-ID. An address without "@", or with nothing after
// it, gives "localhost", so the id has a domain in any case.
QByteArray domainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    const QString domain = at >= 0 ? address.mid(at + 1) : QString();
    return domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8();
}

class GMimeWriter final : public MimeWriter
{
public:
    GMimeWriter()
    {
        m_format = g_mime_format_options_new();
        // Mail lines end in CRLF, while GMime would otherwise write plain "\n".
        g_mime_format_options_set_newline_format(m_format, GMIME_NEWLINE_FORMAT_DOS);
    }

    ~GMimeWriter() override
    {
        for (GMimePart *part : m_attachments)
            g_object_unref(part);
        g_mime_format_options_free(m_format);
    }

    GMimeWriter(const GMimeWriter &) = delete;
    GMimeWriter &operator=(const GMimeWriter &) = delete;

    // Takes over the caller's reference, which the destructor drops; the caller must not drop it
    // too.
    void attach(GMimePart *part) { m_attachments.push_back(part); }

    QByteArray build(const MailMessage &message) const override;

private:
    std::vector<GMimePart *> m_attachments;
    GMimeFormatOptions *m_format = nullptr;
};

QByteArray GMimeWriter::build(const MailMessage &message) const
{
    Ref<GMimeMessage> mime(g_mime_message_new(TRUE));
    g_mime_message_add_mailbox(mime.get(), GMIME_ADDRESS_TYPE_FROM, nullptr, message.sender.toUtf8().constData());
    for (const QString &recipient : message.recipients)
        g_mime_message_add_mailbox(mime.get(), GMIME_ADDRESS_TYPE_TO, nullptr, recipient.toUtf8().constData());
    g_mime_message_set_subject(mime.get(), message.subject.toUtf8().constData(), "utf-8");
    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(mime.get(), now);
    g_date_time_unref(now);
    // The id is allocated by GLib's allocator and copied into the message, so it is released with
    // g_free() right after.
    char *id = g_mime_utils_generate_message_id(domainOf(message.sender).constData());
    g_mime_message_set_message_id(mime.get(), id);
    g_free(id);

    Ref<GMimeTextPart> text(g_mime_text_part_new_with_subtype(message.html ? "html" : "plain"));
    const QByteArray content = message.content.toUtf8();
    // The text has to be in place before an encoding is chosen, because g_mime_object_encode()
    // examines the content to pick one.
    g_mime_text_part_set_text(text.get(), content.constData());
    // Quoted-printable or base64 where the content needs it: long lines,
    // non-ASCII text and a lone "." survive any relay. GMime leaves ASCII
    // text with a line over SMTP's 998 octets as 7bit, which servers refuse.
    if (longestLine(content) > kSmtpLineLimit)
        g_mime_part_set_content_encoding(GMIME_PART(text.get()), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    else
        g_mime_object_encode(GMIME_OBJECT(text.get()), GMIME_ENCODING_CONSTRAINT_7BIT);

    if (m_attachments.empty()) {
        g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(text.get()));
    } else {
        Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(text.get()));
        // Adding a part takes another reference, which goes with the message; the writer's own
        // stays, so the next build() finds the parts intact.
        for (GMimePart *part : m_attachments)
            g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part));
        g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(mixed.get()));
    }

    Ref<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(mime.get()), m_format, out.get());
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    // The byte array belongs to the stream, so its content is copied out before `out` is released.
    return QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
}

} // namespace

// The caller owns the returned writer. `error` is written only on failure, but must then point to
// a string.
extern "C" Q_DECL_EXPORT MimeWriter *kavroMakeMimeWriter(const QList<MailAttachment> &attachments, QString *error)
{
    initGMimeOnce();
    auto writer = std::make_unique<GMimeWriter>();
    for (const MailAttachment &attachment : attachments) {
        GMimePart *part = attachmentPart(attachment, error);
        // Leaving here destroys the writer, which drops the parts attached so far: one unreadable
        // file means no writer at all.
        if (!part)
            return nullptr;
        writer->attach(part);
    }
    return writer.release();
}
