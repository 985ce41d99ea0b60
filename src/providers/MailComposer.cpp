/*
 * Turns the composer's fields into finished messages. currentTemplate() takes the sender, subject,
 * content and content type as they stand; the template's forUser() then fills the placeholders for
 * one user, while forAddresses() leaves them as typed. The previews go through the same two
 * functions. Prompts are awaited, so the attachment functions check that the composer still exists
 * before they go on.
 */
#include "MailComposer.h"

#include "MailRecipients.h"
#include "MailSettings.h"
#include "services/mail/MailPlaceholders.h"
#include "services/changes/UiPrompts.h"

#include <QFileInfo>
#include <QPointer>

MailMessage MailComposer::Template::forUser(const UserDetailsModel &user) const
{
    // Values filled into an HTML body are escaped, so a "<" in a user's name stays text instead of
    // becoming markup.
    const auto escape = html ? MailPlaceholders::Escape::Html : MailPlaceholders::Escape::None;
    // A user without an e-mail address yields one empty recipient, not an empty list.
    return {sender, QStringList{user.Email.value_or(QString())}, subject,
            MailPlaceholders::fill(content, user.toJson(), escape), html};
}

MailMessage MailComposer::Template::forAddresses(const QStringList &addresses) const
{
    return {sender, addresses, subject, content, html};
}

MailComposer::MailComposer(UiPrompts *prompts, const MailSettings &settings, const MailRecipients &recipients,
                           QObject *parent)
    : QObject(parent), m_prompts(prompts), m_settings(settings), m_recipients(recipients)
{
}

void MailComposer::updateContentType(ContentType type)
{
    m_contentType = type;
    Q_EMIT changed();
}

QCoro::Task<void> MailComposer::selectFiles()
{
    // Turns null if the composer is destroyed while the picker is open.
    QPointer<MailComposer> self(this);
    const QStringList paths = co_await m_prompts->pickFiles();
    if (!self)
        co_return;
    QList<MailAttachment> files;
    for (const QString &path : paths)
        files.append({path, QFileInfo(path).fileName()});
    // An empty choice passes an empty list on, which clears the attachments.
    updateAttachmentFiles(std::move(files));
}

void MailComposer::updateAttachmentFiles(QList<MailAttachment> files)
{
    m_attachmentFiles = std::move(files);
    QStringList names;
    for (const MailAttachment &file : m_attachmentFiles)
        names.append(file.name);
    // Rebuilt from the list each time, so the field and the list stay in step: two files give
    // "a.pdf,b.txt".
    m_attachment = names.join(u',');
    Q_EMIT changed();
}

QCoro::Task<void> MailComposer::checkAttachmentIsEmptyOrNot()
{
    if (!m_attachment.isEmpty()) {
        QPointer<MailComposer> self(this);
        Question question{QString(), QStringLiteral("Do You Want to Change Attachment ?")};
        const bool change = co_await m_prompts->confirm(std::move(question));
        if (!self || !change)
            co_return;
    }
    co_await selectFiles();
}

MailComposer::Template MailComposer::currentTemplate() const
{
    return {m_settings.getAdminEmail(), m_subject, m_content, m_contentType == ContentType::HTML};
}

MailMessage MailComposer::getMessage(const QString &content, const UserDetailsModel &user,
                                     const QString &sender) const
{
    Template mail = currentTemplate();
    // The caller's sender and content replace the template's; the subject and content type still
    // come from the fields.
    mail.sender = sender;
    mail.content = content;
    return mail.forUser(user);
}

MailMessage MailComposer::getMessageForMulitpleEmail(const QString &content, const QStringList &addresses,
                                                     const QString &sender) const
{
    return Template{sender, m_subject, content, m_contentType == ContentType::HTML}.forAddresses(addresses);
}

MailComposer::Preview MailComposer::preview(const UserDetailsModel &user) const
{
    // The unknown placeholders are looked up in the content as typed, with the same record that
    // fills the message.
    return {currentTemplate().forUser(user), MailPlaceholders::unknown(m_content, user.toJson())};
}

MailComposer::Preview MailComposer::previewTyped() const
{
    return {currentTemplate().forAddresses(m_recipients.customRecipients()), {}};
}
