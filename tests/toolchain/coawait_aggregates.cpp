// g++ 12 and co_await: what it gets wrong, as a program that counts.
//
// In a statement containing co_await, g++ 12.2 (Debian 12):
// - destroys twice every member with a destructor of a brace-initialised
//   aggregate temporary: a lambda's by-value captures, Awaiter{..., qpointer},
//   f(Options{.text = ...});
// - refuses a non-empty braced list that makes a std::initializer_list
//   (f({1, 2, 3}), QList<T>{...}): "array used as initializer".
// Literals, function results and other temporaries passed by value or by
// const reference are handled correctly. The console's rule: build such
// aggregates and lists into a named local first, then co_await.
//
// Build and run by hand: cmake --build build --target coawait_aggregates &&
// build/tests/toolchain/coawait_aggregates. A fixed compiler prints 0 twice.
#include <coroutine>
#include <cstdio>
#include <deque>
#include <exception>
#include <utility>

namespace {

std::deque<std::coroutine_handle<>> queue;

// Suspends once; main() resumes it, as an event loop would.
struct Yield
{
    bool await_ready() { return false; }
    void await_suspend(std::coroutine_handle<> h) { queue.push_back(h); }
    void await_resume() {}
};

// An eager task, like QCoro::Task: runs until its first suspension.
struct Task
{
    struct promise_type
    {
        std::coroutine_handle<> waiting;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct Final
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                auto next = h.promise().waiting;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
    explicit Task(std::coroutine_handle<promise_type> h) : handle(h) {}
    Task(Task &&other) noexcept : handle(std::exchange(other.handle, {})) {}
    ~Task()
    {
        if (handle)
            handle.destroy();
    }
    bool await_ready() { return handle.done(); }
    void await_suspend(std::coroutine_handle<> h) { handle.promise().waiting = h; }
    void await_resume() {}
};

// Counts constructions and destructions.
int alive = 0;
struct Counted
{
    Counted() { ++alive; }
    Counted(const Counted &) { ++alive; }
    Counted(Counted &&) noexcept { ++alive; }
    ~Counted() { --alive; }
};

template<typename F>
Task call(F f)
{
    co_await Yield{};
    f();
}

struct Awaiter
{
    Counted member;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) const { queue.push_back(h); }
    void await_resume() const {}
};

Task lambdaCapture() { co_await call([c = Counted()] { (void)c; }); }
Task aggregateAwaiter() { co_await Awaiter{Counted()}; }

int destroyedTooOften(Task (*body)())
{
    alive = 0;
    {
        Task task = body();
        while (!queue.empty()) {
            auto h = queue.front();
            queue.pop_front();
            h.resume();
        }
    }
    return -alive; // more destructions than constructions
}

} // namespace

int main()
{
    std::printf("lambda capture inside co_await, extra destructions: %d\n", destroyedTooOften(lambdaCapture));
    std::printf("aggregate awaiter inside co_await, extra destructions: %d\n", destroyedTooOften(aggregateAwaiter));
}
