#pragma once

#include "widgets/dialogs/ChangeFlow.h"

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

// The confirmed changes of the console's forms, whose fields belong to the
// page so that a dialog closed with Escape leaves its text for the next one.

// The questions they ask, "Sure" or "Cancel".
Question insertQuestion();
Question updateQuestion();
Question deleteQuestion();

// What a form does with the page's fields around a change.
struct FieldKeeping
{
    std::function<void()> clear; // empties the page's fields; may be empty
    bool declineCloses = true;   // "Cancel" on the question empties them and closes the dialog
};

// Runs the change (ChangeFlow) and then treats the page's fields:
// - "Cancel" on the question empties them and closes the dialog (unless
//   the form keeps its dialog open on a declined question);
// - once the change is stored and the list reloaded, the dialog is closed
//   and they are emptied;
// - a change not stored, or whose outcome is not known, keeps the dialog
//   open with its text.
QCoro::Task<ChangeOutcome> runFormChange(UiPrompts &prompts, Change change, FieldKeeping keeping);
// Starts runFormChange on behalf of the change's dialog (see startBound).
void startFormChange(UiPrompts &prompts, Change change, FieldKeeping keeping);

// A row's deletion, asked in a "Delete" question that stays open while the
// deletion is sent: "Sure" sends it with that button disabled, then the
// notice, the awaited reload, `done` and the question closes; a failure
// keeps the question open for another try. "Cancel" runs `cancelled` and
// closes it. Returns the question (objectName "deleteDialog"), already open.
QWidget *openDeleteConfirmation(QWidget *parent, UiPrompts &prompts, ChangeRecord record,
                                std::function<QCoro::Task<bool>()> call,
                                std::function<QCoro::Task<void>()> reload, std::function<void()> done,
                                std::function<void()> cancelled);
