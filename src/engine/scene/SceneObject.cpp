/*
 * Carries activity through object trees and turns it into component callbacks. activeSelf_ is an
 * object's own switch, activeInHierarchy_ the result once its parents and scene are counted in. A
 * switch takes two passes: one sets the flags of the subtree, the next wakes components and tells
 * the World which ones became or stopped being live. Since those callbacks can re-enter this code,
 * the second pass reads the flags again at each step. Scene membership is kept on roots, so
 * looking it up climbs the parents.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace Engine {

SceneObject::SceneObject(World& world, std::string_view name) : world_(world), name_(name) {}

SceneObject::~SceneObject() {
    // Components go in reverse order so that the transform, which others may read, goes last.
    while (!components_.empty()) components_.pop_back();
}

SceneObject& SceneObject::Create(std::string_view name, Transform* parent) {
    World& world = World::Current();
    // The scene is passed for a root alone; under a parent, GetScene finds it by climbing.
    return world.CreateObject(name, parent ? nullptr : &world.ActiveScene(), parent);
}

Scene* SceneObject::GetScene() const {
    const Transform* t = transform_;
    while (t->Parent()) t = t->Parent();
    return t->Owner().scene_;
}

// Tells whether everything above this object allows it to be active. A root depends on its scene
// having finished loading, and a template is held inactive whatever its own switch says.
bool SceneObject::ParentActive() const {
    if (isTemplate_) return false;
    if (Transform* parent = transform_->Parent()) return parent->Owner().activeInHierarchy_;
    return scene_ && scene_->IsLoaded();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // An object being destroyed can still be switched off, but not on again.
    if (active && destroying_) return;
    activeSelf_ = active;
    // Under an inactive parent only the switch is stored; MarkActive reads it when the parent is
    // activated.
    if (!ParentActive()) return;
    if (active)
        ActivateTree();
    else
        DeactivateTree();
}

// Activation marks the whole subtree first, so that every callback sees the final state of the tree,
// then wakes and enables in hierarchy order. Callbacks may change activity; each step re-checks.
void SceneObject::ActivateTree() {
    if (activeInHierarchy_) return;
    MarkActive(*this);
    WakeAndEnable(*this);
}

void SceneObject::MarkActive(SceneObject& object) {
    object.activeInHierarchy_ = true;
    // A child switched off ends the walk there, so its whole subtree stays unmarked and
    // WakeAndEnable passes it by.
    for (Transform* child : object.transform_->children_)
        if (child->Owner().activeSelf_ && !child->Owner().destroying_) MarkActive(child->Owner());
}

void SceneObject::WakeAndEnable(SceneObject& object) {
    // Loops by index and reads the size each time, because a callback may add components and so
    // move the vector's storage.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        Component* c = object.components_[i].get();
        if (c->destroying_) continue;
        if (!c->awake_) {
            // Set before the call, so that a nested activation from inside OnWake does not wake
            // the component a second time.
            c->awake_ = true;
            Guarded(c, "OnWake", [c] { c->OnWake(); });
            if (!object.activeInHierarchy_) return;
        }
        // A nested pass may have made the component live already, hence the check of live_.
        if (c->enabled_ && !c->live_) object.world_.ComponentBecameLive(*c);
    }
    for (size_t i = 0; i < object.transform_->children_.size(); ++i) {
        SceneObject& child = object.transform_->children_[i]->Owner();
        if (child.activeInHierarchy_) WakeAndEnable(child);
    }
}

void SceneObject::DeactivateTree() {
    if (!activeInHierarchy_) return;
    MarkInactive(*this);
    DisableTree(*this);
}

bool SceneObject::MarkInactive(SceneObject& object) {
    // An inactive object has no active descendants, so the walk can stop here.
    if (!object.activeInHierarchy_) return false;
    object.activeInHierarchy_ = false;
    for (Transform* child : object.transform_->children_) MarkInactive(child->Owner());
    return true;
}

void SceneObject::DisableTree(SceneObject& object) {
    if (object.activeInHierarchy_) return; // re-activated by an earlier callback
    RoutineScheduler& routines = object.world_.Routines();
    // Routines of all components are stopped before the first component leaves the live state, so
    // the callbacks below start with none of this object's old routines left.
    for (size_t i = 0; i < object.components_.size(); ++i) routines.StopAllOf(*object.components_[i]);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (object.activeInHierarchy_) return;
        Component* c = object.components_[i].get();
        if (c->live_) object.world_.ComponentStoppedLive(*c);
    }
    for (size_t i = 0; i < object.transform_->children_.size(); ++i)
        DisableTree(object.transform_->children_[i]->Owner());
}

void SceneObject::MarkDestroying() {
    destroying_ = true;
    for (Transform* child : transform_->children_) child->Owner().MarkDestroying();
}

// Clears the flag on every descendant, as SetParent sets it on the moved object alone. Under a
// parent, SetParent also does the activation; the root branch only enters the object in the
// scene's list and activates nothing.
void SceneObject::LeaveTemplates(Transform* parent) {
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->isTemplate_ = false;
        for (Transform* child : o->transform_->children_) stack.push_back(&child->Owner());
    }
    if (parent) {
        transform_->SetParent(parent, false);
    } else {
        scene_ = &world_.ActiveScene();
        scene_->roots_.push_back(this);
    }
}

Component& SceneObject::Add(const ComponentType& type) {
    if (!type.Create) throw std::logic_error("the component type " + type.Name + " cannot be created");
    std::unique_ptr<Component> component = type.Create();
    Component& added = *component;
    Attach(std::move(component), type);
    return added;
}

// Owner, type and list entry are in place before OnWake, so the component can already look up its
// siblings and itself there. On an inactive object it stays asleep until WakeAndEnable reaches it.
void SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    ComponentsChanged();
    if (!activeInHierarchy_) return;
    c.awake_ = true;
    Guarded(&c, "OnWake", [&c] { c.OnWake(); });
    // OnWake may have switched the object off, disabled or destroyed the component, or made it
    // live through a nested activation, so all four are checked.
    if (activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroying_) world_.ComponentBecameLive(c);
}

size_t SceneObject::ChildCount() const { return transform_->ChildCount(); }
SceneObject& SceneObject::ChildObject(size_t index) const { return transform_->Child(index).Owner(); }
SceneObject* SceneObject::ParentObject() const {
    Transform* parent = transform_->Parent();
    return parent ? &parent->Owner() : nullptr;
}
Object* TransformOf(SceneObject& object) { return &object.GetTransform(); }

SceneObject* SceneObject::Find(std::string_view path) const {
    Transform* found = transform_->Find(path);
    return found ? &found->Owner() : nullptr;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    // Each parent goes in front: "Hand" becomes "Arm/Hand", then "Body/Arm/Hand".
    for (const Transform* t = transform_->Parent(); t; t = t->Parent()) path = t->Owner().name_ + "/" + path;
    return path;
}

std::string SceneObject::DebugName() const {
    if (isTemplate_) return "template " + Path();
    Scene* scene = GetScene();
    return (scene ? scene->Name() + ":" : std::string()) + Path();
}

bool SceneObject::CallOperation(std::string_view name, const OperationArgument& argument) {
    bool called = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->type_->FieldList) continue;
        if (const OperationInfo* op = c->type_->FieldList->FindOperation(name)) {
            // Set before the call: the result says that an operation was found, not how it ended.
            called = true;
            Guarded(c, name, [&] { op->Call(c, argument); });
        }
    }
    return called;
}

void Destroy(Object& target) { World::Current().RequestDestroy(target); }

void Destroy(Object& target, float delay) {
    // The timer keeps a handle instead of the reference, since the target may be gone before the
    // delay ends; the handle then resolves to null and nothing happens.
    Handle handle = target.GetHandle();
    World::Current().Routines().AddTimer(
        nullptr,
        [handle] {
            if (Object* alive = ObjectTable::Resolve(handle)) Destroy(*alive);
        },
        delay, 0);
}

} // namespace Engine
