/*
 * Runs a confirmed change through runChange and then settles the form around it: the outcome
 * decides whether the page's fields are emptied and whether a declined question also closes the
 * dialog. startFormChange hands that work to startBound together with the dialog. A row's deletion
 * calls runChange directly, as it has no fields to treat and its question is its own dialog. The
 * coroutines own their change and callbacks, but hold the prompts by reference, so the prompts
 * must outlive them.
 */
#include "FormChange.h"

#include "widgets/dialogs/ConfirmDialog.h"
#include "services/async/BoundWork.h"

#include <QPushButton>

Question insertQuestion()
{
    return {QStringLiteral("Insert"), QStringLiteral("Are you sure you want to insert this record in the list."),
            QStringLiteral("Sure"), QStringLiteral("Cancel")};
}

Question updateQuestion()
{
    return {QStringLiteral("Update"), QStringLiteral("Are you sure"), QStringLiteral("Sure"), QStringLiteral("Cancel")};
}

Question deleteQuestion()
{
    return {QStringLiteral("Delete"), QStringLiteral("Are you sure you want to delete this record."),
            QStringLiteral("Sure"), QStringLiteral("Cancel")};
}

QCoro::Task<ChangeOutcome> runFormChange(UiPrompts &prompts, Change change, FieldKeeping keeping)
{
    // Read before std::move(change) below empties the change; a declined question needs the dialog
    // again.
    QDialog *dialog = change.dialog;
    QCoro::Task<ChangeOutcome> changing = runChange(prompts, std::move(change));
    const ChangeOutcome outcome = co_await changing;
    // Done empties the fields whatever declineCloses says, Declined only with it. All other
    // outcomes leave the text as it was.
    const bool clears = outcome == ChangeOutcome::Done || (outcome == ChangeOutcome::Declined && keeping.declineCloses);
    if (clears && keeping.clear)
        keeping.clear();
    if (outcome == ChangeOutcome::Declined && keeping.declineCloses)
        dialog->reject();
    co_return outcome;
}

namespace {

QCoro::Task<void> formChange(UiPrompts &prompts, Change change, FieldKeeping keeping)
{
    QCoro::Task<ChangeOutcome> changing = runFormChange(prompts, std::move(change), std::move(keeping));
    co_await changing;
}

} // namespace

void startFormChange(UiPrompts &prompts, Change change, FieldKeeping keeping)
{
    QDialog *dialog = change.dialog;
    // The lambda's captures are const, so formChange receives copies, which its coroutine frame
    // keeps after the lambda is gone.
    startBound(dialog, [&prompts, change = std::move(change), keeping = std::move(keeping)] {
        return formChange(prompts, change, keeping);
    });
}

namespace {

// Parameters by value: the coroutine outlives the caller's lambda.
QCoro::Task<void> sendDeletion(UiPrompts &prompts, QDialog *dialog, ChangeRecord record,
                               std::function<QCoro::Task<bool>()> call,
                               std::function<QCoro::Task<void>()> reload, std::function<void()> done)
{
    // The question is the dialog itself: nothing more is asked.
    Change change;
    change.dialog = dialog;
    // The cast holds because openDeleteConfirmation, the one caller, passes the ConfirmDialog it
    // built.
    change.button = static_cast<ConfirmDialog *>(dialog)->yesButton();
    change.doneText = QStringLiteral("Record Deleted successfully!");
    change.record = std::move(record);
    change.call = std::move(call);
    change.reload = std::move(reload);
    QCoro::Task<ChangeOutcome> changing = runChange(prompts, std::move(change));
    const ChangeOutcome outcome = co_await changing;
    if (outcome == ChangeOutcome::Done && done)
        done();
}

} // namespace

QWidget *openDeleteConfirmation(QWidget *parent, UiPrompts &prompts, ChangeRecord record,
                                std::function<QCoro::Task<bool>()> call,
                                std::function<QCoro::Task<void>()> reload, std::function<void()> done,
                                std::function<void()> cancelled)
{
    auto *dialog = new ConfirmDialog(deleteQuestion(), parent);
    dialog->setObjectName(QStringLiteral("deleteDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *sure = dialog->yesButton();
    // Left connected, "Sure" would accept and close the question before the deletion is sent, and
    // closing deletes the dialog.
    QObject::disconnect(sure, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(dialog->noButton(), &QPushButton::clicked, dialog, [cancelled] {
        if (cancelled)
            cancelled();
    });
    // The callbacks are copied for each press, so a second try after a failure finds them whole.
    QObject::connect(sure, &QPushButton::clicked, dialog, [=, &prompts] {
        startBound(dialog, [=, &prompts] { return sendDeletion(prompts, dialog, record, call, reload, done); });
    });
    dialog->open();
    return dialog;
}
