/*
 * Starts detached work under its owner's request scope and handles whatever escapes it, since no
 * caller awaits the result.
 */
#include "BoundWork.h"

#include "services/net/ConsoleLog.h"
#include "services/net/RequestOwner.h"

namespace {

// The QPointer turns null when the owner dies, which silences late errors; RequestAborted is
// dropped either way.
QCoro::Task<void> settle(QPointer<QObject> owner, QCoro::Task<void> work)
{
    try {
        co_await std::move(work);
    } catch (const RequestAborted &) {
    } catch (const std::exception &error) {
        if (owner)
            consolePrint(QString::fromUtf8(error.what()));
    } catch (...) {
        if (owner)
            consolePrint(QStringLiteral("Unknown failure"));
    }
}

} // namespace

void startBound(QObject *owner, std::function<QCoro::Task<void>()> work)
{
    const RequestOwnerScope scope(owner);
    settle(owner, work());
}
