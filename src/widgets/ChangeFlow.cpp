#include "ChangeFlow.h"

#include "resources/ColorManager.h"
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

} // namespace

QString notSavedText()
{
    return QStringLiteral("Not saved: the server did not confirm the change.");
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
    try {
        QCoro::Task<bool> calling = change.call();
        stored = co_await whileAlive(dialog, std::move(calling));
    } catch (const RequestAborted &) {
        throw;
    } catch (const std::exception &error) {
        prompts.notice(QStringLiteral("Not saved: %1").arg(QString::fromUtf8(error.what())), ColorManager::red(),
                       NoticeKind::Replace);
        enable(button, true);
        co_return ChangeOutcome::Failed;
    }
    if (stored)
        prompts.notice(change.doneText, change.doneColour, NoticeKind::Replace);
    else
        prompts.notice(notSavedText(), ColorManager::red(), NoticeKind::Replace);

    if (change.reload && change.waitForReload) {
        try {
            QCoro::Task<void> reloading = change.reload();
            co_await whileAlive(dialog, std::move(reloading));
        } catch (const RequestAborted &) {
            throw;
        } catch (const std::exception &) {
            enable(button, true);
            co_return ChangeOutcome::Failed;
        }
    } else if (change.reload) {
        // The dialog closes now: the reload belongs to what it stood over.
        startBound(change.dialog->parent(), change.reload);
    }
    change.dialog->accept();
    co_return stored ? ChangeOutcome::Done : ChangeOutcome::Unconfirmed;
}
