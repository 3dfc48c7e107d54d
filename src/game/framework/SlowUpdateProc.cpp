/*
 * Counts down by the time handed in and runs the stored action at most once per advance, before
 * taking off that time.
 */
#include "game/framework/SlowUpdateProc.h"

#include "engine/scene/Time.h"

namespace Game {

void SlowUpdateProc::ProceedOnFixedUpdate() { ProceedOnFixedUpdate(Engine::Time::FixedDelta()); }

void SlowUpdateProc::ProceedOnFixedUpdate(float deltaTime) {
    if (deltaTime < 0) deltaTime = Engine::Time::Delta();
    if (updateCurrentTime_ <= 0) {
        if (slowUpdate_) slowUpdate_();
        // Added, not assigned: at -0.25 with a period of 1, the next countdown starts from 0.75.
        updateCurrentTime_ += updateTime_;
    }
    updateCurrentTime_ -= deltaTime;
}

void SlowUpdateProc::CallTick(bool resetTimer) {
    if (slowUpdate_) slowUpdate_();
    if (resetTimer) updateCurrentTime_ = updateTime_;
}

} // namespace Game
