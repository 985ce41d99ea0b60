#include "ChangeFlow.h"

#include "services/BoundWork.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

namespace {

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

QCoro::Task<ChangeOutcome> runChange(UiPrompts &prompts, Change change)
{
    const QPointer<QObject> dialog(change.dialog);
    const QPointer<QAbstractButton> button(change.button);
    if (change.question) {
        QCoro::Task<bool> asking = prompts.confirm(*change.question);
        if (!co_await whileAlive(dialog, std::move(asking)))
            co_return ChangeOutcome::Declined;
    }

    enable(button, false);
    bool stored = false;
    std::optional<FailureReason> failure;
    try {
        QCoro::Task<bool> calling = change.call();
        stored = co_await whileAlive(dialog, std::move(calling));
    } catch (const RequestAborted &) {
        throw;
    } catch (const std::exception &error) {
        failure = failureReason(error);
    }

    if (failure && failure->outcomeUnknown()) {
        QString text = QStringLiteral("The change may or may not have been applied (%1)").arg(failure->text);
        if (change.reload) {
            QCoro::Task<std::optional<FailureReason>> reloading = reloadAfter(dialog, change);
            const std::optional<FailureReason> reloadFailure = co_await std::move(reloading);
            text += reloadFailure ? QStringLiteral("; ") + reloadFailedText(*reloadFailure)
                                  : QStringLiteral("; the list now shows what the back end holds");
        }
        prompts.notice({text + u'.', Severity::Warning});
        enable(button, true);
        co_return ChangeOutcome::Uncertain;
    }
    if (failure || !stored) {
        prompts.notice(failure ? changeFailedNotice(*failure) : Notice{notSavedText(), Severity::Error});
        enable(button, true);
        co_return failure ? ChangeOutcome::Failed : ChangeOutcome::Unconfirmed;
    }

    prompts.notice({change.doneText, change.doneSeverity});
    if (change.reload && change.waitForReload) {
        QCoro::Task<std::optional<FailureReason>> reloading = reloadAfter(dialog, change);
        if (const std::optional<FailureReason> reloadFailure = co_await std::move(reloading))
            prompts.notice({change.doneText + QStringLiteral(" — but ") + reloadFailedText(*reloadFailure),
                            Severity::Warning});
    } else if (change.reload) {
        // The dialog closes now: the reload belongs to what it stood over.
        startBound(change.dialog->parent(), change.reload);
    }
    change.dialog->accept();
    co_return ChangeOutcome::Done;
}
