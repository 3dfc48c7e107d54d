#pragma once
// Class-wide state that belongs to one run of the game. Every RunStatic is put back to its initial value
// when the run ends, so a relaunch inside one process starts as fresh as a new process.
// Main thread only.

#include <functional>
#include <memory>

namespace Engine {

namespace RunState {
/// Registers a reset; called once per RunStatic.
void OnReset(std::function<void()> reset);
/// Ends the run: every RunStatic is reset, latest registered first.
void ResetAll();
} // namespace RunState

/// A value that lives for one run. Declare it static (function-local or class member).
template <class T>
class RunStatic {
public:
    template <class... A>
    explicit RunStatic(A... initial) : make_([=] { return std::make_unique<T>(initial...); }) {
        value_ = make_();
        RunState::OnReset([this] { value_ = make_(); });
    }
    RunStatic(const RunStatic&) = delete;
    RunStatic& operator=(const RunStatic&) = delete;

    T& operator*() { return *value_; }
    T* operator->() { return value_.get(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

private:
    std::function<std::unique_ptr<T>()> make_;
    std::unique_ptr<T> value_;
};

} // namespace Engine
