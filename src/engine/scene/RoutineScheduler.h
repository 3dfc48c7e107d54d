#pragma once
// Runs routines and delayed calls for the world. Engine-internal: game code uses Component::StartRoutine,
// Component::Invoke and the waits of Routine.h.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <vector>

namespace Engine {

struct ClockState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const ClockState& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(uint32_t index, uint32_t generation);
    bool IsRunning(uint32_t index, uint32_t generation) const;
    void StopAllOf(Component& owner);
    size_t RunningCount() const { return used_; }

    /// Resumes routines whose frame-phase waits are over (frames, game and real seconds, conditions).
    void RunFrameWaits();
    void BeginFixedStep() { ++fixedSteps_; }
    void RunFixedStepWaits();
    void RunEndOfFrameWaits();

    TimerHandle AddTimer(Component* owner, std::function<void()> call, float delay, float repeat);
    void CancelTimer(uint64_t id);
    void CancelTimersOf(Component& owner);
    void RunTimers();

    /// Destroys every routine and timer (the end of a run).
    void Clear();

    // Used by the awaiters of Routine.h.
    void SuspendCurrent(WaitKind kind, double amount, std::function<bool()> condition);
    uint32_t Current() const { return current_; }
    void SetInnermost(uint32_t entry, std::coroutine_handle<> innermost);

private:
    struct Entry {
        uint32_t Generation = 1;
        bool Used = false;
        Component* Owner = nullptr;
        Routine::Handle Root;
        std::coroutine_handle<> Innermost;
        WaitKind Kind = WaitKind::None;
        double Until = 0;
        uint64_t Target = 0;
        std::function<bool()> Condition;
        int Running = 0;
        bool Stopped = false;
        uint32_t NextFree = UINT32_MAX;
    };
    struct Timer {
        uint64_t Id = 0;
        Handle Owner;
        bool HasOwner = false;
        std::function<void()> Call;
        double Due = 0;
        float Repeat = 0;
        bool Dead = false;
    };

    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void RunWaits(bool (RoutineScheduler::*due)(const Entry&) const);
    bool FrameDue(const Entry& e) const;
    bool FixedDue(const Entry& e) const;
    bool EndDue(const Entry& e) const;

    const ClockState& clock_;
    std::vector<Entry> entries_;
    uint32_t firstFree_ = UINT32_MAX;
    size_t used_ = 0;
    uint32_t current_ = UINT32_MAX;
    uint64_t fixedSteps_ = 0;
    bool inEndOfFrame_ = false;

    std::vector<Timer> timers_;
    uint64_t nextTimerId_ = 1;
};

} // namespace Engine
