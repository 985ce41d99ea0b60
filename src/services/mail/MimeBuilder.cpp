/*
 * Hands the building of messages to a writer created by the loaded module; a missing entry point
 * and a failed writer both end in MailBuildError.
 */
#include "MimeBuilder.h"

#include "services/modules/LoadedModule.h"
#include "services/modules/MimeModule.h"

MimeBuilder::MimeBuilder(const QList<MailAttachment> &attachments)
{
    QString error;
    const auto make = reinterpret_cast<MakeMimeWriter>(
        LoadedModule::entryPoint(QStringLiteral("kavro_mime"), kMakeMimeWriterSymbol, &error));
    if (make)
        m_writer.reset(make(attachments, &error));
    if (!m_writer)
        throw MailBuildError(error.toStdString());
}

// Defined here, where MimeWriter is a complete type for the unique_ptr to delete.
MimeBuilder::~MimeBuilder() = default;

QByteArray MimeBuilder::build(const MailMessage &message) const
{
    return m_writer->build(message);
}
