/*
 * Lays out the mail form and ties its fields to the provider's parts. Edits flow one way, from the
 * chips to the recipients and from subject, kind and content to the composer. Their changed()
 * signals lead back to redraw(), which updates only the radio buttons, the attachment text and the
 * plan line. Sending and choosing attachments are started through startBound(), while the event
 * filter supplies the keys and clicks the plain widgets lack.
 */
#include "HomePage.h"

#include "EmailChipsField.h"
#include "MailPreviewDialog.h"
#include "SendLogPanel.h"
#include "providers/MyMailProvider.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    ThemeManager::setStyleRole(label, StyleRole::FieldCaption);
    return label;
}

// Adds the document margin above and below the text, plus 6 pixels. Eight lines with a line
// spacing of 16 and a margin of 4 give 128 + 8 + 6 = 142.
int linesHigh(const QPlainTextEdit *edit, int lines)
{
    return edit->fontMetrics().lineSpacing() * lines + 2 * int(edit->document()->documentMargin()) + 6;
}

} // namespace

HomePage::HomePage(MyMailProvider &mail, QWidget *parent) : QWidget(parent), m_mail(mail)
{
    setObjectName(QStringLiteral("homePage"));
    setAttribute(Qt::WA_StyledBackground);
    ThemeManager::setStyleRole(this, StyleRole::LightForm);
    m_to = new EmailChipsField(this);
    // The report holds the complete list each time, so the recipients need no separate add and
    // remove.
    connect(m_to, &EmailChipsField::reported, &m_mail.recipients(), &MailRecipients::updateCustomEmails);

    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("subjectField"));
    m_subject->setAccessibleName(QStringLiteral("Subject"));
    m_subject->setPlaceholderText(QStringLiteral("Subject"));
    // redraw() never writes the subject back, so typing here cannot be disturbed by the changed()
    // signal it may cause.
    connect(m_subject, &QLineEdit::textChanged, this, [this](const QString &text) { m_mail.composer().setSubject(text); });

    m_normal = new QRadioButton(QStringLiteral("Normal"), this);
    m_normal->setObjectName(QStringLiteral("normalButton"));
    m_html = new QRadioButton(QStringLiteral("HTML"), this);
    m_html->setObjectName(QStringLiteral("htmlButton"));
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(m_normal);
    kinds->addButton(m_html);
    // clicked() comes from the user and not from setChecked(), so redraw() can set the buttons
    // without sending the kind back to the composer.
    connect(m_normal, &QRadioButton::clicked, this,
            [this] { m_mail.composer().updateContentType(MailComposer::ContentType::Normal); });
    connect(m_html, &QRadioButton::clicked, this,
            [this] { m_mail.composer().updateContentType(MailComposer::ContentType::HTML); });
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(m_normal);
    kindRow->addWidget(m_html);
    kindRow->addStretch(1);

    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(QStringLiteral("contentField"));
    m_content->setAccessibleName(QStringLiteral("Content"));
    m_content->setPlaceholderText(QStringLiteral("Content (user.FirstName, user.LoginId, … are filled per user)"));
    m_content->setFixedHeight(linesHigh(m_content, 8));
    // Tab moves on, as in every other field; Ctrl+Tab types a tab character.
    m_content->setTabChangesFocus(true);
    // Only for Ctrl+Tab, which eventFilter() turns into a tab character.
    m_content->installEventFilter(this);
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] { m_mail.composer().setContent(m_content->toPlainText()); });
    // Enter in Subject moves on to the content.
    connect(m_subject, &QLineEdit::returnPressed, m_content, [this] { m_content->setFocus(); });

    m_attachment = new QPlainTextEdit(this);
    m_attachment->setObjectName(QStringLiteral("attachmentField"));
    m_attachment->setAccessibleName(QStringLiteral("Attachment"));
    m_attachment->setPlaceholderText(QStringLiteral("Attachment (click to choose files)"));
    // Read-only because the text belongs to the composer: redraw() fills it in, and a click or key
    // press asks the composer to change it.
    m_attachment->setReadOnly(true);
    m_attachment->setFixedHeight(linesHigh(m_attachment, 3));
    m_attachment->viewport()->setCursor(Qt::PointingHandCursor);
    // A scroll area gets its mouse events on the viewport but its key events on the widget itself,
    // so both need the filter: one for the click, the other for Space and Enter.
    m_attachment->viewport()->installEventFilter(this);
    m_attachment->installEventFilter(this);

    m_preview = new QPushButton(QStringLiteral("Preview"), this);
    m_preview->setObjectName(QStringLiteral("previewButton"));
    connect(m_preview, &QPushButton::clicked, this, &HomePage::openPreview);
    m_send = new QPushButton(QStringLiteral("Send Mail"), this);
    m_send->setObjectName(QStringLiteral("sendMailButton"));
    ThemeManager::setStyleRole(m_send, StyleRole::Action);
    m_send->setMinimumHeight(50);
    m_send->setCursor(Qt::PointingHandCursor);
    connect(m_send, &QPushButton::clicked, this, &HomePage::send);

    m_plan = new QLabel(this);
    m_plan->setObjectName(QStringLiteral("sendingPlan"));
    m_plan->setWordWrap(true);
    m_plan->setAccessibleName(QStringLiteral("What Send Mail does"));

    // The panel watches the same MailSending that send() starts, so it needs no call from this
    // page.
    m_log = new SendLogPanel(m_mail.sending(), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 20);
    layout->setSpacing(4);
    layout->addWidget(fieldLabel(QStringLiteral("To"), this));
    layout->addWidget(m_to);
    layout->addWidget(fieldLabel(QStringLiteral("Subject"), this));
    layout->addWidget(m_subject);
    layout->addWidget(fieldLabel(QStringLiteral("Content Type"), this));
    layout->addLayout(kindRow);
    layout->addWidget(fieldLabel(QStringLiteral("Content"), this));
    layout->addWidget(m_content);
    layout->addWidget(fieldLabel(QStringLiteral("Attachment"), this));
    layout->addWidget(m_attachment);
    auto *previewRow = new QHBoxLayout;
    previewRow->addStretch(1);
    previewRow->addWidget(m_preview);
    layout->addSpacing(8);
    layout->addLayout(previewRow);
    layout->addWidget(m_plan);
    layout->addWidget(m_send);
    layout->addWidget(m_log);
    layout->addStretch(1);

    // The plan line follows the recipients; the kind and the attachment the composer.
    connect(&m_mail.recipients(), &MailRecipients::changed, this, &HomePage::redraw);
    connect(&m_mail.composer(), &MailComposer::changed, this, &HomePage::redraw);
    // Nothing has signalled a change yet; this first call shows the provider's present state.
    redraw();
}

