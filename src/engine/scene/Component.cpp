/*
 * Links components to the world that runs them. Enabling, routines and timers are passed on to the
 * World reached through the owner, while handles look up the current world by number. The base
 * versions of the step and stay hooks double as detectors: when one runs, it clears a flag on the
 * shared ComponentType, and the Hooks functions use the stay flags to tell which objects can be
 * passed over.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so an inactive, unawakened or dying component changes its
    // setting without the world being told.
    if (!owner_ || !owner_->ActiveInHierarchy() || !awake_ || destroying_) return;
    // live_ is compared as well, so that the world is not told twice of the same state.
    if (enabled && !live_)
        owner_->world_.ComponentBecameLive(*this);
    else if (!enabled && live_)
        owner_->world_.ComponentStoppedLive(*this);
}

bool Component::IsActiveAndEnabled() const { return live_; }
bool Component::IsDestroying() const { return destroying_ || (owner_ && owner_->IsDestroying()); }

std::string Component::DebugName() const {
    return (owner_ ? owner_->DebugName() : std::string("(detached)")) + ":" + (type_ ? type_->Name : "Component");
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts here; a disabled component on an active object may still
    // start routines.
    if (!owner_ || !owner_->ActiveInHierarchy()) {
        Log::Warning("{}: a routine cannot start while the object is inactive", DebugName());
        return {};
    }
    return owner_->world_.Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    // The caller's handle is emptied, so it tests false afterwards.
    handle = {};
}

void Component::StopAllRoutines() {
    if (owner_) owner_->world_.Routines().StopAllOf(*this);
}

TimerHandle Component::Invoke(std::function<void()> call, float delay, float repeat) {
    // Needs an owner, unlike the cancelling calls, but not an active object.
    return owner_->world_.Routines().AddTimer(this, std::move(call), delay, repeat);
}

void Component::CancelAllInvokes() {
    if (owner_) owner_->world_.Routines().CancelTimersOf(*this);
}

// The base hooks run only for classes that do not override them: the class is then left out of that step.
void Component::OnFixedStep() {
    // The type is shared by the whole class, so one call settles it for every instance. An
    // override must therefore not call this base version, or its class would be marked as having
    // no such hook.
    const_cast<ComponentType*>(type_)->HasFixedStep = false;
    // The last argument names the step to leave: 0 for fixed steps, 1 for frames, 2 for late
    // updates.
    owner_->world_.LeaveStep(*this, 0);
}
void Component::OnFrame() {
    const_cast<ComponentType*>(type_)->HasFrame = false;
    owner_->world_.LeaveStep(*this, 1);
}
void Component::OnLateUpdate() {
    const_cast<ComponentType*>(type_)->HasLateUpdate = false;
    owner_->world_.LeaveStep(*this, 2);
}
namespace {

// Separate bits, so that one byte can hold both answers for an object: 3 means that either hook
// may be present.
enum StayHook : uint8_t { CollisionStayHook = 1, TriggerStayHook = 2 };

/// Grows each time a class is found to lack a stay hook: what objects knew of their components is then stale.
uint64_t stayHooksLearned = 1;

void LearnNoStay(bool& has) {
    // Only the first discovery for a class raises the counter; repeated calls must not, or every
    // object's cached answer would go stale again for nothing.
    if (!has) return;
    has = false;
    ++stayHooksLearned;
}

} // namespace

void Component::OnCollisionStay(const Collision&) { LearnNoStay(const_cast<ComponentType*>(type_)->HasCollisionStay); }
void Component::OnTriggerStay(Collider&) { LearnNoStay(const_cast<ComponentType*>(type_)->HasTriggerStay); }

bool RoutineHandle::IsRunning() const {
    // A handle may outlive its world, so without one the routine counts as not running, and
    // stopping or cancelling does nothing.
    return World::Exists() && World::Current().Routines().IsRunning(Index, Generation);
}
void RoutineHandle::Stop() {
    if (World::Exists()) World::Current().Routines().Stop(Index, Generation);
}
void TimerHandle::Cancel() {
    if (World::Exists()) World::Current().Routines().CancelTimer(Id);
}

// These forward to private virtual hooks through the friendship that Component grants, so a
// subclass's override is what runs.
void Hooks::CollisionEnter(Component& c, const Collision& collision) { c.OnCollisionEnter(collision); }
void Hooks::CollisionStay(Component& c, const Collision& collision) { c.OnCollisionStay(collision); }
void Hooks::CollisionExit(Component& c, const Collision& collision) { c.OnCollisionExit(collision); }
void Hooks::TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
void Hooks::TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
void Hooks::TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }

uint8_t Hooks::StayHooksOf(const SceneObject& object) {
    // The cached bits hold only while the counter stands still. If they were taken at 1 and a
    // class is then found to lack a hook, the counter becomes 2 and the next query looks through
    // the components again.
    if (object.stayKnownAt_ != stayHooksLearned) {
        object.stayHooks_ = 0;
        for (const auto& c : object.components_) {
            // A component without a type counts as having both hooks, so doubt leads to a needless
            // call and not to a missed one.
            if (MayCollisionStay(*c)) object.stayHooks_ |= CollisionStayHook;
            if (MayTriggerStay(*c)) object.stayHooks_ |= TriggerStayHook;
        }
        object.stayKnownAt_ = stayHooksLearned;
    }
    return object.stayHooks_;
}
bool Hooks::MayCollisionStay(const SceneObject& object) { return StayHooksOf(object) & CollisionStayHook; }
bool Hooks::MayTriggerStay(const SceneObject& object) { return StayHooksOf(object) & TriggerStayHook; }
void Hooks::AnimatorMove(Component& c) { c.OnAnimatorMove(); }
void Hooks::AnimatorIK(Component& c, int layer) { c.OnAnimatorIK(layer); }
void Hooks::ApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
void Hooks::ApplicationQuit(Component& c) { c.OnApplicationQuit(); }

void ReportException(const Object* where, std::string_view what, std::string_view message) {
    // A null object is allowed and is logged as "(no object)".
    Log::Error("{} in {}: {}", what, where ? where->DebugName() : std::string("(no object)"), message);
}

} // namespace Engine
