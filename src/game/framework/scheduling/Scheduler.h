#pragma once
// Runs timed triggers: a caller hands it targets and a per-target effect, and every target gets a trigger
// that calls the effect a fixed number of times, once per period. Triggers of one period share one interval
// timer; the effects run in the late update.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/scheduling/TimedTrigger.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Game::EventScheduling {

/// Targets and the effect that each of them receives per tick.
template <class T>
struct TriggerContext {
    std::vector<T*> Targets;
    std::function<void(T& target, int tick)> Strategy;
};

class Scheduler : public Engine::Component {
public:
    /// The scheduler of the loaded scenes, found on first use; null when there is none.
    static Scheduler* Instance();

    /// Adds a trigger to every target, in order, and returns them.
    template <class T>
    std::vector<TimedTrigger*> Enqueue(const TriggerContext<T>& context, int lifespan, float period) {
        std::vector<TimedTrigger*> added;
        for (T* target : context.Targets) {
            Engine::Ref<T> ref = target;
            auto strategy = context.Strategy;
            added.push_back(&AddTrigger(
                *target,
                [ref, strategy](int tick) {
                    if (T* t = ref.Get()) strategy(*t, tick);
                },
                lifespan, period));
        }
        Schedule(added, period);
        return added;
    }

    size_t PeriodCount() const { return triggers_.size(); }

private:
    TimedTrigger& AddTrigger(Engine::Component& target, std::function<void(int)> effect, int lifespan, float period);
    void Schedule(const std::vector<TimedTrigger*>& added, float period);
    void OnFixedStep() override;
    void OnLateUpdate() override;
    void Forget(TimedTrigger& trigger);

    std::map<float, std::vector<Engine::Ref<TimedTrigger>>> triggers_;
    std::vector<std::unique_ptr<SlowUpdateProc>> slowProcs_;
    std::deque<Engine::Ref<TimedTrigger>> awaitingExecution_;
};

} // namespace Game::EventScheduling