void HomePage::redraw()
{
    const MailComposer &composer = m_mail.composer();
    const bool html = composer.contentType() == MailComposer::ContentType::HTML;
    // The order works for both kinds. A checked button in an exclusive group cannot be unchecked
    // directly, so going back to Normal the first call does nothing and the second, checking
    // Normal, releases HTML.
    m_html->setChecked(html);
    m_normal->setChecked(!html);
    // Setting the text again would reset the cursor and the scroll position, and changed() also
    // arrives for edits that have nothing to do with the attachment.
    if (m_attachment->toPlainText() != composer.attachment())
        m_attachment->setPlainText(composer.attachment());
    m_plan->setText(m_mail.recipients().sendingPlan().description);
}

// Committing comes first because the new chip's report updates the recipients, and sendChosen()
// must find the address there. With the editor empty commitTyped() returns true, so a sending to
// ticked users goes ahead.
void HomePage::send()
{
    // An address still being typed counts as typed; one that is no address stops here.
    if (!m_to->commitTyped())
        return;
    startBound(this, [&sending = m_mail.sending()] { return sending.sendChosen(); });
}

void HomePage::openPreview()
{
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed; each
    // click builds a new one from the current state.
    auto *dialog = new MailPreviewDialog(m_mail, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    // The click is consumed here, and the composer decides what it leads to. Its result comes back
    // through changed() and redraw().
    if (watched == m_attachment->viewport() && event->type() == QEvent::MouseButtonRelease) {
        startBound(this, [&composer = m_mail.composer()] { return composer.checkAttachmentIsEmptyOrNot(); });
        return true;
    }
    // Qt offers a key as ShortcutOverride before it sends the KeyPress. Both are let through
    // because Ctrl+Tab has to be claimed at the first stage.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers must be exactly Ctrl; plain Tab falls through and moves the focus.
    if (watched == m_content && key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
        // Taken before the window's focus handling sees Ctrl+Tab.
        event->accept();
        // Both events reach this point for one key stroke; inserting on each would type two tabs.
        if (event->type() == QEvent::KeyPress)
            m_content->insertPlainText(QStringLiteral("\t"));
        return true;
    }
    // Gives the keyboard what the click gives the mouse. Limiting it to KeyPress keeps the
    // preceding ShortcutOverride from starting the same work twice.
    if (watched == m_attachment && event->type() == QEvent::KeyPress
        && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        startBound(this, [&composer = m_mail.composer()] { return composer.checkAttachmentIsEmptyOrNot(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
