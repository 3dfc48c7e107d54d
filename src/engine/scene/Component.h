#pragma once
// Behaviour attached to a scene object. Override the hooks that the class needs; the engine calls them:
//   OnWake      once, when the object is first active (inside the activating call)
//   OnEnable    each time the component becomes active and enabled
//   OnStart     once, before the first step, never while disabled
//   OnFixedStep each fixed step (1/60 s of game time)
//   OnFrame     each frame
//   OnLateUpdate after animation, each frame
//   OnDisable   when it stops being active and enabled; the hierarchy already reads inactive
//   OnDestroy   once, at the end of the frame in which it was destroyed
// Hooks are private: they are the engine's to call. A class whose subclasses call its hook makes it protected.

#include "engine/core/Object.h"
#include "engine/scene/ComponentType.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;
class Routine;
class Collider;
struct Collision;

/// Refers to a running routine so that it can be stopped.
struct RoutineHandle {
    uint32_t Index = 0;
    uint32_t Generation = 0;
    explicit operator bool() const { return Generation != 0; }
    bool IsRunning() const;
    void Stop();
};

/// Refers to a delayed or repeating call so that it can be cancelled.
struct TimerHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    void Cancel();
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    const ComponentType& Type() const { return *type_; }
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// The object is active in the hierarchy and this component is enabled.
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const;
    std::string DebugName() const override;

    template <class T>
    T* Get() const;
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetInParent(bool includeInactive = false) const;

    /// Runs the routine to its first wait now. It ends with the object's deactivation or destruction.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    /// Calls after `delay` seconds of game time, then every `repeat` seconds when repeat > 0. Survives
    /// deactivation and disabling; ends with the component.
    TimerHandle Invoke(std::function<void()> call, float delay, float repeat = 0);
    void CancelAllInvokes();

private:
    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedStep();
    virtual void OnFrame();
    virtual void OnLateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics: contacts reach the components of both parties' objects (and of their bodies' objects).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&);
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&);
    virtual void OnTriggerExit(Collider&) {}

    // Animation: root motion handed to the object's components instead of being applied, and the IK pass.
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int /*layer*/) {}

    // Application: going to the background (true) and back, and quitting; announced before teardown.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool live_ = false; ///< OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool destroyed_ = false; ///< OnDestroy has run
    int listSlots_[3] = {-1, -1, -1};
    std::vector<uint32_t> routines_;
    std::vector<uint64_t> timers_;

    friend class World;
    friend class SceneObject;
    friend struct Hooks;
    friend class RoutineScheduler;
};

/// How other engine layers call component hooks.
struct Hooks {
    static void CollisionEnter(Component& c, const Collision& collision);
    static void CollisionStay(Component& c, const Collision& collision);
    static void CollisionExit(Component& c, const Collision& collision);
    static void TriggerEnter(Component& c, Collider& other);
    static void TriggerStay(Component& c, Collider& other);
    static void TriggerExit(Component& c, Collider& other);
    /// Whether the component's class may have a stay hook: false once the class is known to have none.
    static bool MayCollisionStay(const Component& c) { return !c.type_ || c.type_->HasCollisionStay; }
    static bool MayTriggerStay(const Component& c) { return !c.type_ || c.type_->HasTriggerStay; }
    /// Whether any component of the object may have the stay hook. Stay calls reach every touching pair in
    /// every step, and most objects have no component that takes them: those are passed over without a look.
    static bool MayCollisionStay(const SceneObject& object);
    static bool MayTriggerStay(const SceneObject& object);
    static void AnimatorMove(Component& c);
    static void AnimatorIK(Component& c, int layer);
    static void ApplicationPause(Component& c, bool paused);
    static void ApplicationQuit(Component& c);

private:
    static uint8_t StayHooksOf(const SceneObject& object);
};

/// Logs an exception that left a hook or routine, with the object's path, and lets the game go on.
void ReportException(const Object* where, std::string_view what, std::string_view message);

/// Runs `call`, reporting whatever it throws against `where` instead of letting it out.
template <class F>
void Guarded(const Object* where, std::string_view what, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        ReportException(where, what, error.what());
    } catch (...) {
        ReportException(where, what, "unknown exception");
    }
}

} // namespace Engine

// Scene objects and transforms come with every component.
#include "engine/scene/SceneObject.h"
