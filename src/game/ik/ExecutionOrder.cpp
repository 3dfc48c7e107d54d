/*
 * Runs the components of an authored list one after another in the late update. OnWake gives them
 * their list index as priority, and that index is also the key under which their actions are
 * stored, so waking must come before queuing an action. OnLateUpdate then walks the indexes,
 * running a component's actions ahead of its step.
 */
#include "game/ik/ExecutionOrder.h"

#include "engine/core/Log.h"

namespace Game::IK {

static const bool executionOrderRegistered = Engine::Register<ExecutionOrder>();

void ExecutionOrder::OnWake() {
    for (size_t k = 0; k < IKObjects.size(); ++k) {
        ILateUpdatePriority* component = IKObjects[k].Get();
        if (!component) {
            // The rest of the list stays unmanaged and runs itself.
            Engine::Log::Error("{}: IKObjects entry {} is no late-update component; the entries after it run "
                               "themselves",
                               DebugName(), k);
            return;
        }
        auto index = int16_t(k);
        managedObjects[index] = component;
        component->SetPriority(index);
    }
}

void ExecutionOrder::AddSpecialAction(ILateUpdatePriority& component, Action action) {
    if (!IsManaged(component)) {
        Engine::Log::Error("{}: attempt to add IK execution order event for not managed object", DebugName());
        return;
    }
    ikEventPrioity[component.Priority()].push_back(std::move(action));
}

void ExecutionOrder::Clear(ILateUpdatePriority& component) {
    auto found = ikEventPrioity.find(component.Priority());
    if (found != ikEventPrioity.end()) found->second.clear();
}

bool ExecutionOrder::IsManaged(const ILateUpdatePriority& component) const {
    // Unmanaged (-1) is no key, as keys count up from 0. The pointer comparison rejects a
    // component whose index was given by another ExecutionOrder.
    auto found = managedObjects.find(component.Priority());
    return found != managedObjects.end() && found->second.Get() == &component;
}

void ExecutionOrder::OnLateUpdate() {
    // The map is sorted by index, so this is list order.
    for (auto& [index, entry] : managedObjects) {
        ILateUpdatePriority* component = entry.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (auto actions = ikEventPrioity.find(index); actions != ikEventPrioity.end()) {
            // A copy, so that an action may clear or add actions without changing the list being run.
            std::vector<Action> run = actions->second;
            for (Action& action : run) action();
        }
        // Tested again, because an action may have switched the component off.
        if (component->IsActiveAndEnabled()) component->LateUpdateStep();
    }
}

} // namespace Game::IK
