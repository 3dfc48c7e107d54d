/*
 * Holds one target's effect and tick count. MoveNext advances it on the scheduler's call, and both
 * the scheduler's ending and an outside destruction lead to InvokeEndAction.
 */
#include "game/framework/scheduling/TimedTrigger.h"

#include "engine/scene/SceneObject.h"

namespace Game::EventScheduling {

void TimedTrigger::Init(Engine::Component& target, std::function<void(int)> effect, int lifespan, float period) {
    target_ = &target;
    effect_ = std::move(effect);
    lifespan_ = lifespan;
    period_ = period;
    localTime_ = 0;
}

bool TimedTrigger::IsValid() const {
    Engine::Component* target = target_.Get();
    return target && target->IsActiveAndEnabled();
}

bool TimedTrigger::MoveNext() {
    if (!IsValid()) return false;
    if (effect_) effect_(localTime_);
    ++localTime_;
    // A lifespan of 3 gives ticks 0, 1 and 2; the third call already returns false.
    return localTime_ < lifespan_;
}

void TimedTrigger::Reset() { Engine::Destroy(*this); }

// Destroyed with its target (or anything else) before the scheduler ended it: it ends here, once.
void TimedTrigger::OnDestroy() {
    if (ended_) return;
    ended_ = true;
    InvokeEndAction();
}

void TimedTrigger::InvokeEndAction() {
    // Moved out first, so an action that subscribes another does not disturb the loop.
    auto actions = std::move(endEffects_);
    endEffects_.clear();
    for (auto& action : actions) action();
}

} // namespace Game::EventScheduling
