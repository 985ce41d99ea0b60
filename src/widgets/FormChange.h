#pragma once

#include "ChangeFlow.h"

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

// The confirmed changes of the master-data dialogs (expiry dates, holidays,
// lot sizes, companies), whose fields belong to the page so that a dialog
// closed with Escape leaves its text for the next one.

// The questions they ask, "Sure" or "Cancel".
Question insertQuestion();
Question updateQuestion();
Question deleteQuestion();

// A change from `dialog` that asks `question`, disables `button` while it is
// sent and, when stored, shows `doneText` as a success. Its call and reload are
// the caller's to set.
Change confirmedChange(QDialog *dialog, QAbstractButton *button, Question question, QString doneText);

// Runs the change (ChangeFlow) and then treats the page's fields:
// - "Cancel" on the question empties them and closes the dialog;
// - once the change is stored and the list reloaded, the dialog is closed
//   and they are emptied;
// - a change not stored, or whose outcome is not known, keeps the dialog
//   open with its text.
QCoro::Task<ChangeOutcome> runFormChange(UiPrompts &prompts, Change change, std::function<void()> clearFields);
// Starts runFormChange on behalf of the change's dialog (see startBound).
void startFormChange(UiPrompts &prompts, Change change, std::function<void()> clearFields);

// A row's deletion, asked in a "Delete" question that stays open while the
// deletion is sent: "Sure" sends it with that button disabled, then the
// notice, the awaited reload, `done` and the question closes; a failure
// keeps the question open for another try. "Cancel" runs `cancelled` and
// closes it. Returns the question (objectName "deleteDialog"), already open.
QWidget *openDeleteConfirmation(QWidget *parent, UiPrompts &prompts, ChangeRecord record,
                                std::function<QCoro::Task<bool>()> call,
                                std::function<QCoro::Task<void>()> reload, std::function<void()> done,
                                std::function<void()> cancelled);
