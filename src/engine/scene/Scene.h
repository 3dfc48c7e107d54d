#pragma once
// A set of root objects loaded together. Several scenes can be loaded at once; one of them is the
// active scene, which receives new root objects.

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class World;

class Scene : public Object {
public:
    const std::string& Name() const { return name_; }
    /// True once its loading has finished and until it is unloaded.
    bool IsLoaded() const { return loaded_; }
    /// Root objects in authored order.
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    std::string DebugName() const override { return "scene " + name_; }

    /// Every component of type T in the scene, depth first.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* Find(bool includeInactive = false) const;
    /// A root object or a descendant by path ("Root/Child").
    SceneObject* FindObject(std::string_view path) const;

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;
    explicit Scene(std::string name) : name_(std::move(name)) {}

    std::string name_;
    bool loaded_ = false;
    std::vector<SceneObject*> roots_;
};

} // namespace Engine
