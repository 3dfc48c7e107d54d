#pragma once
// A placeholder that, each time it is switched on, puts a pooled copy of its template (a character, a
// pick-up or a collectible) at its own pose; once the copy has been killed or taken it waits a respawn time
// before it places another. The copy lives beside the respawner and leaves only through the pools.

#include "engine/scene/Component.h"

namespace Game {

class HitEntity;
class PickUp;

enum class RespawnedObjectType { None = -1, Entity = 0, Pickup = 1, CollectionItem = 2 };

class ObjectRespawner : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> ObjectPrefab;
    RespawnedObjectType ObjectType = RespawnedObjectType::Entity;
    float RespawnTime = 60;      ///< seconds of game time after a copy was killed or taken
    bool SpawnGuardNpc = false;  ///< a placed character fights and stays hostile
    bool SpawnManiacNpc = false; ///< a placed fighter is marked as a maniac
    bool DebugVal = false;

    static void Describe(Engine::Fields& fields);

    void SetCollectionRespawner() { ObjectType = RespawnedObjectType::CollectionItem; }
    void SetIsTaken(bool taken) { isTaken_ = taken; }
    bool IsTaken() const { return isTaken_; }
    Engine::SceneObject* ControlledObject() const { return controlledObject_.Get(); }
    /// Places a man again at a mark whose sector stayed awake while its man went back (the hero rode the metro
    /// and came up in the same streets), as though the sector had just woken.
    void PlaceManAgain();

protected:
    void OnEnable() override;
    /// Puts a copy out when there is none and the wait is over; keeps a held copy beside the respawner.
    void Respawn();

    Engine::Ref<Engine::SceneObject> controlledObject_;
    double lostControllTime_ = 0;

private:
    void FirstEnable();
    bool WaitsForItsSector() const;
    void SetUpCharacter(Engine::SceneObject& copy);
    void BeforeReturn(Engine::SceneObject& copy);

    Engine::Ref<HitEntity> entity_;
    Engine::Ref<PickUp> pickup_;
    bool isTaken_ = false;
    bool awaked_ = false;
};

/// A respawner whose template other code swaps while the game runs (the garage's vehicle).
class ControlableObjectRespawner : public ObjectRespawner {
public:
    /// Uses the new template from now on; with `instantReturn` the held copy goes back at once and a copy of
    /// the new one is placed when the respawner is on. A type of None keeps the current one.
    void SetNewObject(Engine::SceneObject* prefab, RespawnedObjectType type, bool instantReturn);
    Engine::SceneObject* GetControlledObject() const { return ControlledObject(); }
};

} // namespace Game
