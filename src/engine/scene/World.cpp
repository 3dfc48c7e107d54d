/*
 * Runs the game loop and owns the scenes and objects in it. Frame advances the clock, runs the
 * fixed steps that have come due, then the per-frame lists, routines and phase hooks, and destroys
 * last. Components join the per-step lists when they become live and leave them when they stop; a
 * first OnStart waits in a queue drained before the fixed and frame lists run. RequestDestroy only
 * marks and queues a handle, which FlushDestruction later frees. Callbacks may create, disable or
 * destroy things midway, so many loops lean on handles, refs and indices.
 */
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Engine {

namespace {
World* current = nullptr;

// Frame times within this fraction of the step count as exactly one step, so that steady play never judders.
constexpr double SnapTolerance = 0.2;
// At most this many fixed steps catch up in one frame; the rest of a long frame is dropped.
constexpr int MaxStepsPerFrame = 4;
} // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>(clock_)) {
    // The throw comes before `current` is touched, so a failed second construction leaves the
    // running world in place.
    if (current) throw std::logic_error("a world already exists");
    current = this;
    auto start = std::chrono::steady_clock::now();
    // `start` is captured by value because the lambda outlives this constructor.
    clock_.RealSource = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    clock_.WallClockStart =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

World::~World() {
    for (auto& scene : scenes_) scene->loaded_ = false;
    // Roots are gathered as handles and resolved one by one, since a raw pointer could not tell
    // that its object had gone. Children need no request: destroying a root takes its whole
    // subtree.
    std::vector<Handle> roots;
    for (auto& object : objects_)
        if (!object->GetTransform().Parent()) roots.push_back(object->GetHandle());
    for (Handle root : roots)
        if (Object* target = ObjectTable::Resolve(root)) RequestDestroy(*target);
    // OnDisable and OnDestroy run in here, while `current` is still set and the scheduler still
    // exists, so callbacks can reach World::Current() and stop routines.
    FlushDestruction();
    routines_->Clear();
    objects_.clear();
    scenes_.clear();
    current = nullptr;
    RunState::ResetAll();
}

World& World::Current() {
    if (!current) throw std::logic_error("no world is running");
    return *current;
}
bool World::Exists() { return current != nullptr; }

int World::AddPhaseHook(Phase phase, int order, PhaseHook hook) {
    auto& hooks = phases_[int(phase)];
    int id = nextHookId_++;
    // upper_bound lands after entries of equal order, so hooks with the same order run as they
    // were added: a new 10 put into 0, 10, 20 goes between 10 and 20.
    auto at =
        std::upper_bound(hooks.begin(), hooks.end(), order, [](int o, const HookEntry& e) { return o < e.Order; });
    hooks.insert(at, HookEntry{id, order, std::move(hook)});
    return id;
}

void World::RemovePhaseHook(int id) {
    for (auto& hooks : phases_) std::erase_if(hooks, [id](const HookEntry& e) { return e.Id == id; });
}

void World::RunPhase(Phase phase) {
    auto& hooks = phases_[int(phase)];
    for (size_t i = 0; i < hooks.size(); ++i) Guarded(nullptr, "engine step", hooks[i].Hook);
}

// Frame

void World::AdvanceClock(float realDelta) {
    double delta = std::clamp<double>(realDelta, 0.0, MaxFrameDelta);
    // With a step of 0.02, say, any delta between 0.016 and 0.024 becomes exactly 0.02, which
    // gives one fixed step per frame at normal scale instead of an occasional none or two.
    if (std::fabs(delta - Time::FixedStep) < Time::FixedStep * SnapTolerance) delta = Time::FixedStep;
    clock_.UnscaledDelta = float(delta);
    clock_.Delta = float(delta * clock_.Scale);
    clock_.Unscaled += delta;
    // Without a real source the unscaled time stands in, so it must be advanced first.
    clock_.Real = clock_.RealSource ? clock_.RealSource() : clock_.Unscaled;
    clock_.Now += clock_.Delta;
    // The accumulator takes scaled time: slow motion spaces the fixed steps out, and a scale of
    // zero adds nothing.
    clock_.FixedAccumulator += clock_.Delta;
}

void World::Frame(float realDelta) {
    ++clock_.Frame;
    AdvanceClock(realDelta);
    RunPhase(Phase::BeginFrame);

    int steps = 0;
    // A small tolerance keeps float error from dropping the one step of a steady frame.
    while (clock_.FixedAccumulator >= Time::FixedStep - 1e-7 && clock_.Scale > 0) {
        // The step is taken off before the limit is tested, so the fifth pass adds it back to what
        // is dropped. With a step of 0.02 and a delta of 0.1, four steps run, the fifth pass
        // leaves 0, and 0.02 is dropped: Delta ends at 0.08.
        clock_.FixedAccumulator -= Time::FixedStep;
        if (steps++ >= MaxStepsPerFrame) {
            // The simulation cannot keep up: the game slows down rather than piling up steps. The time it
            // drops is taken off the frame clock too, so that a time stamped in a frame and one read in a
            // step (a gun's cooldown, a routine's wait) stay on one clock.
            const double dropped = clock_.FixedAccumulator + Time::FixedStep;
            // Taking the same amount off Now and the accumulator keeps Now equal to FixedNow plus
            // the accumulator, apart from rounding. Unscaled and UnscaledDelta keep the full frame
            // time.
            clock_.Now -= dropped;
            // The accumulator may hold time left from earlier frames, so the dropped part can
            // exceed this frame's delta; the floor keeps Delta from going negative.
            clock_.Delta = float(std::max(0.0, double(clock_.Delta) - dropped));
            clock_.FixedAccumulator = 0;
            break;
        }
        RunFixedStep();
    }

    // Needed besides the call in RunFixedStep: a frame may run no fixed step at all, and a step
    // may itself have enabled new components.
    RunStarts();
    RunList(FrameList);
    RunPhase(Phase::Frame);
    routines_->RunFrameWaits();
    routines_->RunTimers();
    RunPhase(Phase::Animate);
    RunList(LateList);
    RunPhase(Phase::Late);
    RunPhase(Phase::Draw);
    routines_->RunEndOfFrameWaits();
    RunPhase(Phase::EndFrame);
    // Comes after the last phase, so objects whose destruction was requested during the frame
    // still exist for its hooks and drawing.
    FlushDestruction();
}

void World::RunFixedStep() {
    clock_.InFixed = true;
    clock_.FixedNow += Time::FixedStep;
    routines_->BeginFixedStep();
    RunStarts();
    RunList(FixedList);
    RunPhase(Phase::FixedStep);
    routines_->RunFixedStepWaits();
    clock_.InFixed = false;
}

void World::RunStarts() {
    // The size is read again each turn, so a component enabled by another's OnStart is appended
    // and started in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        // Skips components that are gone, and those disabled while waiting, which are queued again
        // when they next become live. Enabling, disabling and enabling again queues one twice;
        // `started_` stops the second OnStart.
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        Guarded(c, "OnStart", [c] { c->OnStart(); });
    }
    pendingStarts_.clear();
}

