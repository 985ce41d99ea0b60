#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>

// Awaited by a coroutine on the interface thread to let the event loop run
// once (paint, input, timers) before it goes on: long work done in slices
// this way never holds the interface for more than one slice.
struct NextEventLoopTurn
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> resume) const
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [resume] { resume.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};
