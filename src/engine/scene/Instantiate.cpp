/*
 * Copies a scene object with its whole subtree in two passes over the same tree. CopyTree builds
 * the objects and components and records each original with its copy in a CopyContext; CopyFields
 * then hands the finished map to the field copiers, so no field is copied before the last object
 * exists. Both Instantiate overloads finish by taking the copy out of the templates and restoring
 * the original's active state last.
 */
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Makes the copy's objects and components (inactive, as templates), recording what maps onto what.
SceneObject& CopyTree(World& world, const SceneObject& from, Transform* parent, CopyContext& context) {
    SceneObject& to = world.CreateObject(from.Name(), nullptr, parent);
    to.SetTag(from.Tag());
    to.SetLayer(from.Layer());
    // The root's own flag is left to Instantiate, which applies it once the copy is complete.
    if (parent) to.SetActive(from.ActiveSelf());
    Transform& t = to.GetTransform();
    t.SetLocalPose(from.GetTransform().LocalPosition(), from.GetTransform().LocalRotation());
    t.SetLocalScale(from.GetTransform().LocalScale());
    context.Map(from, to);
    context.Map(from.GetTransform(), t);
    for (auto& component : from.Components()) {
        // The new object already has its transform. The skip of dying components must match the
        // one in CopyFields, which pairs components by position.
        if (component.get() == &from.GetTransform() || component->IsDestroying()) continue;
        Component& copy = to.Add(component->Type());
        copy.SetEnabled(component->Enabled());
        context.Map(*component, copy);
    }
    for (size_t i = 0; i < from.GetTransform().ChildCount(); ++i)
        CopyTree(world, from.GetTransform().Child(i).Owner(), &t, context);
    return to;
}

void CopyFields(const SceneObject& from, SceneObject& to, const CopyContext& context) {
    auto source = from.Components();
    auto target = to.Components();
    size_t j = 1; // both start with their transform
    // With source Transform, A, B (being destroyed), C and target Transform, A, C: i=1 pairs with
    // j=1, i=2 leaves j alone, i=3 pairs with j=2.
    for (size_t i = 1; i < source.size(); ++i) {
        if (source[i]->IsDestroying()) continue;
        if (j >= target.size()) break;
        if (const Fields* fields = source[i]->Type().FieldList)
            fields->Copy(static_cast<Component*>(source[i].get()), static_cast<Component*>(target[j].get()), context);
        ++j;
    }
    for (size_t i = 0; i < from.GetTransform().ChildCount(); ++i)
        CopyFields(from.GetTransform().Child(i).Owner(), to.GetTransform().Child(i).Owner(), context);
}

// The copy is built as a template, inactive, so nothing wakes before its fields (and, when given, its pose)
// are in place.
SceneObject& InactiveCopy(const SceneObject& original) {
    CopyContext context;
    SceneObject& copy = CopyTree(World::Current(), original, nullptr, context);
    CopyFields(original, copy, context);
    copy.SetName(original.Name() + "(Clone)");
    copy.SetActive(false);
    return copy;
}

} // namespace

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    bool active = original.ActiveSelf();
    SceneObject& copy = InactiveCopy(original);
    copy.LeaveTemplates(parent);
    copy.SetActive(active);
    return copy;
}

SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    bool active = original.ActiveSelf();
    SceneObject& copy = InactiveCopy(original);
    copy.LeaveTemplates(parent);
    // Set after the parent is in place and before activation.
    copy.GetTransform().SetPose(position, rotation);
    copy.SetActive(active);
    return copy;
}

} // namespace Engine
