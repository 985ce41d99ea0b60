#pragma once

#include "services/changes/ChangeJournal.h"
#include "services/net/FailureReason.h"
#include "services/changes/UiPrompts.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;

// One change confirmed by the operator, made from a dialog. Every change of
// the console runs through runChange, in this order:
//   ask (optional) → call, its button disabled → notice → reload → close.
// - Stored (true): `doneText`, the reload, and the dialog closes. A reload
//   that fails does not undo the change: the notice says the change was
//   stored and the list could not be reloaded, and the page shows its stale
//   state.
// - Not stored (false, or the call raised with a clear refusal): an error
//   notice gives the reason, and the dialog stays open with what the operator
//   entered; the button is enabled again for another try. Nothing reloads.
// - No answer (a timeout or a dropped connection after sending): the change
//   may or may not have been applied. A warning says so, the list is
//   reloaded to show what the back end holds, and the dialog stays open.
// The dialog keeps the record it was opened for: the call acts on it, never
// on whatever row a reload has put in its place.
// On a profile marked as production, a change with a `record` is asked
// about once more, last before it is sent, naming the profile
// (productionQuestion); "No" sends nothing.
// A change with a `record` is journalled (ChangeJournal): it is not sent
// when the journal cannot be written, and its outcome is on disk before the
// operator is told; a journal that fails afterwards is an error notice too.
struct Change
{
    QDialog *dialog = nullptr;
    QAbstractButton *button = nullptr;
    std::optional<Question> question;
    // True: stored; false: another success status; raises: not stored.
    std::function<QCoro::Task<bool>()> call;
    QString doneText;
    Severity doneSeverity = Severity::Success;
    std::function<QCoro::Task<void>()> reload; // may be empty
    bool waitForReload = true; // false: the reload starts and the dialog closes at once
    std::optional<ChangeRecord> record;
};

enum class ChangeOutcome {
    Declined,    // the operator answered the question with no
    Dismissed,   // the question was put away unanswered: nothing changes
    Failed,      // the call failed: not stored; the dialog is open
    Unconfirmed, // the back end did not confirm (false); the dialog is open
    Uncertain,   // no answer: it may have been stored; reloaded, the dialog is open
    Done,        // stored; the dialog was closed
};

// Runs the change. When the dialog is destroyed meanwhile, raises
// RequestAborted instead of touching it (startBound lets that pass quietly).
QCoro::Task<ChangeOutcome> runChange(UiPrompts &prompts, Change change);

// The text of the error notice for a change the back end did not confirm.
QString notSavedText();
// The notice of a change that failed for `reason`.
Notice changeFailedNotice(const FailureReason &reason);
