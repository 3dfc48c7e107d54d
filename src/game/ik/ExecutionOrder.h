#pragma once
// Several components may pose the same body after animation (spine and head, the aiming arm, the limbs), and
// their results depend on the order in which they run. Such a component is an ILateUpdatePriority: it runs its
// step in its own late update, unless an ExecutionOrder lists it and runs it at its place in the list, together
// with the one-shot actions it queued for itself just before its step. Main thread only.

#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Game::IK {

class ILateUpdatePriority : public Engine::Component {
public:
    static constexpr int16_t Unmanaged = -1;

    /// Unmanaged, or the component's index in the ExecutionOrder that runs it.
    virtual int16_t Priority() const = 0;
    virtual void SetPriority(int16_t priority) = 0;
    /// The component's step after animation (named apart from the engine's own late-update hook, which runs it
    /// only while unmanaged).
    virtual void LateUpdateStep() = 0;
};

class ExecutionOrder : public Engine::Component {
public:
    using Action = std::function<void()>;

    static void Describe(Engine::Fields& fields) { fields.Add("IKObjects", &ExecutionOrder::IKObjects); }

    /// The managed components in run order.
    std::vector<Engine::Ref<ILateUpdatePriority>> IKObjects;

    /// Runs `action` just before the component's step in every late update until the component clears it.
    /// Refused with an error when no managed component sits at the component's priority.
    void AddSpecialAction(ILateUpdatePriority& component, Action action);
    /// Forgets the component's actions; nothing for a component that has none.
    void Clear(ILateUpdatePriority& component);
    bool IsManaged(const ILateUpdatePriority& component) const;

private:
    void OnWake() override;
    void OnLateUpdate() override;

    std::map<int16_t, Engine::Ref<ILateUpdatePriority>> managedObjects;
    std::map<int16_t, std::vector<Action>> ikEventPrioity; ///< by the component's priority
};

} // namespace Game::IK
