/*
 * Carries one change from the confirming questions through the call to the notice, the journal
 * entry and the reload. runChange is a coroutine that waits in several places, and each wait is
 * tied to the dialog, which may close meanwhile. Every result after sending is journalled before
 * it is shown, if the change has a record. Only a stored change closes the dialog; the other
 * outcomes leave it open with its button enabled again.
 */
#include "ChangeFlow.h"

#include "services/async/BoundWork.h"
#include "services/async/Clock.h"
#include "services/changes/ProductionQuestion.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

namespace {

// The button may be destroyed during a wait; the QPointer is then null and nothing is done.
void enable(const QPointer<QAbstractButton> &button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

NoticeAction actionFor(const FailureReason &reason)
{
    if (reason.needsSettings())
        return {NoticeAction::Kind::ConnectionSettings, {}};
    return {};
}

// Reloads after the change; the reason the reload failed, if it did.
QCoro::Task<std::optional<FailureReason>> reloadAfter(const QPointer<QObject> &dialog, const Change &change)
{
    try {
        QCoro::Task<void> reloading = change.reload();
        co_await whileAlive(dialog, std::move(reloading));
    } catch (const RequestAborted &) {
        // Passed on and not returned as a reason: the dialog has gone, so there is nobody to tell
        // that the reload failed.
        throw;
    } catch (const std::exception &error) {
        co_return failureReason(error);
    }
    co_return std::nullopt;
}

QString reloadFailedText(const FailureReason &reason)
{
    return QStringLiteral("the list could not be reloaded: %1").arg(reason.text);
}

// Writes the change's outcome to the journal; the notice to show when that failed.
std::optional<Notice> journal(const Change &change, const QString &outcome, const QString &reason)
{
    // A change without a record leaves no trace in the journal; runChange also skips the
    // writability check and the production question for it.
    if (!change.record)
        return std::nullopt;
    const JournalEntry entry{Clock::now().toUTC().toString(Qt::ISODateWithMs), ChangeJournal::operatingSystemAccount(),
                             ChangeJournal::deploymentName(), *change.record,   outcome, reason,
                             ChangeJournal::profileName()};
    try {
        ChangeJournal::current().append(entry);
    } catch (const JournalError &error) {
        // Returned as a notice and not thrown, because the change has already been sent by now: a
        // failing journal must not alter the outcome that is reported.
        return Notice{QStringLiteral("The change journal could not be written: %1").arg(QString::fromStdString(error.what())),
                      Severity::Error, NoticeKind::Queue};
    }
    return std::nullopt;
}

// Shows the outcome, then any failure of the journal after it.
void tell(UiPrompts &prompts, Notice outcome, const std::optional<Notice> &journalFailure)
{
    prompts.notice(std::move(outcome));
    if (journalFailure)
        prompts.notice(*journalFailure);
}

} // namespace

QString notSavedText()
{
    return QStringLiteral("Not saved: the server did not confirm the change.");
}

Notice changeFailedNotice(const FailureReason &reason)
{
    return {QStringLiteral("Not saved: %1").arg(reason.text), Severity::Error, NoticeKind::Replace,
            actionFor(reason)};
}

// The change is taken by value and so lives as long as the coroutine; prompts is only a reference
// and must outlive every wait.
QCoro::Task<ChangeOutcome> runChange(UiPrompts &prompts, Change change)
{
    const QPointer<QObject> dialog(change.dialog);
    const QPointer<QAbstractButton> button(change.button);
    if (change.record) {
        try {
            // Checked before anything is asked or sent, so a journal known to be unwritable stops
            // the change while it can still be stopped.
            ChangeJournal::current().checkWritable();
        } catch (const JournalError &error) {
            prompts.notice({QStringLiteral("Not sent: the change journal cannot be written (%1).")
                                .arg(QString::fromStdString(error.what())),
                            Severity::Error});
            co_return ChangeOutcome::Failed;
        }
    }
    if (change.question) {
        QCoro::Task<std::optional<bool>> asking = prompts.ask(*change.question);
        const std::optional<bool> answer = co_await whileAlive(dialog, std::move(asking));
        // No answer means the question was dismissed, false that it was declined. In both cases
        // nothing was sent, so nothing is journalled.
        if (!answer)
            co_return ChangeOutcome::Dismissed;
        if (!*answer)
            co_return ChangeOutcome::Declined;
    }
    // Last before sending, and after any other question: the deployment it goes to.
    if (const std::optional<Question> production = change.record ? productionQuestion(*change.record) : std::nullopt) {
        QCoro::Task<std::optional<bool>> asking = prompts.ask(*production);
        const std::optional<bool> answer = co_await whileAlive(dialog, std::move(asking));
        if (!answer)
            co_return ChangeOutcome::Dismissed;
        if (!*answer)
            co_return ChangeOutcome::Declined;
    }

    // Disabled only now, so the returns above need not enable it again. From here on it prevents a
    // second sending while the first is on its way.
    enable(button, false);
    bool stored = false;
    std::optional<FailureReason> failure;
    try {
        QCoro::Task<bool> calling = change.call();
        stored = co_await whileAlive(dialog, std::move(calling));
    } catch (const RequestAborted &) {
        // The dialog went while the change was on its way: it may have been applied.
        journal(change, QStringLiteral("uncertain"), QStringLiteral("the dialog closed before the answer came"));
        throw;
    } catch (const std::exception &error) {
        // Kept for later because co_await is not allowed inside a catch block, and the uncertain
        // case below waits for a reload.
        failure = failureReason(error);
    }

    // Tested before the plain failure: a change that may have been applied must not be announced
    // as "Not saved".
    if (failure && failure->outcomeUnknown()) {
        // Written before the reload is awaited, so the entry stands even if the dialog closes
        // during the reload and the coroutine ends there.
        const std::optional<Notice> journalFailure = journal(change, QStringLiteral("uncertain"), failure->text);
        QString text = QStringLiteral("The change may or may not have been applied (%1)").arg(failure->text);
        if (change.reload) {
            QCoro::Task<std::optional<FailureReason>> reloading = reloadAfter(dialog, change);
            const std::optional<FailureReason> reloadFailure = co_await std::move(reloading);
            // The reload lets the user see whether the change took effect, so the notice says
            // whether the list can be relied on for that.
            text += reloadFailure ? QStringLiteral("; ") + reloadFailedText(*reloadFailure)
                                  : QStringLiteral("; the list now shows what the back end holds");
        }
        tell(prompts, {text + u'.', Severity::Warning}, journalFailure);
        enable(button, true);
        co_return ChangeOutcome::Uncertain;
    }
    // Two cases meet here: the call threw, or it returned false without an error. The first gives
    // Failed with its reason, the second Unconfirmed with the fixed text.
    if (failure || !stored) {
        const std::optional<Notice> journalFailure =
            failure ? journal(change, QStringLiteral("failed"), failure->text)
                    : journal(change, QStringLiteral("not confirmed"), notSavedText());
        tell(prompts, failure ? changeFailedNotice(*failure) : Notice{notSavedText(), Severity::Error}, journalFailure);
        enable(button, true);
        co_return failure ? ChangeOutcome::Failed : ChangeOutcome::Unconfirmed;
    }

    tell(prompts, {change.doneText, change.doneSeverity}, journal(change, QStringLiteral("stored"), {}));
    // The dialog stays open until this reload ends. A failed reload only adds a warning, such as
    // "Saved — but the list could not be reloaded: ..." for the done text "Saved"; the outcome is
    // still Done, since the change is stored.
    if (change.reload && change.waitForReload) {
        QCoro::Task<std::optional<FailureReason>> reloading = reloadAfter(dialog, change);
        if (const std::optional<FailureReason> reloadFailure = co_await std::move(reloading))
            prompts.notice({change.doneText + QStringLiteral(" — but ") + reloadFailedText(*reloadFailure),
                            Severity::Warning});
    } else if (change.reload) {
        // The dialog closes now: the reload belongs to what it stood over.
        startBound(change.dialog->parent(), change.reload);
    }
    // Comes last, after the parent has been read for the reload, because accepting may be the end
    // of the dialog. The button stays disabled, as no second sending should follow.
    change.dialog->accept();
    co_return ChangeOutcome::Done;
}
