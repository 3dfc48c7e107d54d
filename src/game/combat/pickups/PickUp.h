#pragma once
// Things in the world that the player takes by walking over them (money, ammunition, health, collectibles),
// and the register of those taken. A pooled pick-up counts as untaken again each time it is handed out.

#include "engine/scene/Component.h"
#include "game/framework/pools/IInitable.h"

#include <unordered_set>

namespace Game {

class PickUp : public Engine::Component, public IInitable {
public:
    void Init() override;
    void DeInit() override {}
};

/// The pick-up of one item of a collectible set.
class CollectionPickup : public PickUp {};

class PickUpManager : public Engine::Component {
public:
    /// The registered manager; null when the world has none.
    static PickUpManager* Instance();

    bool PickupWasTaked(const PickUp& pickup) const;
    /// Records the pick-up as taken and gives it back to its pool.
    void TakePickup(PickUp& pickup);
    void Forget(const PickUp& pickup);

private:
    void OnWake() override;
    void OnDestroy() override;
    static uint64_t Key(const Engine::Object& object);

    std::unordered_set<uint64_t> taken_;
};

} // namespace Game
