#pragma once

#include "models/UserDetailsModel.h"
#include "services/mail/MailMessage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

class MailRecipients;
class MailSettings;
class UiPrompts;

// What a mail says: the content kind, the composer's fields and the
// attachments, and the messages made of them (the sender from the mail
// settings, the addresses from the recipients). changed() follows a change of
// the content kind or the attachments; the typed fields are written as the
// operator types and do not notify.
class MailComposer : public QObject
{
    Q_OBJECT

public:
    enum class ContentType { Normal, HTML };
    Q_ENUM(ContentType)

    MailComposer(UiPrompts *prompts, const MailSettings &settings, const MailRecipients &recipients,
                 QObject *parent = nullptr);

    ContentType contentType() const { return m_contentType; }
    const QList<MailAttachment> &attachmentFiles() const { return m_attachmentFiles; }
    // The composer's four fields. The page writes what the operator types
    // with the set… functions (they do not notify).
    const QString &to() const { return m_to; }
    const QString &subject() const { return m_subject; }
    const QString &content() const { return m_content; }
    const QString &attachment() const { return m_attachment; }
    void setTo(QString text) { m_to = std::move(text); }
    void setSubject(QString text) { m_subject = std::move(text); }
    void setContent(QString text) { m_content = std::move(text); }

    void updateContentType(ContentType type);
    // Opens the file picker; its choice (nothing when cancelled) becomes the attachments.
    QCoro::Task<void> selectFiles();
    void updateAttachmentFiles(QList<MailAttachment> files);
    // A click on the Attachment field: the picker at once when it is empty,
    // else after "Do You Want to Change Attachment ?" is answered Yes.
    QCoro::Task<void> checkAttachmentIsEmptyOrNot();

    // What every message of a sending is made from, taken when it starts.
    struct Template
    {
        QString sender;
        QString subject;
        QString content;
        bool html = false;

        MailMessage forUser(const UserDetailsModel &user) const;
        MailMessage forAddresses(const QStringList &addresses) const;
    };
    Template currentTemplate() const;

    // The personalised message for one user, and the one for typed addresses.
    MailMessage getMessage(const QString &content, const UserDetailsModel &user, const QString &sender) const;
    MailMessage getMessageForMulitpleEmail(const QString &content, const QStringList &addresses,
                                           const QString &sender) const;

    // The message as it would go out, and the placeholders of the content
    // that no key of the user's record fills.
    struct Preview
    {
        MailMessage message;
        QStringList unknownPlaceholders;
    };
    // The personalised message for `user`.
    Preview preview(const UserDetailsModel &user) const;
    // The one message to the typed addresses (placeholders are not filled there).
    Preview previewTyped() const;

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    const MailSettings &m_settings;
    const MailRecipients &m_recipients;
    ContentType m_contentType = ContentType::Normal;
    QList<MailAttachment> m_attachmentFiles;
    QString m_to;
    QString m_subject;
    QString m_content;
    QString m_attachment;
};