void World::RunList(ListKind kind) {
    UpdateList& list = lists_[kind];
    list.Iterating = true;
    // The count is fixed up front: components added by a callback wait for the next run of this
    // list. Items is indexed because such an addition may move its storage.
    size_t count = list.Items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.Items[i];
        if (!c) continue;
        switch (kind) {
        case FixedList:
            Guarded(c, "OnFixedStep", [c] { c->OnFixedStep(); });
            break;
        case FrameList:
            Guarded(c, "OnFrame", [c] { c->OnFrame(); });
            break;
        case LateList:
            Guarded(c, "OnLateUpdate", [c] { c->OnLateUpdate(); });
            break;
        }
    }
    list.Iterating = false;
    // Closes the holes left by removals, keeping the order and writing each component's new slot
    // back: A, null, C becomes A at 0 and C at 1. Stale slots would make a later removal clear the
    // wrong entry.
    if (list.Holes > 0) {
        size_t out = 0;
        for (Component* c : list.Items)
            if (c) {
                c->listSlots_[kind] = int(out);
                list.Items[out++] = c;
            }
        list.Items.resize(out);
        list.Holes = 0;
    }
}

void World::AddToList(ListKind kind, Component& component) {
    // The type's flags keep components without this step out of the list. A slot of -1 means not
    // listed, so adding twice has no effect.
    const ComponentType& type = *component.type_;
    bool has = kind == FixedList ? type.HasFixedStep : kind == FrameList ? type.HasFrame : type.HasLateUpdate;
    if (!has || component.listSlots_[kind] >= 0) return;
    component.listSlots_[kind] = int(lists_[kind].Items.size());
    lists_[kind].Items.push_back(&component);
}

