#pragma once
// The run: every scene object, the loaded scenes, the frame loop and its steps. One world exists per run;
// ending it destroys everything and resets class-wide state. Main thread only.
//
// A frame: input and pointer events; fixed steps (components, then the fixed-step systems: animators on the
// fixed step, physics, contact and trigger callbacks); per-frame steps; routines and delayed calls; animation
// and its IK pass; late update; drawing; end-of-frame routines; destruction.

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class Scene;
class SceneObject;
class Transform;
class RoutineScheduler;
struct ComponentType;

/// Where engine systems hook into the frame.
enum class Phase {
    BeginFrame, ///< platform events, input, pointer events, scene-load progress
    FixedStep,  ///< after the components' fixed step: animators on the fixed step, physics, callbacks
    Frame,      ///< after the components' per-frame step
    Animate,    ///< after routines: animation and its IK pass
    Late,       ///< after the components' late update: camera-dependent work
    Draw,
    EndFrame, ///< after end-of-frame routines, before destruction
    Count
};

struct ClockState {
    float Scale = 1;
    float Delta = 0, UnscaledDelta = 0;
    double Now = 0, FixedNow = 0, Unscaled = 0, Real = 0, LevelStart = 0;
    double FixedAccumulator = 0;
    uint64_t Frame = 0;
    bool InFixed = false;
    int64_t WallClockStart = 0;         ///< seconds since the epoch at the start of the run
    std::function<double()> RealSource; ///< seconds of real time since start; null in driven runs
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the current run; throws when there is none.
    static World& Current();
    static bool Exists();

    /// Runs one frame. `realDelta` is the time since the last frame; close to the step it is snapped to it.
    void Frame(float realDelta);
    /// Longest frame time accepted; slower frames are slowed down rather than run as many steps.
    static constexpr float MaxFrameDelta = 0.1f;

    using PhaseHook = std::function<void()>;
    /// Adds work to a phase; lower order runs first. Returns an id for RemovePhaseHook.
    int AddPhaseHook(Phase phase, int order, PhaseHook hook);
    void RemovePhaseHook(int id);

    // Scenes
    Scene& CreateScene(std::string_view name);
    Scene* FindScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    Scene& ActiveScene() const;
    void SetActiveScene(Scene& scene);
    /// Objects kept across single loads live here.
    Scene& KeptScene();
    void KeepAcrossLoads(SceneObject& object);
    /// Marks a scene loaded and wakes its active objects, in type wake order, then they start.
    void FinishLoading(Scene& scene);
    /// Destroys every object of the scene at the end of the frame and forgets the scene.
    void Unload(Scene& scene);
    /// Templates live outside every scene; their objects never wake.
    SceneObject& CreateTemplateObject(std::string_view name);

    // Objects
    SceneObject& CreateObject(std::string_view name, Scene* scene, Transform* parent);
    void RequestDestroy(Object& target);
    /// Runs pending destruction now (end of frame, or when a run ends).
    void FlushDestruction();
    /// Every root object of every loaded scene, for look-ups by type.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* Find(bool includeInactive = false) const;
    SceneObject* FindObject(std::string_view path) const; ///< "Root/Child" in any loaded scene
    std::vector<SceneObject*> FindWithTag(std::string_view tag) const;

    RoutineScheduler& Routines() { return *routines_; }
    ClockState& Clock() { return clock_; }
    const ClockState& Clock() const { return clock_; }

    /// Tells every component that the application goes to the background or comes back.
    void AnnouncePause(bool paused);
    void AnnounceQuit();

    // Used by SceneObject and Component.
    void ComponentBecameLive(Component& component);
    void ComponentStoppedLive(Component& component);
    /// Takes a component out of one per-step list (0 fixed, 1 frame, 2 late).
    void LeaveStep(Component& component, int list);

private:
    void RunPhase(Phase phase);
    void RunStarts();
    void RunFixedStep();
    enum ListKind { FixedList = 0, FrameList = 1, LateList = 2 };
    void RunList(ListKind kind);
    void AddToList(ListKind kind, Component& component);
    void RemoveFromList(ListKind kind, Component& component);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void AdvanceClock(float realDelta);

    struct HookEntry {
        int Id;
        int Order;
        PhaseHook Hook;
    };
    std::vector<HookEntry> phases_[int(Phase::Count)];
    int nextHookId_ = 1;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;

    struct UpdateList {
        std::vector<Component*> Items;
        size_t Holes = 0;
        bool Iterating = false;
    };
    UpdateList lists_[3];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Handle> pendingDestroy_;
    bool flushing_ = false;

    std::unique_ptr<RoutineScheduler> routines_;
    ClockState clock_;

    friend class SceneObject;
    friend class Component;
};

} // namespace Engine

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
    std::vector<T*> all;
    for (SceneObject* root : roots_)
        for (T* found : root->GetAllInChildren<T>(includeInactive)) all.push_back(found);
    return all;
}
template <class T>
T* Scene::Find(bool includeInactive) const {
    for (SceneObject* root : roots_)
        if (T* found = root->GetInChildren<T>(includeInactive)) return found;
    return nullptr;
}
template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> all;
    for (auto& scene : scenes_)
        if (scene->IsLoaded() || includeInactive)
            for (T* found : scene->FindAll<T>(includeInactive)) all.push_back(found);
    return all;
}
template <class T>
T* World::Find(bool includeInactive) const {
    for (auto& scene : scenes_)
        if (scene->IsLoaded() || includeInactive)
            if (T* found = scene->Find<T>(includeInactive)) return found;
    return nullptr;
}

} // namespace Engine
