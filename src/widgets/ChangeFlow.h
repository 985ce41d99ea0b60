#pragma once

#include "services/UiPrompts.h"

#include <QColor>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;

// One change confirmed by the operator, made from a dialog. Every change of
// the console runs through runChange, in this order:
//   ask (optional) → call, its button disabled → notice → reload → close.
// - The notice is `doneText` when the back end stored the change (true) and a
//   red "not saved" notice when it answered with another success status (false).
// - When the call raises, a red notice says so and the dialog stays open with
//   what the operator entered; the button is enabled again for another try.
// - A reload that is waited for and fails leaves the dialog open too (the
//   change stands; the reload has told the operator).
// The dialog keeps the record it was opened for: the call acts on it, never
// on whatever row a reload has put in its place.
struct Change
{
    QDialog *dialog = nullptr;
    QAbstractButton *button = nullptr;
    std::optional<Question> question;
    // True: stored; false: another success status; raises: not stored.
    std::function<QCoro::Task<bool>()> call;
    QString doneText;
    std::optional<QColor> doneColour; // nullopt: the notices' default colour
    std::function<QCoro::Task<void>()> reload; // may be empty
    bool waitForReload = true; // false: the reload starts and the dialog closes at once
};

enum class ChangeOutcome {
    Declined,    // the operator answered the question with no
    Failed,      // the call or the awaited reload failed; the dialog is open
    Unconfirmed, // the back end did not confirm (false); the dialog was closed
    Done,        // stored; the dialog was closed
};

// Runs the change. When the dialog is destroyed meanwhile, raises
// RequestAborted instead of touching it (startBound lets that pass quietly).
QCoro::Task<ChangeOutcome> runChange(UiPrompts &prompts, Change change);

// The text of the red notice for a change the back end did not confirm.
QString notSavedText();
