#pragma once
// A node of the scene: a name, tag, layer, transform and an ordered list of components.
// Active-self, active-in-hierarchy and component-enabled are three separate things.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class Transform;
class World;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    /// A new, active object at the root of the active scene, or under `parent` (keeping local pose zero).
    static SceneObject& Create(std::string_view name, Transform* parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = std::string(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = std::string(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerChanges_;
    }
    /// Grows with each change of any object's layer, so that a system that mirrors layers (physics) can skip its
    /// look at them when none has changed.
    static uint64_t LayerChangeCount() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Synchronous and recursive: wakes and enables (or disables) inside the call.
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene* GetScene() const;
    bool IsDestroying() const { return destroying_; }

    template <class T>
    T& Add() {
        auto component = std::make_unique<T>();
        T& added = *component;
        Attach(std::move(component), TypeOf<T>());
        return added;
    }
    /// Adds a component by its type description (loading, copying).
    Component& Add(const ComponentType& type);

    std::span<const std::unique_ptr<Component>> Components() const { return components_; }

    /// The first component of type T (or derived from it) on this object.
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroying_) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> all;
        for (auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroying_) all.push_back(found);
        return all;
    }
    /// Self first, then children depth first; active objects only unless asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    /// Self first, then each parent.
    template <class T>
    T* GetInParent(bool includeInactive = false) const;

    size_t ChildCount() const;
    SceneObject& ChildObject(size_t index) const;
    SceneObject* ParentObject() const;

    /// A descendant by relative path ("Body/Arm"), inactive ones included.
    SceneObject* Find(std::string_view path) const;
    /// "Root/Child/Grandchild".
    std::string Path() const;
    std::string DebugName() const override;

    /// Calls the named operation on every component of this object that has one; false when none has.
    bool CallOperation(std::string_view name, const OperationArgument& argument = {});

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class Component;
    SceneObject(World& world, std::string_view name);
    void Attach(std::unique_ptr<Component> component, const ComponentType& type);
    bool ParentActive() const;
    void ActivateTree();
    void DeactivateTree();
    void MarkDestroying();
    /// Turns a freshly built template tree into scene objects under `parent` or at the root of the active scene.
    void LeaveTemplates(Transform* parent);
    friend SceneObject& Instantiate(const SceneObject&, Transform*);
    friend SceneObject& Instantiate(const SceneObject&, Vec3, Quat, Transform*);
    static void MarkActive(SceneObject& object);
    static void WakeAndEnable(SceneObject& object);
    static bool MarkInactive(SceneObject& object);
    static void DisableTree(SceneObject& object);

    template <class T, class Visit>
    bool VisitChildren(bool includeInactive, Visit&& visit) const;
    friend struct Hooks;
    void ComponentsChanged() { stayKnownAt_ = 0; }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroying_ = false;
    bool keepAcrossLoads_ = false;
    Scene* scene_ = nullptr; ///< set on roots; children read their root's
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldIndex_ = 0;
    // Which stay hooks the components may have (Hooks::MayTriggerStay), worked out again once a component comes
    // or goes or a class is found to lack one.
    mutable uint64_t stayKnownAt_ = 0;
    mutable uint8_t stayHooks_ = 0;
};

/// The transform of an object, as an Object (for code that sees Transform incomplete).
Object* TransformOf(SceneObject& object);

/// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(Object& target);
void Destroy(Object& target, float delay);
/// Copies an object tree; references inside the tree point at the copies, those outside stay.
/// The copy is named "<name>(Clone)" and is woken when the original is active.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

} // namespace Engine

namespace Engine {

template <class T, class Visit>
bool SceneObject::VisitChildren(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    for (auto& c : components_)
        if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroying_)
            if (visit(found)) return true;
    for (size_t i = 0; i < ChildCount(); ++i)
        if (ChildObject(i).template VisitChildren<T>(includeInactive, visit)) return true;
    return false;
}

template <class T>
T* SceneObject::GetInChildren(bool includeInactive) const {
    T* result = nullptr;
    VisitChildren<T>(includeInactive, [&](T* found) {
        result = found;
        return true;
    });
    return result;
}

template <class T>
std::vector<T*> SceneObject::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> all;
    VisitChildren<T>(includeInactive, [&](T* found) {
        all.push_back(found);
        return false;
    });
    return all;
}

template <class T>
T* SceneObject::GetInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object; object = object->ParentObject()) {
        if (!includeInactive && !object->activeInHierarchy_) continue;
        if (T* found = object->template Get<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::Get() const {
    return owner_->Get<T>();
}
template <class T>
T* Component::GetInChildren(bool includeInactive) const {
    return owner_->GetInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetInParent(bool includeInactive) const {
    return owner_->GetInParent<T>(includeInactive);
}

// A Ref<T> field of a scene type names an object by path and takes the T on it.
template <class T>
struct RefTarget<T, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, SceneObject>>> {
    static Object* PickOn(SceneObject& target) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return &target;
        else if constexpr (std::is_same_v<T, Transform>)
            return TransformOf(target);
        else
            return target.Get<T>();
    }
    static constexpr RefPicker Pick = &PickOn;
    static bool Check(Object& target) { return dynamic_cast<T*>(&target) != nullptr; }
};

} // namespace Engine

#include "engine/scene/Transform.h"
