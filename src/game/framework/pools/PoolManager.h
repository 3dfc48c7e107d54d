#pragma once
// Object pools keyed by template name. Everything spawned while the game runs is taken from here and given
// back, never destroyed: copies are made ahead of need and refilled in the background, at most 100 of one
// template in all. A vacant copy is inactive, under its pool's holder, at the origin.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/PoolEventProcessor.h"

#include <deque>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Game {

class PoolManager : public Engine::Component {
public:
    struct PoolConfig {
        Engine::Ref<Engine::SceneObject> Prefab;
        int InitialCount = 2;
        int MaximumCount = 100; ///< copies of this template in all
        /// The concrete types of the template's resettable components, once per component, in order.
        std::vector<const Engine::ComponentType*> InitableComponents;
        Engine::Ref<Engine::SceneObject> Wrapper; ///< the holder "<name>_Pool"
        int ItemsInUse = 0;
    };

    /// Copies a pool that has run dry asks the background refill for.
    static constexpr int RefillSize = 3;

    bool IsDebug = false;
    int TotalItemsCount = 0;
    int ItemInUseCount = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> DebugArray;

    static void Describe(Engine::Fields& fields) { fields.Add("IsDebug", &PoolManager::IsDebug); }

    /// The registered manager; throws "PoolManager is not initialized" when there is none.
    static PoolManager& Instance();
    static bool Exists();

    Engine::SceneObject& GetFromPool(Engine::SceneObject& prefab);
    Engine::SceneObject& GetFromPool(Engine::SceneObject& prefab, Engine::Vec3 position, Engine::Quat rotation);
    template <class T>
    T* GetFromPool(T& prefabComponent, Engine::Vec3 position = {}, Engine::Quat rotation = Engine::Math::Identity) {
        return GetFromPool(prefabComponent.Owner(), position, rotation).template Get<T>();
    }
    template <class T>
    T* GetFromPool(Engine::SceneObject& prefab) {
        T* own = prefab.Get<T>();
        return own ? GetFromPool(*own) : nullptr;
    }
    /// Hands out a copy of a registered pool; throws "No such pool named ..." when there is none.
    Engine::SceneObject& GetFromPoolNotInitable(const std::string& name, Engine::Vec3 position, Engine::Quat rotation);
    template <class T>
    T* GetFromPoolNotInitable(const std::string& name, Engine::Vec3 position, Engine::Quat rotation) {
        return GetFromPoolNotInitable(name, position, rotation).template Get<T>();
    }
    /// Registers a template once; a second registration of the same name changes nothing.
    void InitPoolingPrefab(Engine::SceneObject& prefab, int initialCount);

    /// Makes copies of a template ahead of need, now, until its pool holds this many vacant ones (within its
    /// maximum); registers the pool first when there is none.
    void StockVacant(Engine::SceneObject& prefab, int vacantCount);

    /// Gives a copy back. False for nothing, and for an object that no pool owns.
    bool ReturnToPool(Engine::SceneObject* object);
    bool ReturnToPool(Engine::Component* component) { return ReturnToPool(component ? &component->Owner() : nullptr); }
    /// Gives a copy back after this many seconds of game time, unless it came back meanwhile: the delayed
    /// return belongs to the hand-out during which it was asked for.
    bool ReturnToPoolWithDelay(Engine::SceneObject* object, float seconds);
    template <class C>
    bool AddBeforeReturnEvent(Engine::SceneObject* object, C* owner, void (C::*operation)(Engine::SceneObject&)) {
        if (!object || !IsInUse(*object)) return false;
        eventProcessor_.AddBeforeReturnToPoolEvent(*object, owner, operation);
        return true;
    }
    bool AddBeforeReturnEvent(Engine::SceneObject* object, const Engine::Object& owner,
                              PoolEventProcessor::PoolEvent callback);

    /// The template of a copy in use; null for anything else.
    Engine::SceneObject* PrefabOf(const Engine::SceneObject& object) const;
    /// Fills the buffer with the T of the copies in use, in hand-out order; returns how many.
    template <class T>
    int GetItemInUse(std::span<T*> buffer) const {
        int count = 0;
        for (auto& ref : activeItems_) {
            if (size_t(count) >= buffer.size()) break;
            if (Engine::SceneObject* object = ref.Get())
                if (T* found = object->Get<T>()) buffer[size_t(count++)] = found;
        }
        return count;
    }
    const PoolConfig* GetConfig(const std::string& name) const;
    const PoolConfig* GetConfig(const Engine::SceneObject& prefab) const { return GetConfig(prefab.Name()); }
    bool IsInUse(const Engine::SceneObject& object) const;
    size_t VacantCount(const std::string& name) const;
    size_t PendingFillRequests() const { return fillRequests_.size(); }

private:
    struct PoolFillRequest {
        std::string Pool;
        int ToFillCount = 0;
    };

    void OnWake() override;
    void OnFixedStep() override;
    void OnDestroy() override;
    void InitCustomConfig(const std::string& name, PoolConfig config);
    void InitObject(PoolConfig& config, std::vector<Engine::Ref<Engine::SceneObject>>& vacant);
    int CompleteRequest(const std::string& name);
    void AutoFillSlowUpdate();
    void DebugSlowUpdate();
    void CallInit(Engine::SceneObject& object, const PoolConfig& config, bool init);
    Engine::Routine DelayedReturn(Engine::Ref<Engine::SceneObject> object, uint64_t handOut, float seconds);
    /// Forgets copies that were destroyed along with a parent, in every list and count.
    void DropDestroyed();
    static uint64_t Key(Engine::Handle h) { return (uint64_t(h.Index) << 32) | h.Generation; }

    std::map<std::string, std::vector<Engine::Ref<Engine::SceneObject>>> storage_;
    struct InUse {
        std::string Pool;
        uint64_t HandOut = 0; ///< which hand-out of the copy this is
        bool Returning = false;
    };
    std::unordered_map<uint64_t, InUse> itemsInUse_;
    uint64_t handOuts_ = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> activeItems_;
    std::unordered_map<uint64_t, double> debugItemsInUse_;
    std::map<std::string, PoolConfig> poolConfigsByName_;
    std::deque<PoolFillRequest> fillRequests_;
    PoolEventProcessor eventProcessor_;
    SlowUpdateProc slowUpdateProc_;
    SlowUpdateProc autoFillUpdateProc_;
};

} // namespace Game