void World::RemoveFromList(ListKind kind, Component& component) {
    int slot = component.listSlots_[kind];
    if (slot < 0) return;
    // The entry is nulled rather than erased, which leaves the other slots valid and lets a
    // component drop out while RunList is walking the list.
    lists_[kind].Items[size_t(slot)] = nullptr;
    ++lists_[kind].Holes;
    component.listSlots_[kind] = -1;
    // Compacts only when holes are many both in number and in share: 65 holes among 259 entries
    // qualify, among 260 they do not. During a walk this waits for RunList, whose indices would
    // otherwise shift.
    if (!lists_[kind].Iterating && lists_[kind].Holes > 64 && lists_[kind].Holes * 4 > lists_[kind].Items.size()) {
        size_t out = 0;
        for (Component* c : lists_[kind].Items)
            if (c) {
                c->listSlots_[kind] = int(out);
                lists_[kind].Items[out++] = c;
            }
        lists_[kind].Items.resize(out);
        lists_[kind].Holes = 0;
    }
}

// The component stays live and in its other lists. Becoming live again puts it back in this one.
void World::LeaveStep(Component& component, int list) { RemoveFromList(ListKind(list), component); }

void World::ComponentBecameLive(Component& c) {
    // The flag, lists and start queue are settled before OnEnable, so a component that disables
    // itself there is taken out of them properly.
    c.live_ = true;
    AddToList(FixedList, c);
    AddToList(FrameList, c);
    AddToList(LateList, c);
    if (!c.started_) pendingStarts_.emplace_back(&c);
    Guarded(&c, "OnEnable", [&c] { c.OnEnable(); });
}

void World::ComponentStoppedLive(Component& c) {
    // `started_` is left alone, so OnStart does not run again after a later enable.
    c.live_ = false;
    RemoveFromList(FixedList, c);
    RemoveFromList(FrameList, c);
    RemoveFromList(LateList, c);
    Guarded(&c, "OnDisable", [&c] { c.OnDisable(); });
}

void World::AnnouncePause(bool paused) {
    for (auto& object : objects_)
        if (object->ActiveInHierarchy())
            for (auto& c : object->components_)
                if (c->live_) Guarded(c.get(), "OnApplicationPause", [&] { Hooks::ApplicationPause(*c, paused); });
}

void World::AnnounceQuit() {
    for (auto& object : objects_)
        if (object->ActiveInHierarchy())
            for (auto& c : object->components_)
                if (c->live_) Guarded(c.get(), "OnApplicationQuit", [&] { Hooks::ApplicationQuit(*c); });
}

// Scenes

Scene& World::CreateScene(std::string_view name) {
    // Scenes are held by pointer, so the returned reference survives growth of the vector. Names
    // are not checked for duplicates; FindScene returns the earliest match.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::string(name))));
    Scene& scene = *scenes_.back();
    if (!activeScene_) activeScene_ = &scene;
    return scene;
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& scene : scenes_)
        if (scene->name_ == name) return scene.get();
    return nullptr;
}

Scene& World::ActiveScene() const {
    if (!activeScene_) {
        // The fallback is made on first need, even from a const call, and marked loaded directly
        // because it has no objects to wake.
        World& self = const_cast<World&>(*this);
        Scene& scene = self.CreateScene("Untitled");
        scene.loaded_ = true;
        self.activeScene_ = &scene;
    }
    return *activeScene_;
}

void World::SetActiveScene(Scene& scene) {
    if (!scene.loaded_) {
        Log::Error("the scene {} cannot be made active before it has loaded", scene.name_);
        return;
    }
    activeScene_ = &scene;
}

Scene& World::KeptScene() {
    if (!keptScene_) {
        // Built without CreateScene, which would make it the active scene when there is none.
        scenes_.push_back(std::unique_ptr<Scene>(new Scene("KeptAcrossLoads")));
        keptScene_ = scenes_.back().get();
        keptScene_->loaded_ = true;
    }
    return *keptScene_;
}

