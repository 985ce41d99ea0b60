#pragma once

#include "LoadState.h"
#include "SendLog.h"
#include "models/UserDetailsModel.h"
#include "services/MailMessage.h"
#include "services/MailPreferences.h"
#include "services/SmtpSession.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class UiPrompts;

// State of the mail composer and the mail settings screen: the users and the
// ticked ones, content kind, the composer's fields and attachments, the log
// of the current sending, and the mail settings. Every change ends with
// changed().
//
// A sending runs on a worker (MailSender): the window stays responsive. Its
// per-recipient notices are queued notices; the send log holds every result.
class MyMailProvider : public QObject
{
    Q_OBJECT

public:
    enum class ContentType { Normal, HTML };
    Q_ENUM(ContentType)

    // The operator's own mail settings.
    explicit MyMailProvider(UiPrompts *prompts, QObject *parent = nullptr);
    MyMailProvider(UiPrompts *prompts, MailPreferences preferences, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    ~MyMailProvider() override;

    const QList<UserDetailsPtr> &users() const { return m_users.value(); }
    const QList<UserDetailsPtr> &selectedUsers() const { return m_selectedUsers; }
    ContentType contentType() const { return m_contentType; }
    const QString &customEmails() const { return m_customEmails; }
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

    // ---- user list ----
    // Loads the user list (plain GET of the user list). The answer replaces
    // the list and keeps the ticks of users still in it; a failure is logged,
    // keeps the list and the ticks as they were and is recorded in
    // userFetches().
    QCoro::Task<void> getAllUser();
    const LoadState &userFetches() const { return m_users; }
    void updateUserList(std::optional<QList<UserDetailsPtr>> list);
    void updateSelectedUsers();
    bool checkIfAllUsersArePresent() const;
    bool checkUserInSelectedList(qint64 userId) const;
    void addSelectedUser(qint64 userId);
    void removeSelectedUser(qint64 userId);
    void selectAllUsers();
    void unSelectedAllUsers();

    // ---- composer ----
    void updateContentType(ContentType type);
    void updateCustomEmails(QString text);
    // Opens the file picker; its choice (nothing when cancelled) becomes the attachments.
    QCoro::Task<void> selectFiles();
    void updateAttachmentFiles(QList<MailAttachment> files);
    // A click on the Attachment field: the picker at once when it is empty,
    // else after "Do You Want to Change Attachment ?" is answered Yes.
    QCoro::Task<void> checkAttachmentIsEmptyOrNot();

    // The personalised message for one user, and the one for typed addresses.
    MailMessage getMessage(const QString &content, const UserDetailsModel &user, const QString &sender) const;
    MailMessage getMessageForMulitpleEmail(const QString &content, const QStringList &addresses,
                                           const QString &sender) const;
    // The recipients of customEmails: split at ",", empty pieces dropped.
    QStringList customRecipients() const;

    // ---- what "Send Mail" does ----
    // Ticked users get one personalised message each (typed addresses are
    // then not used); otherwise the typed addresses get one message together.
    struct SendingPlan
    {
        enum class Kind { None, Personalised, Typed };
        Kind kind = Kind::None;
        qsizetype count = 0;  // messages to send (ticked users with an address), or typed addresses
        QString description;  // "Personalised: 3 ticked users, 1 without an e-mail address (skipped)"
        QString question;     // "Send 3 personalised messages?"
    };
    SendingPlan sendingPlan() const;

    // ---- preview ----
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

    // ---- sending ----
    // "Send Mail": the sending of sendingPlan(), after the operator confirmed
    // its count; without a recipient nothing is sent and a notice says why.
    QCoro::Task<void> sendChosen();
    // One personalised message per ticked user, in ticking order, over one
    // connection. The subject, content and attachments are taken when the
    // sending starts: every message, and a retry, is the one confirmed.
    // A user without an address is skipped, with a row that says so.
    QCoro::Task<void> sendMail();
    // One message to the addresses of customEmails; a refused address does
    // not stop the others. Without an address nothing is sent.
    QCoro::Task<void> sendMailUsingCustomEmails();
    // Sends again, over a new connection, to the recipients of the current
    // sending whose failure may pass (a lost connection, a timeout, a 4xx
    // reply, a refused login); a recipient that was sent to, or that the
    // server refused for good, is not sent to again.
    QCoro::Task<void> retryFailed();
    SendLog &sendLog() { return m_sendLog; }
    bool sending() const { return m_sending; }

    // ---- settings ----
    std::optional<QString> getStringFromSharedPref(SharedPrefKeys key) const;
    QString getHost() const;
    QString getAdminEmail() const;
    QCoro::Task<QString> getAdminPassword() const;
    // True when stored; then listeners are told.
    QCoro::Task<bool> storeSharePreference(SharedPrefKeys key, QString text);
    // Removes every stored setting and the password; true when done.
    QCoro::Task<bool> clearSharedPrefs();

    static QString resetNotice();

Q_SIGNALS:
    void changed();
    void sendingChanged(bool sending);

private:
    struct Template;
    struct Sending;

    Template currentTemplate() const;
    QCoro::Task<void> start(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries);
    QCoro::Task<void> run(std::shared_ptr<Sending> sending, QList<qsizetype> rows);
    QCoro::Task<void> sendRows(std::shared_ptr<Sending> sending, QList<SendLog::Entry> entries,
                               QList<qsizetype> rows, SmtpAccount account);
    void report(const Sending &sending, const QList<SendLog::Entry> &entries, const QList<qsizetype> &rows,
                const MailResult &result);
    void setRow(const Sending &sending, qsizetype row, SendLog::State state, QString reason = {},
                bool permanent = false);
    UserDetailsPtr findUser(qint64 userId) const;
    void setSending(bool sending);

    UiPrompts *m_prompts;
    MailPreferences m_preferences;
    Loadable<QList<UserDetailsPtr>> m_users;
    QList<UserDetailsPtr> m_selectedUsers;
    ContentType m_contentType = ContentType::Normal;
    QString m_customEmails;
    QList<MailAttachment> m_attachmentFiles;
    QString m_to;
    QString m_subject;
    QString m_content;
    QString m_attachment;
    SendLog m_sendLog;
    std::shared_ptr<Sending> m_current;
    bool m_sending = false;
};
