/*
 * Puts the console's questions to the operator as dialogs and its notices into the window's snack
 * bar. Each picker or question builds a new dialog over dialogParent(), opens it without blocking,
 * suspends until it finishes and then reads the answer from the widgets, which the coroutine's
 * DialogPtr still holds. A dialog that is put away gives an empty result rather than an error.
 * Notices take a separate path: they are queued or replace the current one, depending on their
 * kind and severity.
 */
#include "GuiPrompts.h"

#include "ConfirmDialog.h"
#include "DialogParts.h"
#include "widgets/controls/NoticeColours.h"
#include "widgets/controls/SnackBarHost.h"
#include "services/async/DeleteLater.h"

#include <QApplication>
#include <QPointer>
#include <QDesktopServices>
#include <QUrl>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

#include <QCoro/QCoroSignal>

namespace {

// Dialogs are deleted through the event loop: the answer is delivered from a
// queued call, so the dialog must outlive the resumption that reads it.
template<typename T>
using DialogPtr = DeleteLaterPtr<T>;

// Ok and Cancel end the dialog through accept and reject, which is what waitAccepted turns into
// true or false. The layout must be the dialog's own.
QDialogButtonBox *addOkCancel(QDialog *dialog, QVBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("promptButtons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

// Gives the keyboard focus back to the control that had it when a picker
// opened (the date field that opened it), once the picker has closed.
class FocusReturn
{
public:
    // Records the focus at construction, so the object has to be created before the picker opens
    // and takes the focus.
    FocusReturn() : m_control(QApplication::focusWidget()) {}
    ~FocusReturn()
    {
        // The control may have been destroyed while the picker was open; the QPointer is then null
        // and the focus is left alone.
        if (m_control)
            m_control->setFocus(Qt::PopupFocusReason);
    }

private:
    QPointer<QWidget> m_control;
};

} // namespace

GuiPrompts::GuiPrompts(QObject *parent) : QObject(parent)
{
}

QWidget *GuiPrompts::dialogParent() const
{
    // A question asked from a dialog stands over that dialog, so the dialog
    // waits for the answer instead of taking a second press meanwhile.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // Null once the window is destroyed, or before setWindow is called; the dialog then has no
    // parent.
    return m_window;
}

QCoro::Task<std::optional<QDate>> GuiPrompts::pickDate(QDate initial, QDate first, QDate last)
{
    // A local of the coroutine, so the focus goes back on every way out, whether a date was chosen
    // or not.
    const FocusReturn focusReturn;
    DialogPtr<QDialog> dialog(new QDialog(dialogParent()));
    dialog->setObjectName(QStringLiteral("datePickerDialog"));
    dialog->setWindowTitle(QStringLiteral("Select date"));
    auto *layout = new QVBoxLayout(dialog.get());
    auto *calendar = new QCalendarWidget(dialog.get());
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // An invalid bound means no limit on that side, and the calendar keeps its own default there.
    if (first.isValid())
        calendar->setMinimumDate(first);
    if (last.isValid())
        calendar->setMaximumDate(last);
    calendar->setSelectedDate(initial.isValid() ? initial : QDate::currentDate());
    layout->addWidget(calendar);
    addOkCancel(dialog.get(), layout);
    // Activating a date in the calendar (a double click or Enter) accepts the dialog just as Ok
    // does.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog.get(), &QDialog::accept);

    QCoro::Task<bool> answer = waitAccepted(dialog.get());
    if (!co_await answer)
        co_return std::nullopt;
    // Read after the dialog has closed: closing only hides it, and the calendar lives as long as
    // the dialog.
    co_return calendar->selectedDate();
}

QCoro::Task<std::optional<QTime>> GuiPrompts::pickTime(QTime initial)
{
    const FocusReturn focusReturn;
    DialogPtr<QDialog> dialog(new QDialog(dialogParent()));
    dialog->setObjectName(QStringLiteral("timePickerDialog"));
    dialog->setWindowTitle(QStringLiteral("Select time"));
    auto *layout = new QVBoxLayout(dialog.get());
    // An invalid time means that the caller has none to offer, so the editor starts at the present
    // time.
    auto *editor = new QTimeEdit(initial.isValid() ? initial : QTime::currentTime(), dialog.get());
    editor->setObjectName(QStringLiteral("timePickerEdit"));
    editor->setDisplayFormat(QStringLiteral("hh:mm AP"));
    layout->addWidget(editor);
    addOkCancel(dialog.get(), layout);

    QCoro::Task<bool> answer = waitAccepted(dialog.get());
    if (!co_await answer)
        co_return std::nullopt;
    co_return editor->time();
}

QCoro::Task<QStringList> GuiPrompts::pickFiles()
{
    DialogPtr<QFileDialog> dialog(new QFileDialog(dialogParent(), QStringLiteral("Select files")));
    dialog->setObjectName(QStringLiteral("filePickerDialog"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    QCoro::Task<bool> answer = waitAccepted(dialog.get());
    // Putting the dialog away gives an empty list, so callers need no separate sign for a
    // cancelled choice.
    if (!co_await answer)
        co_return QStringList{};
    co_return dialog->selectedFiles();
}

QCoro::Task<bool> GuiPrompts::confirm(Question question)
{
    DialogPtr<ConfirmDialog> dialog(new ConfirmDialog(question, dialogParent()));
    QCoro::Task<bool> answer = waitAccepted(dialog.get());
    // Both a pressed no and a dismissed dialog give false here; a caller that must tell them apart
    // uses ask.
    co_return co_await answer;
}

QCoro::Task<std::optional<bool>> GuiPrompts::ask(Question question)
{
    DialogPtr<ConfirmDialog> dialog(new ConfirmDialog(question, dialogParent()));
    dialog->open();
    // Waits on the signal directly instead of through waitAccepted, whose bool would lose the
    // difference between AnsweredNo and Rejected.
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    if (result == QDialog::Accepted)
        co_return true;
    if (result == ConfirmDialog::AnsweredNo)
        co_return false;
    co_return std::nullopt;
}

SnackBarHost::Action GuiPrompts::actionOf(const NoticeAction &action) const
{
    switch (action.kind) {
    case NoticeAction::Kind::OpenFolder:
        return {QStringLiteral("Open folder"),
                [folder = action.path] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }};
    case NoticeAction::Kind::ConnectionSettings:
        // Captures a copy of the QPointer, not `this`: the action may run long after the notice
        // was made, and the pointer is null if the window has gone by then.
        return {QStringLiteral("Connection settings"),
                [window = m_window] { openConnectionSettings(window); }};
    case NoticeAction::Kind::None:
        break;
    }
    // An empty action stands for a notice that offers nothing to press.
    return {};
}

void GuiPrompts::notice(Notice notice)
{
    auto *host = SnackBarHost::of(m_window);
    // With no host there is nowhere to show the notice, and it is dropped silently.
    if (!host)
        return;
    // An error does not wait its turn, even when its kind is Queue: it falls through and replaces
    // the current notice. A queued notice passes on its text alone, so its severity colour and its
    // action are not shown.
    if (notice.kind == NoticeKind::Queue && notice.severity != Severity::Error) {
        host->enqueue(notice.text);
        return;
    }
    host->replaceCurrent(notice.text, noticeColour(notice.severity), notice.severity == Severity::Error,
                         actionOf(notice.action));
}
