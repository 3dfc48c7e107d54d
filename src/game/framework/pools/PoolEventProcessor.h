#pragma once
// Before-return callbacks of pooled objects: users that keep bookkeeping about an object they took register
// one, and it runs (last registered first) when the object goes back, then is forgotten.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Game {

class PoolEventProcessor {
public:
    using PoolEvent = std::function<void(Engine::SceneObject& poolingObject)>;

    /// A member operation of `owner`; registering the same owner and operation twice keeps one.
    template <class C>
    void AddBeforeReturnToPoolEvent(Engine::SceneObject& object, C* owner, void (C::*operation)(Engine::SceneObject&)) {
        Add(object, owner->GetHandle(), Engine::Detail::OperationKey::Of(operation),
            [owner, operation](Engine::SceneObject& o) { (owner->*operation)(o); });
    }
    /// A callback that lives as long as `owner`; never merged with another.
    void AddBeforeReturnToPoolEvent(Engine::SceneObject& object, const Engine::Object& owner, PoolEvent callback) {
        Add(object, owner.GetHandle(), {}, std::move(callback));
    }
    void InvokeBeforeReturnToPoolEvents(Engine::SceneObject& object);

private:
    struct Entry {
        Engine::Handle Owner;
        Engine::Detail::OperationKey Operation;
        PoolEvent Call;
    };
    void Add(Engine::SceneObject& object, Engine::Handle owner, Engine::Detail::OperationKey operation, PoolEvent call);
    static uint64_t Key(Engine::Handle h) { return (uint64_t(h.Index) << 32) | h.Generation; }
    std::unordered_map<uint64_t, std::vector<Entry>> beforeReturnToPoolEvent_;
};

} // namespace Game
