#pragma once
// Keeps the collectibles of the world: which respawner places them and which copy each respawner has out,
// so that a collected item is never placed again.

#include "engine/scene/Component.h"

#include <map>
#include <vector>

namespace Game {

class ObjectRespawner;

class CollectionPickUpsManager : public Engine::Component {
public:
    std::vector<Engine::Ref<ObjectRespawner>> Respawners; ///< the respawners of collectibles

    static void Describe(Engine::Fields& fields);

    /// The registered manager; null when the world has none.
    static CollectionPickUpsManager* Instance();

    /// Records both ways which copy belongs to which respawner, replacing what was recorded before.
    void OnPickupCreate(ObjectRespawner& respawner, Engine::SceneObject* pickupObject);
    ObjectRespawner* RespawnerOf(const Engine::SceneObject& pickupObject) const;
    Engine::SceneObject* PickupOf(const ObjectRespawner& respawner) const;

private:
    void OnWake() override;
    void OnDestroy() override;
    static uint64_t Key(const Engine::Object& object);

    std::map<uint64_t, Engine::Ref<ObjectRespawner>> respawnerByPickup_;
    std::map<uint64_t, Engine::Ref<Engine::SceneObject>> pickupByRespawner_;
};

} // namespace Game
