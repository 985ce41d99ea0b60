#pragma once

#include <QObject>
#include <QString>

class UiPrompts;

// State of the mail composer and the mail settings screen: recipients,
// content kind, the composer's fields and attachments. Every change ends
// with changed().
class MyMailProvider : public QObject
{
    Q_OBJECT

public:
    enum class ContentType { Normal, HTML };
    Q_ENUM(ContentType)

    explicit MyMailProvider(UiPrompts *prompts, QObject *parent = nullptr);

    ContentType contentType() const { return m_contentType; }
    const QString &customEmails() const { return m_customEmails; }
    // The composer's four fields.
    const QString &to() const { return m_to; }
    const QString &subject() const { return m_subject; }
    const QString &content() const { return m_content; }
    const QString &attachment() const { return m_attachment; }

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    ContentType m_contentType = ContentType::Normal;
    QString m_customEmails;
    QString m_to;
    QString m_subject;
    QString m_content;
    QString m_attachment;
};
