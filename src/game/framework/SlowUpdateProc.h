#pragma once
// An interval timer owned by a component and advanced from its fixed step: it runs its action on the first
// advance and then whenever its countdown has run out, carrying the overshoot into the next period.

#include <functional>

namespace Game {

class SlowUpdateProc {
public:
    using SlowUpdateDelegate = std::function<void()>;

    SlowUpdateProc() = default;
    SlowUpdateProc(SlowUpdateDelegate action, float updateTime)
        : slowUpdate_(std::move(action)), updateTime_(updateTime) {}

    /// Advances by one fixed step of the frame loop, whoever calls it.
    void ProceedOnFixedUpdate();
    /// Advances by `deltaTime` seconds; a negative value means the frame's delta time.
    void ProceedOnFixedUpdate(float deltaTime);
    /// Runs the action now; with `resetTimer` the next firing is a full period away.
    void CallTick(bool resetTimer);
    void SetAction(SlowUpdateDelegate action) { slowUpdate_ = std::move(action); }

    float UpdateTime() const { return updateTime_; }
    void SetUpdateTime(float seconds) { updateTime_ = seconds; }
    /// Inside the action: the period plus the overshoot of the countdown when it fired, in seconds.
    float DeltaTime() const { return updateTime_ - updateCurrentTime_; }

private:
    SlowUpdateDelegate slowUpdate_;
    float updateTime_ = 1;        ///< seconds
    float updateCurrentTime_ = 0; ///< seconds until the next firing
};

} // namespace Game
