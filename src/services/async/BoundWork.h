#pragma once

#include "services/net/ApiException.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <type_traits>

// Starts work that nobody awaits (a fetch on Refresh, an export, a change
// flow) on behalf of `owner`, a page or dialog:
// - requests the work sends belong to the owner and are aborted when the
//   owner is destroyed (see RequestOwnerScope);
// - an exception that escapes the work is written to the console log,
//   unless the owner is already gone or the request was abandoned with it.
// The work must not touch the owner after a co_await unless guarded:
// whileAlive() is the guard.
void startBound(QObject *owner, std::function<QCoro::Task<void>()> work);

// The result of `task`, or RequestAborted when `owner` was destroyed while
// it ran: the awaiting code then unwinds without touching the owner.
template<class T>
QCoro::Task<T> whileAlive(QPointer<QObject> owner, QCoro::Task<T> task)
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result = true;
        } else {
            result.emplace(co_await std::move(task));
        }
    } catch (...) {
        if (!owner)
            throw RequestAborted();
        throw;
    }
    if (!owner)
        throw RequestAborted();
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*result);
}
