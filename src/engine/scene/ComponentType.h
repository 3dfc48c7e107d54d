#pragma once
// What the engine knows about a component class: its name in assets, how to make one, its fields and
// operations, when it wakes during a scene load, how it comes into play, and which per-step hooks it really has.

#include "engine/core/TypeName.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;

/// How instances of a class come into a scene. The developer check lists the classes that no asset places
/// and that come no other way.
enum class Placement {
    Assets, ///< templates and scenes name it
    Code,   ///< the game adds it to objects as it runs
    Base,   ///< other classes derive from it; assets name those instead
};

struct ComponentType {
    std::string Name;
    std::unique_ptr<Component> (*Create)() = nullptr; ///< null for abstract classes
    const Fields* FieldList = nullptr;                ///< null when the class describes nothing
    bool (*IsInstance)(const Component&) = nullptr;   ///< true for this class and classes derived from it
    int WakeOrder = 0;                                ///< lower wakes first when a scene loads
    Placement PlacedBy = Placement::Assets;
    bool Registered = false;

    // A hook that a class does not override is found on its first call and the class is left out of
    // that step from then on, so a component without hooks costs nothing per frame.
    bool HasFixedStep = true;
    bool HasFrame = true;
    bool HasLateUpdate = true;
    // The same for the stay hooks of contacts and triggers, which run for every touching pair in every step.
    bool HasCollisionStay = true;
    bool HasTriggerStay = true;
};

struct TypeOptions {
    int WakeOrder = 0;
    Placement PlacedBy = Placement::Assets;
};

namespace ComponentTypes {
void Add(ComponentType& type);
/// The registered type with this name, or null.
const ComponentType* Find(std::string_view name);
std::vector<const ComponentType*> All();
} // namespace ComponentTypes

/// The description of T, made on first use whether or not T is registered.
template <class T>
ComponentType& TypeOf() {
    static ComponentType type = [] {
        ComponentType t;
        t.Name = std::string(TypeName<T>());
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.Create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (Described<T>) t.FieldList = &FieldsOf<T>();
        t.IsInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return t;
    }();
    return type;
}

/// Makes a component class known to assets by its class name. In the class's source file, Barrier.cpp:
///     static const bool barrierRegistered = Engine::Register<Barrier>();
/// The flag is named after its file, so that source files compiled together as one never clash.
template <class T>
bool Register(TypeOptions options = {}) {
    ComponentType& type = TypeOf<T>();
    type.WakeOrder = options.WakeOrder;
    type.PlacedBy = options.PlacedBy;
    ComponentTypes::Add(type);
    return true;
}

} // namespace Engine
