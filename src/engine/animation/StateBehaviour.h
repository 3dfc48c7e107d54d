#pragma once
// Game code attached to an animator state: it hears when the state is entered, each update while it plays,
// and when it is left. Each animator gets its own copies, made from the controller's authored ones, so a
// behaviour may keep per-body state. Enter always comes before the state's first update.
//
//     class ShootAtMoment : public StateBehaviour { ... };
//     static const bool registered = Engine::RegisterStateBehaviour<ShootAtMoment>();

#include "engine/scene/Fields.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Animator;
struct AnimatorStateInfo;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

struct StateBehaviourType {
    std::string Name;
    std::unique_ptr<StateBehaviour> (*Create)() = nullptr;
    const Fields* FieldList = nullptr;
    void* (*Self)(StateBehaviour*) = nullptr; ///< the address that the field list works on
};

namespace StateBehaviours {
void Add(StateBehaviourType& type);
const StateBehaviourType* Find(std::string_view name);
} // namespace StateBehaviours

template <class T>
bool RegisterStateBehaviour() {
    static StateBehaviourType type = [] {
        StateBehaviourType t;
        t.Name = std::string(TypeName<T>());
        t.Create = [] { return std::unique_ptr<StateBehaviour>(new T()); };
        if constexpr (Described<T>) t.FieldList = &FieldsOf<T>();
        t.Self = [](StateBehaviour* b) -> void* { return static_cast<T*>(b); };
        return t;
    }();
    StateBehaviours::Add(type);
    return true;
}

/// A behaviour as authored on a state: {"Type": "ShootAtMoment", fields...}. The loaded one is the prototype
/// that each animator copies.
struct StateBehaviourDef {
    const StateBehaviourType* Type = nullptr;
    std::shared_ptr<StateBehaviour> Prototype;
    /// A new behaviour with the prototype's fields.
    std::unique_ptr<StateBehaviour> Instantiate() const;
};

template <>
struct FieldCodec<StateBehaviourDef> {
    static void Load(const Json& j, StateBehaviourDef& v, LoadContext& c);
    static void Copy(const StateBehaviourDef& from, StateBehaviourDef& to, const CopyContext&) { to = from; }
    static void Save(const StateBehaviourDef& v, Json& out);
};

} // namespace Engine