void World::KeepAcrossLoads(SceneObject& object) {
    // A child cannot be kept on its own: the root of its hierarchy moves, and everything below
    // goes with it.
    Transform& root = object.GetTransform().Root();
    SceneObject& top = root.Owner();
    // The second test matters for a template root: its null scene would otherwise match a kept
    // scene not yet created.
    if (top.scene_ == keptScene_ && keptScene_) return;
    if (top.scene_) std::erase(top.scene_->roots_, &top);
    top.scene_ = &KeptScene();
    keptScene_->roots_.push_back(&top);
    top.keepAcrossLoads_ = true;
}

void World::FinishLoading(Scene& scene) {
    scene.loaded_ = true;
    clock_.LevelStart = clock_.Now;
    // Mark everything that becomes active first, then wake in type order.
    std::vector<SceneObject*> activated;
    // Roots go on in reverse so that they come off in order; children are pushed the same way,
    // giving parents before children.
    std::vector<SceneObject*> stack(scene.roots_.rbegin(), scene.roots_.rend());
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        // An object switched off itself is passed over with its whole subtree, since its children
        // are never pushed.
        if (!object->activeSelf_ || object->activeInHierarchy_) continue;
        object->activeInHierarchy_ = true;
        activated.push_back(object);
        Transform& t = object->GetTransform();
        for (size_t i = t.children_.size(); i-- > 0;) stack.push_back(&t.children_[i]->Owner());
    }
    // Refs, not pointers, because an OnWake may destroy components further down the list. The
    // stable sort keeps hierarchy order among equal WakeOrder values.
    std::vector<Ref<Component>> order;
    for (SceneObject* object : activated)
        for (auto& c : object->components_) order.emplace_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a.Get()->type_->WakeOrder < b.Get()->type_->WakeOrder;
    });
    for (auto& ref : order) {
        Component* c = ref.Get();
        // Checked again at each turn, as an earlier callback may have deactivated the owner.
        if (!c || c->destroying_ || !c->owner_->activeInHierarchy_) continue;
        if (!c->awake_) {
            c->awake_ = true;
            Guarded(c, "OnWake", [c] { c->OnWake(); });
        }
        // Each component is enabled right after its own OnWake, before the next one wakes. OnWake
        // may have disabled it or made it live already, hence the fresh test.
        if (c->owner_->activeInHierarchy_ && c->enabled_ && !c->live_) ComponentBecameLive(*c);
    }
}

void World::Unload(Scene& scene) {
    if (&scene == keptScene_) return;
    scene.loaded_ = false;
    // Disable callbacks may add roots to this very scene; they go with it.
    for (size_t i = 0; i < scene.roots_.size(); ++i) {
        SceneObject* root = scene.roots_[i];
        if (root->activeInHierarchy_) root->DeactivateTree();
        RequestDestroy(*root);
    }
    // Runs at once, because the objects point to their scene and must be gone before it is erased
    // below.
    FlushDestruction();
    if (activeScene_ == &scene) {
        // The first other loaded scene takes over, never the kept one. If there is none,
        // ActiveScene makes an empty one when next asked.
        activeScene_ = nullptr;
        for (auto& other : scenes_)
            if (other.get() != &scene && other->loaded_ && other.get() != keptScene_) {
                activeScene_ = other.get();
                break;
            }
    }
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

SceneObject& World::CreateTemplateObject(std::string_view name) {
    SceneObject& object = CreateObject(name, nullptr, nullptr);
    return object;
}

// Objects

SceneObject& World::CreateObject(std::string_view name, Scene* scene, Transform* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, name)));
    SceneObject& object = *objects_.back();
    object.worldIndex_ = objects_.size() - 1;
    // The transform is attached before anything else, so it is the front component.
    object.Attach(std::make_unique<Transform>(), TypeOf<Transform>());
    object.transform_ = static_cast<Transform*>(object.components_.front().get());
    // A parent takes precedence over `scene`, which is then ignored. With neither, the object
    // becomes a template, and children made under it inherit that.
    if (parent) {
        object.isTemplate_ = parent->Owner().isTemplate_;
        parent->children_.push_back(object.transform_);
        object.transform_->parent_ = parent;
    } else if (scene) {
        object.scene_ = scene;
        scene->roots_.push_back(&object);
    } else {
        object.isTemplate_ = true;
    }
    if (object.ParentActive()) object.ActivateTree();
    return object;
}

