/*
 * Shows the outgoing mail without sending it. The constructor builds the widgets, asks the
 * recipients for the sending plan and picks a path by its kind: a personalised plan goes through
 * showUser(), a typed one straight to showMessage(), and with no recipient only the plan line is
 * filled. Choosing another user runs showUser() again, which has the composer make that user's
 * message afresh.
 */
#include "MailPreviewDialog.h"

#include "providers/MyMailProvider.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "widgets/dialogs/DialogParts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The provider is kept by reference and read again at each change of user, so it must outlive the
// dialog.
MailPreviewDialog::MailPreviewDialog(const MyMailProvider &mail, QWidget *parent) : QDialog(parent), m_mail(mail)
{
    setObjectName(QStringLiteral("mailPreviewDialog"));
    setWindowTitle(QStringLiteral("Preview"));
    resize(720, 560);
    QVBoxLayout *layout = dialogLayout(this);
    layout->addWidget(dialogTitle(QStringLiteral("Preview"), this));

    m_plan = new QLabel(this);
    m_plan->setObjectName(QStringLiteral("previewPlan"));
    m_plan->setWordWrap(true);
    layout->addWidget(m_plan);
    m_users = new QComboBox(this);
    m_users->setObjectName(QStringLiteral("previewUser"));
    m_users->setAccessibleName(QStringLiteral("Preview as"));
    // The ticked users, in ticking order: the ones a personalised sending reaches.
    const QList<UserDetailsPtr> &ticked = mail.recipients().selectedUsers();
    // Each entry carries its position in selectedUsers() as item data, which showUser() uses to
    // find the user again. A missing name or address is left blank, as in "Ann <>".
    for (const UserDetailsPtr &user : ticked)
        m_users->addItem(QStringLiteral("%1 <%2>").arg(user->Name.value_or(QString()), user->Email.value_or(QString())),
                         QVariant::fromValue(qsizetype(ticked.indexOf(user))));
    m_users->setVisible(m_users->count() > 0);
    layout->addWidget(m_users);

    m_headers = new QLabel(this);
    m_headers->setObjectName(QStringLiteral("previewHeaders"));
    m_headers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_unknown = new QLabel(this);
    m_unknown->setObjectName(QStringLiteral("previewUnknown"));
    m_unknown->setWordWrap(true);
    m_body = new QTextBrowser(this);
    m_body->setObjectName(QStringLiteral("previewBody"));
    // A click on a link in the message must not make the browser load it in place of the preview.
    m_body->setOpenLinks(false);
    layout->addWidget(m_headers);
    layout->addWidget(m_unknown);
    layout->addWidget(m_body, 1);

    QPushButton *close = dialogButton(QStringLiteral("Close"), QStringLiteral("previewClose"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(dialogButtonRow({close}));

    // Connected only after the box is filled: adding the first item already changes the index from
    // -1 to 0, and at that time the labels and the body did not exist yet.
    connect(m_users, &QComboBox::currentIndexChanged, this, &MailPreviewDialog::showUser);
    const MailRecipients::SendingPlan plan = mail.recipients().sendingPlan();
    m_plan->setText(plan.kind == MailRecipients::SendingPlan::Kind::None
                        ? QStringLiteral("Nothing would be sent. ") + plan.description
                        : QStringLiteral("Send Mail: ") + plan.description);
    if (plan.kind == MailRecipients::SendingPlan::Kind::Personalised) {
        // That first index change went unheard, so the first user is drawn here.
        showUser(m_users->currentIndex());
    } else if (plan.kind == MailRecipients::SendingPlan::Kind::Typed) {
        showMessage(mail.composer().previewTyped().message);
        m_unknown->setText(QStringLiteral("Placeholders are not filled in a message to typed addresses."));
    }
}

void MailPreviewDialog::showUser(int row)
{
    // A combo box without a current item reports row -1, for which there is no user.
    if (row < 0)
        return;
    // The position stored with the row has to be valid in the list as it stands now, not just when
    // the box was filled.
    const UserDetailsPtr &user = m_mail.recipients().selectedUsers().at(m_users->itemData(row).value<qsizetype>());
    const MailComposer::Preview preview = m_mail.composer().preview(*user);
    showMessage(preview.message);
    // The label is reused from user to user, so both branches set text and style; otherwise the
    // loss colour of one user would stay for the next.
    if (preview.unknownPlaceholders.isEmpty()) {
        m_unknown->setText(QStringLiteral("Every placeholder is filled."));
        ThemeManager::setStyleRole(m_unknown, StyleRole::ColouredText, ColourRole::Gain);
    } else {
        m_unknown->setText(QStringLiteral("Placeholders that name no key of the user and go out as typed: ") +
                           preview.unknownPlaceholders.join(QStringLiteral(", ")));
        ThemeManager::setStyleRole(m_unknown, StyleRole::BoldColouredText, ColourRole::Loss);
    }
}

void MailPreviewDialog::showMessage(const MailMessage &message)
{
    QStringList names;
    // The names come from the composer, not from the message, so they are the same for each user.
    for (const MailAttachment &file : m_mail.composer().attachmentFiles())
        names.append(file.name);
    m_headers->setText(QStringLiteral("From: %1\nTo: %2\nSubject: %3\nAttachments: %4")
                           .arg(message.sender, message.recipients.join(QStringLiteral(", ")), message.subject,
                                names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
    // A Normal message is set as plain text, so tags typed in it show as characters instead of
    // being rendered.
    if (message.html)
        m_body->setHtml(message.content);
    else
        m_body->setPlainText(message.content);
}
