#pragma once
// Calls an effect on a target a fixed number of times, once per period, for the scheduler. It sits on the
// target's object and ends (destroying itself) when its ticks are done or its target is gone or switched off.

#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace Game::EventScheduling {

class TimedTrigger : public Engine::Component {
public:
    void Init(Engine::Component& target, std::function<void(int)> effect, int lifespan, float period);
    /// The target exists and is active and enabled.
    bool IsValid() const;
    /// Calls the effect with the current tick and counts it; false when the trigger is not valid or done.
    bool MoveNext();
    int Current() const { return localTime_; }
    /// Destroys the trigger.
    void Reset();
    void SubscribeOnFinish(std::function<void()> action) { endEffects_.push_back(std::move(action)); }
    /// Runs the end actions once and forgets them.
    void InvokeEndAction();

    /// The scheduler has ended this trigger; a second turn in the same frame is skipped.
    bool Ended() const { return ended_; }
    void MarkEnded() { ended_ = true; }

    float Period() const { return period_; }

private:
    Engine::Ref<Engine::Component> target_;
    std::function<void(int)> effect_;
    std::vector<std::function<void()>> endEffects_;
    int lifespan_ = 0;
    int localTime_ = 0;
    float period_ = 0.1f; ///< seconds
    bool ended_ = false;

    void OnDestroy() override;
};

} // namespace Game::EventScheduling
