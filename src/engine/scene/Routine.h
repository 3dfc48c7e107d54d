#pragma once
// Timed sequences as C++20 coroutines. A routine runs to its first wait inside the call that starts it,
// can await another routine (which then runs nested), and can be stopped, also from inside itself.
// It ends with its object's deactivation or destruction, not with its component's disabling.
//
//     Routine Barrier::Lift() {
//         for (float t = 0; t < LiftTime; t += Time::Delta()) { ...; co_await NextFrame(); }
//     }
//     StartRoutine(Lift());
//
// A routine takes its arguments by value and is never a capturing lambda: it outlives the call that starts it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace Engine {

class Routine {
public:
    struct promise_type {
        uint32_t Entry = UINT32_MAX; ///< the scheduler slot of the chain this frame belongs to
        std::coroutine_handle<> Parent;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Awaiting a routine runs it nested; an exception inside it reaches the awaiting routine.
    struct Awaiter {
        Handle Child;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
        void await_resume();
    };
    Awaiter operator co_await() && noexcept { return {handle_}; }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

/// What a routine waits for.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, NextFixedStep, EndOfFrame };

struct WaitAwaiter {
    WaitKind Kind;
    double Amount = 0;
    std::function<bool()> Condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> routine);
    void await_resume() const noexcept {}
};

/// Resumes in the next frame, after the per-frame step.
WaitAwaiter NextFrame();
/// Resumes once this many seconds of game time have passed (stopped while the time scale is 0).
WaitAwaiter Wait(float seconds);
/// Resumes once this many seconds of real time have passed.
WaitAwaiter WaitReal(float seconds);
/// Resumes in the first frame in which the condition holds (checked from the next frame on).
WaitAwaiter WaitUntil(std::function<bool()> condition);
/// Resumes after the next fixed step's physics and contact callbacks.
WaitAwaiter NextFixedStep();
/// Resumes after this frame has been drawn.
WaitAwaiter EndOfFrame();

} // namespace Engine
