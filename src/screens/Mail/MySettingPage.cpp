/*
 * Shows the stored mail settings in a page laid over its window and lets the operator edit or
 * reset them. Saving and resetting go through MailSettings, and the labels are not written by
 * those steps: its changed signal leads to redraw(), which reads the values again. Keyring reads,
 * dialogs and writes are coroutines, started with startBound() from the click handlers. As the
 * page is a child of the window and not a window itself, it follows the window's size, keeps Tab
 * inside and gives the focus back on its own.
 */
#include "MySettingPage.h"

#include "MailTitleBar.h"
#include "providers/MailSettings.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"
#include "resources/ColorManager.h"
#include "services/async/DeleteLater.h"
#include "services/mail/SmtpSession.h"
#include "services/changes/UiPrompts.h"
#include "widgets/dialogs/DialogParts.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

MySettingPage::MySettingPage(MailSettings &settings, UiPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_mail(settings), m_prompts(prompts)
{
    setObjectName(QStringLiteral("mySettingPage"));
    setAccessibleName(QStringLiteral("Setting"));
    setAttribute(Qt::WA_StyledBackground);
    ThemeManager::setStyleRole(this, StyleRole::LightPage);

    auto *title = new MailTitleBar(QStringLiteral("Setting"), true, this);
    connect(title, &MailTitleBar::backRequested, this, &QWidget::close);
    QToolButton *resetButton = title->addButton(QStringLiteral("\u27f2"), QStringLiteral("Reset"),
                                                QStringLiteral("resetButton"));
    connect(resetButton, &QToolButton::clicked, this, [this] { startBound(this, [this] { return reset(); }); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(24, 16, 24, 16);
    // settingLine() creates the value label and stores it in the member passed by reference, so
    // the three lines must exist before redraw() writes to those labels.
    lines->addWidget(settingLine(QStringLiteral("Host"), m_host, SharedPrefKeys::host));
    lines->addWidget(settingLine(QStringLiteral("Email"), m_email, SharedPrefKeys::adminEmail));
    lines->addWidget(settingLine(QStringLiteral("Password"), m_password, SharedPrefKeys::adminPassword));
    layout->addLayout(lines);
    layout->addStretch(1);

    connect(&m_mail, &MailSettings::changed, this, &MySettingPage::redraw);
    redraw();
}

MySettingPage *MySettingPage::openOver(QWidget *window, MailSettings &settings, UiPrompts &prompts)
{
    auto *page = new MySettingPage(settings, prompts, window);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setGeometry(window->rect());
    // The filter is needed because a child widget outside a layout is not resized with its parent;
    // eventFilter() copies the new size.
    window->installEventFilter(page); // follows the window's size
    // Remembered before the focus moves into the page below, otherwise closing would hand the
    // focus back to a control of the page itself.
    page->m_opener = QApplication::focusWidget();
    page->show();
    page->raise();
    if (const QList<QWidget *> controls = page->controls(); !controls.isEmpty())
        controls.first()->setFocus(Qt::TabFocusReason);
    return page;
}

// Collects the controls that Tab can reach, in focus order. The focus chain is a ring through the
// whole window, so the walk starts after the page and ends when it comes back to it; widgets
// outside the page are passed over. The list is built anew on each call, so controls that were
// hidden or disabled meanwhile drop out.
QList<QWidget *> MySettingPage::controls() const
{
    QList<QWidget *> found;
    // isVisibleTo(this) asks for visibility relative to the page, so the answer does not depend on
    // whether the page itself is on screen.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            found << w;
    return found;
}

bool MySettingPage::focusNextPrevChild(bool next)
{
    const QList<QWidget *> all = controls();
    if (all.isEmpty())
        return false;
    const qsizetype at = all.indexOf(QApplication::focusWidget());
    // Wraps at both ends. With 5 controls, Tab on the last gives (4 + 1) % 5 = 0, and Shift+Tab on
    // the first gives (0 + 4) % 5 = 4. Adding size - 1 instead of subtracting 1 keeps the operand
    // from going negative. When the focus is outside the page, the first control takes it, in
    // either direction.
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : all.size() - 1)) % all.size();
    all.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MySettingPage::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The opener is a QPointer, so it reads as null if that control was destroyed while the page
    // was open.
    if (m_opener)
        m_opener->setFocus(Qt::OtherFocusReason);
}

bool MySettingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only observed: it is passed on, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Builds one line: name, value and edit button, with the name and value columns sharing the width
// 1 to 3. The object names are derived from the key, with "Line", "Value" and "Edit" appended, so
// they stay unique among the lines.
QWidget *MySettingPage::settingLine(const QString &label, QLabel *&value, SharedPrefKeys key)
{
    auto *line = new QWidget(this);
    line->setObjectName(keyName(key) + QStringLiteral("Line"));
    auto *name = new QLabel(label, line);
    ThemeManager::setStyleRole(name, StyleRole::Heading);
    value = new QLabel(line);
    value->setObjectName(keyName(key) + QStringLiteral("Value"));
    ThemeManager::setStyleRole(value, StyleRole::SettingValue);
    value->setAccessibleName(label);
    auto *edit = new QToolButton(line);
    edit->setObjectName(keyName(key) + QStringLiteral("Edit"));
    edit->setText(QStringLiteral("\u270e"));
    edit->setAccessibleName(QStringLiteral("Edit ") + label);
    edit->setToolTip(QStringLiteral("Edit ") + label);
    edit->setAutoRaise(true);
    ThemeManager::setStyleRole(edit, StyleRole::SettingEdit);
    connect(edit, &QToolButton::clicked, this,
            [this, label, key] { startBound(this, [this, label, key] { return showUpdateDialog(label, key); }); });
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 10, 0, 10);
    row->addWidget(name, 1);
    row->addWidget(value, 3);
    row->addWidget(edit);
    return line;
}

