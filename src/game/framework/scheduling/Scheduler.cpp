/*
 * Moves triggers through two stages. On the fixed step a period's timer, when due, puts that
 * period's whole trigger list into awaitingExecution_; on the late update the queue is emptied,
 * with at most one MoveNext per entry. triggers_ and slowProcs_ are matched by period, which is
 * the key of one and the interval of the other, so Schedule starts a timer just for a period that
 * has none.
 */
#include "game/framework/scheduling/Scheduler.h"

#include "engine/scene/World.h"
#include "game/framework/Registered.h"

namespace Game::EventScheduling {

static const bool schedulerRegistered =
    Engine::Register<Scheduler>() && Engine::Register<TimedTrigger>({.PlacedBy = Engine::Placement::Code});

Scheduler* Scheduler::Instance() { return RegisteredOrFound<Scheduler>(); }

TimedTrigger& Scheduler::AddTrigger(Engine::Component& target, std::function<void(int)> effect, int lifespan,
                                    float period) {
    TimedTrigger& trigger = target.Owner().Add<TimedTrigger>();
    trigger.Init(target, std::move(effect), lifespan, period);
    return trigger;
}

void Scheduler::Schedule(const std::vector<TimedTrigger*>& added, float period) {
    auto& list = triggers_[period];
    for (TimedTrigger* trigger : added) list.emplace_back(trigger);
    for (auto& proc : slowProcs_)
        if (proc->UpdateTime() == period) return; // the period's timer serves the new triggers too
    slowProcs_.push_back(std::make_unique<SlowUpdateProc>(
        [this, period] {
            auto found = triggers_.find(period);
            if (found == triggers_.end()) return;
            for (auto& trigger : found->second) awaitingExecution_.push_back(trigger);
        },
        period));
}

void Scheduler::OnFixedStep() {
    // Dead references go first, so that a period whose last trigger was destroyed shows an empty
    // list below and loses its timer and its map entry together.
    for (auto& [period, list] : triggers_) std::erase_if(list, [](const Engine::Ref<TimedTrigger>& t) { return !t; });
    std::erase_if(slowProcs_, [this](const std::unique_ptr<SlowUpdateProc>& proc) {
        auto found = triggers_.find(proc->UpdateTime());
        if (found != triggers_.end() && !found->second.empty()) return false;
        if (found != triggers_.end()) triggers_.erase(found);
        return true;
    });
    for (size_t i = 0; i < slowProcs_.size(); ++i) slowProcs_[i]->ProceedOnFixedUpdate();
}

void Scheduler::OnLateUpdate() {
    while (!awaitingExecution_.empty()) {
        TimedTrigger* trigger = awaitingExecution_.front().Get();
        awaitingExecution_.pop_front();
        // Several fixed steps can precede one late update, so a trigger may be queued twice; the
        // second entry is skipped once the first has ended it.
        if (!trigger || trigger->IsDestroying() || trigger->Ended()) continue;
        bool goesOn = trigger->MoveNext();
        if (!goesOn || !trigger->IsActiveAndEnabled()) {
            Forget(*trigger);
            // Marked before Destroy, so that OnDestroy finds ended_ set and returns at once.
            trigger->MarkEnded();
            trigger->InvokeEndAction();
            Engine::Destroy(*trigger);
        }
    }
}

void Scheduler::Forget(TimedTrigger& trigger) {
    auto found = triggers_.find(trigger.Period());
    if (found == triggers_.end()) return;
    std::erase_if(found->second, [&](const Engine::Ref<TimedTrigger>& t) { return t.Get() == &trigger || !t; });
}

} // namespace Game::EventScheduling