void World::RequestDestroy(Object& target) {
    if (auto* object = dynamic_cast<SceneObject*>(&target)) {
        if (object->destroying_) return;
        // Marking at once makes repeated requests harmless; the object itself stays valid until
        // the flush.
        object->MarkDestroying();
        pendingDestroy_.push_back(object->GetHandle());
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("{}: a transform cannot be destroyed on its own; destroy its object", component->DebugName());
            return;
        }
        if (component->destroying_) return;
        component->destroying_ = true;
        pendingDestroy_.push_back(component->GetHandle());
    }
}

void World::FlushDestruction() {
    // A flush asked for by a callback returns here; the outer loop picks up whatever that callback
    // queued, so chains of destruction finish in one flush.
    if (flushing_) return;
    flushing_ = true;
    while (!pendingDestroy_.empty()) {
        std::vector<Handle> batch;
        // Swapped out so that new requests do not grow the vector being walked. A handle resolves
        // to null when its target already went, as a component does with its object.
        batch.swap(pendingDestroy_);
        for (Handle handle : batch) {
            Object* target = ObjectTable::Resolve(handle);
            if (!target) continue;
            if (auto* object = dynamic_cast<SceneObject*>(target))
                DestroyObjectNow(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                DestroyComponentNow(*component);
        }
    }
    flushing_ = false;
}

void World::DestroyComponentNow(Component& c) {
    if (c.live_) ComponentStoppedLive(c);
    // Routines and timers stop before OnDestroy, which only components that have woken hear. The
    // second StopAllOf catches routines begun inside it.
    routines_->StopAllOf(c);
    routines_->CancelTimersOf(c);
    if (c.awake_) Guarded(&c, "OnDestroy", [&c] { c.OnDestroy(); });
    routines_->StopAllOf(c);
    // Fetched first, since erasing the entry frees `c`.
    SceneObject& owner = *c.owner_;
    std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    owner.ComponentsChanged();
}

void World::DestroyObjectNow(SceneObject& object) {
    // Done for the whole tree first, so that OnDisable calls come before the first OnDestroy here.
    if (object.activeInHierarchy_) object.DeactivateTree();
    // Pre-order list of the subtree: parents hear OnDestroy before their children.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        Transform& t = o->GetTransform();
        for (size_t i = t.children_.size(); i-- > 0;) stack.push_back(&t.children_[i]->Owner());
    }
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            routines_->StopAllOf(*c);
            routines_->CancelTimersOf(*c);
            if (c->awake_ && !c->destroyed_) {
                c->destroyed_ = true;
                Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            routines_->StopAllOf(*c);
        }
    object.GetTransform().Detach();
    // Free leaves first so that no transform outlives its parent.
    for (size_t i = subtree.size(); i-- > 0;) {
        SceneObject* o = subtree[i];
        // Read inside the loop because an earlier removal may have moved this object. The last
        // object fills the gap: removing index 1 of 5 moves index 4 to 1. objects_ is therefore
        // not in creation order.
        size_t index = o->worldIndex_;
        std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
        if (index != objects_.size() - 1) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->worldIndex_ = index;
        }
        objects_.pop_back();
        // Freed only after the table is whole again, so the destructor runs with valid indices.
        owned.reset();
    }
}

SceneObject* World::FindObject(std::string_view path) const {
    for (auto& scene : scenes_)
        if (scene->loaded_)
            if (SceneObject* found = scene->FindObject(path)) return found;
    return nullptr;
}

std::vector<SceneObject*> World::FindWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    // Covers active objects only, and the result's order can change as objects are destroyed.
    for (auto& object : objects_)
        if (object->activeInHierarchy_ && object->tag_ == tag) found.push_back(object.get());
    return found;
}

SceneObject* Scene::FindObject(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots_)
        if (root->Name() == head) {
            if (slash == std::string_view::npos) return root;
            // "Hud/Score" looks for "Score" under a root named "Hud"; if that fails, the search
            // goes on to the next root of the same name.
            if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

} // namespace Engine