void MySettingPage::redraw()
{
    m_host->setText(m_mail.getHost());
    m_email->setText(m_mail.getAdminEmail());
    // The password state comes from an awaited call, so it is filled in separately and may appear
    // after the host and the address.
    startBound(this, [this] { return showPasswordState(); });
}

QCoro::Task<void> MySettingPage::showPasswordState()
{
    QString text;
    try {
        const QString password = co_await whileAlive(this, m_mail.getAdminPassword());
        // Only whether a password is stored matters here. The mask is a fixed text, so its length
        // tells nothing about the real one.
        text = password.isEmpty() ? notSet() : mask();
    } catch (const CredentialStoreError &) {
        // A failed read gets its own text, so it is not mistaken for a password that was never
        // set.
        text = QStringLiteral("The keyring cannot be read");
    }
    m_password->setText(text);
}

QCoro::Task<void> MySettingPage::showUpdateDialog(QString label, SharedPrefKeys key)
{
    // Deleted through the event loop: it reports its end from inside its own call.
    DeleteLaterPtr<QDialog> dialog(new QDialog(this));
    dialog->setObjectName(QStringLiteral("updateDialog"));
    dialog->setWindowTitle(QStringLiteral("Update ") + label);
    QVBoxLayout *layout = dialogLayout(dialog.get());
    QLabel *heading = dialogTitle(QStringLiteral("Update ") + label, dialog.get());
    ThemeManager::setStyleRole(heading, StyleRole::DialogHeading);
    layout->addWidget(heading);
    auto *field = new QLineEdit(dialog.get());
    field->setObjectName(QStringLiteral("updateField"));
    ThemeManager::setStyleRole(field, StyleRole::DialogField);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    // The current value to correct; a password is never shown, only replaced.
    if (key == SharedPrefKeys::adminPassword) {
        field->setEchoMode(QLineEdit::Password);
        field->setPlaceholderText(QStringLiteral("New password"));
    } else {
        field->setText(key == SharedPrefKeys::host ? m_mail.getHost() : m_mail.getAdminEmail());
        // With the whole value selected, typing replaces it at once, while a cursor key keeps it
        // for a small correction.
        field->selectAll();
    }
    layout->addWidget(field);
    auto *problem = new QLabel(dialog.get());
    problem->setObjectName(QStringLiteral("updateProblem"));
    ThemeManager::setStyleRole(problem, StyleRole::ColouredText, ColourRole::Loss);
    reserveLine(problem);
    problem->hide();
    layout->addWidget(problem);
    QPushButton *yes = dialogButton(QStringLiteral("Yes"), QStringLiteral("yesButton"), dialog.get());
    QPushButton *no = dialogButton(QStringLiteral("No"), QStringLiteral("noButton"), dialog.get());
    makeDefault(yes);
    layout->addLayout(dialogButtonRow({yes, no}));
    connect(no, &QPushButton::clicked, dialog.get(), &QDialog::reject);
    // Enter in the field presses Yes, so it passes through the same host check as a click.
    connect(field, &QLineEdit::returnPressed, yes, &QPushButton::click);
    QDialog *shown = dialog.get();
    connect(yes, &QPushButton::clicked, shown, [this, shown, field, problem, label, key] {
        // Blanks around a host are dropped, but the address and the password are kept exactly as
        // typed, since a blank can be part of a password.
        const QString text = key == SharedPrefKeys::host ? field->text().trimmed() : field->text();
        // An empty host is stored as asked (sending then says it has none); any other must be host[:port].
        if (key == SharedPrefKeys::host && !text.isEmpty() && !SmtpEndpoint::parse(text)) {
            problem->setText(QStringLiteral("The host is not a valid host[:port]"));
            problem->show();
            return;
        }
        // Bound to the dialog and not to the page, as the write belongs to this one dialog.
        startBound(shown, [this, shown, text, label, key] { return store(shown, text, label, key); });
    });
    // Waiting here keeps the dialog alive, because this coroutine's frame owns it. The result is
    // not used: the Yes handler has done the storing before the dialog is accepted.
    co_await whileAlive(this, waitAccepted(dialog.get()));
}

// The parameters are taken by value, so the coroutine holds its own copies across the wait. The
// dialog is a QPointer because it can be closed during the write. It is also a child of the page,
// so a dialog that still exists means that the page, and with it m_prompts, exists too.
QCoro::Task<void> MySettingPage::store(QPointer<QDialog> dialog, QString text, QString label, SharedPrefKeys key)
{
    const bool stored = co_await m_mail.storeSharePreference(key, std::move(text));
    // Not stored: the dialog stays open. Stored: it closes (when still shown) with the notice.
    if (!stored || !dialog)
        co_return;
    dialog->accept();
    m_prompts.notice({label + QStringLiteral(" Changed Successfully"), Severity::Information, NoticeKind::Queue});
}

QCoro::Task<void> MySettingPage::reset()
{
    // Nothing is cleared before the operator agrees, and the notice appears only when clearing
    // reports success.
    Question question{QStringLiteral("Reset"),
                      QStringLiteral("Reset the mail settings? The host and the address go back to the defaults, "
                                     "and the stored password is deleted.")};
    const bool asked = co_await whileAlive(this, m_prompts.confirm(std::move(question)));
    if (!asked)
        co_return;
    const bool cleared = co_await whileAlive(this, m_mail.clearSharedPrefs());
    if (cleared)
        m_prompts.notice({MailSettings::resetNotice(), Severity::Information, NoticeKind::Queue});
}
