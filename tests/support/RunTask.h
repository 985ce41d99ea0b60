#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

// Runs a task to its end in a nested event loop and returns its result, or
// rethrows its exception. (QCoro::waitFor in QCoro 0.8 never returns when the
// task throws; this wrapper catches inside the coroutine and rethrows here.)
namespace detail_run_task {

template <class T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail_run_task

template <class T>
T runTask(QCoro::Task<T> task)
{
    auto outcome = QCoro::waitFor(detail_run_task::settle(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

// The same for a task without a result.
inline void runTask(QCoro::Task<void> task)
{
    std::exception_ptr error;
    auto settle = [](QCoro::Task<void> inner, std::exception_ptr &caught) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
        }
    };
    QCoro::waitFor(settle(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}
