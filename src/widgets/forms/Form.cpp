/*
 * Turns a description of a form into an open dialog and connects its buttons to the change flow.
 * openForm lets each FormField add its own control, then places the warning and the action
 * buttons. A click on an action goes through bindAction to submit, which reads the fields afresh
 * and gets either a Refusal, which is shown, or a Change, which is handed to startFormChange. The
 * callbacks hold copies of the form's functions but only a reference to the prompts, so the
 * UiPrompts object must outlive the dialogs.
 */
#include "Form.h"

#include "services/async/BoundWork.h"
#include "services/changes/ChangeRules.h"
#include "widgets/controls/CustomTextField.h"
#include "widgets/dialogs/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormField FormField::text(QString label, QString objectName, QString &text)
{
    // The names are copied but `text` is held by reference: the caller's string must still exist
    // when openForm calls this function.
    return {[=, &text](FormDialog &dialog) -> QWidget * { return dialog.addTextField(label, objectName, text); }};
}

FormField FormField::date(QString label, QString objectName, QString &text, FormDialog::DatePicker pick)
{
    return {[=, &text](FormDialog &dialog) -> QWidget * {
        return dialog.addDateField(label, objectName, text, pick)->editor();
    }};
}

FormField FormField::widget(std::function<QWidget *(QWidget *dialog)> build)
{
    // The build function gets the dialog to use as the control's parent; placing the control in
    // the form's layout is done here.
    return {[build](FormDialog &dialog) {
        QWidget *control = build(&dialog);
        dialog.form()->addWidget(control);
        return control;
    }};
}

FormField FormField::gap()
{
    return {[](FormDialog &dialog) -> QWidget * {
        dialog.form()->addSpacing(10);
        // A gap has no control, so the list that openForm collects can hold null entries.
        return nullptr;
    }};
}

namespace {

// The question with the warning's findings repeated in it, when there are any.
void repeatFindings(Change &change, const std::optional<FormWarning> &warning)
{
    if (!change.question || !warning || !warning->repeatInQuestion)
        return;
    // The findings are looked up again at the click, so the question matches what the fields hold
    // now. With no findings the question keeps its own text.
    if (const QStringList findings = warning->find(); !findings.isEmpty())
        change.question->text = ChangeRules::saveAnywayText(findings);
}

// The question and the keeping are taken by value because this coroutine goes on after submit has
// returned. The answer is not used: a refused submission is not sent, whichever button is pressed.
QCoro::Task<void> askRefusal(QPointer<QObject> dialog, UiPrompts &prompts, Question question, FieldKeeping keeping)
{
    QCoro::Task<bool> answer = prompts.confirm(std::move(question));
    co_await whileAlive(dialog, std::move(answer));
    if (keeping.clear)
        keeping.clear();
}

void submit(QDialog *dialog, QPushButton *button, UiPrompts &prompts, const std::function<Submission()> &read,
            const FieldKeeping &keeping, const std::optional<FormWarning> &warning)
{
    Submission submission = read();
    if (auto *refusal = std::get_if<Refusal>(&submission)) {
        // A refusal without a question is only an error notice; the dialog stays open and its
        // fields are not touched.
        if (!refusal->asked)
            return prompts.notice({refusal->text, Severity::Error});
        return startBound(dialog, [dialog, &prompts, question = *refusal->asked, keeping] {
            return askRefusal(dialog, prompts, question, keeping);
        });
    }
    Change change = std::get<Change>(std::move(submission));
    change.dialog = dialog;
    change.button = button;
    // Has to come before the change is moved into startFormChange, since it may rewrite the
    // question that is asked there.
    repeatFindings(change, warning);
    startFormChange(prompts, std::move(change), keeping);
}

void addWarning(FormDialog &dialog, const FormWarning &warning, const QList<QWidget *> &controls)
{
    QLabel *label = dialog.addFindings(warning.objectName);
    // Copies the find function, because the warning passed in need not live as long as the
    // connections made below.
    const auto redraw = [label, find = warning.find] { FormDialog::showFindings(label, find()); };
    for (QWidget *control : controls)
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QObject::connect(edit, &QLineEdit::textChanged, label, redraw);
    if (warning.watch)
        warning.watch(label, redraw);
    // Shows the findings for the values the form opens with, before anything is edited.
    redraw();
}

} // namespace

void bindAction(QDialog *dialog, QPushButton *button, UiPrompts &prompts, std::function<Submission()> read,
                FieldKeeping keeping, std::optional<FormWarning> warning)
{
    // The dialog is the connection's context, so the handler goes away with it. Everything but the
    // prompts is copied into the handler and serves each later click.
    QObject::connect(button, &QPushButton::clicked, dialog, [=, &prompts] {
        submit(dialog, button, prompts, read, keeping, warning);
    });
}

QHBoxLayout *cancelAndSendRow(QDialog *dialog, UiPrompts &prompts, FormAction action)
{
    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), dialog);
    QPushButton *send = dialogButton(action.label, action.objectName, dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    makeDefault(send);
    // No warning is passed, so repeatFindings leaves the question as the submit function wrote it.
    bindAction(dialog, send, prompts, std::move(action.submit), {.declineCloses = false});
    return dialogButtonRow({cancel, send});
}

FormDialog *openForm(Form form, QWidget *parent, UiPrompts &prompts)
{
    auto *dialog = new FormDialog(form.title, form.objectName, parent);
    if (!form.recordName.isEmpty())
        dialog->addRecordName(form.recordName);
    QList<QWidget *> controls;
    // Fields are added in list order, which is also their order on the screen.
    for (const FormField &field : form.fields)
        controls.append(field.add(*dialog));
    if (form.warning)
        addWarning(*dialog, *form.warning, controls);

    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const FormAction &action : form.actions) {
        QPushButton *button = dialog->button(action.label, action.objectName);
        // The row holds only the stretch (count 1) when the first action arrives, so that one
        // becomes the default; the second finds a count of 2.
        if (row->count() == 1)
            makeDefault(button);
        bindAction(dialog, button, prompts, action.submit, form.keeping, form.warning);
        row->addWidget(button);
    }
    QPushButton *cancel = dialog->button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    // Only this button runs `clear`. Escape or a click outside calls reject directly and leaves
    // what was kept.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, clear = form.keeping.clear] {
        if (clear)
            clear();
        dialog->reject();
    });
    row->addWidget(cancel);
    // The cast is unchecked: FormDialog's top layout must be a QVBoxLayout.
    static_cast<QVBoxLayout *>(dialog->layout())->addLayout(row);
    // Returns at once, so the caller gets the dialog while it is still open.
    dialog->open();
    return dialog;
}
