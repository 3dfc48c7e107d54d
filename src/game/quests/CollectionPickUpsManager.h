#pragma once
// Keeps the collectibles of the world: three named sets of pick-ups, each placed by a fixed respawner under
// one container. It knows which of them the player has taken (one flag per respawner, kept in the profile),
// counts taken and total elements per set, announces each find in the feed and tells the collection
// achievements, and runs a set's reward when its last element is taken.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Game {

class ObjectRespawner;

class CollectionPickUpsManager : public Engine::Component {
public:
    enum class CollectionTypes { Vardel = 0, Gorvanti = 1, Quorvel = 2 };
    static constexpr CollectionTypes AllTypes[] = {CollectionTypes::Vardel, CollectionTypes::Gorvanti,
                                                   CollectionTypes::Quorvel};
    static constexpr const char* SaveKey = "Collections";

    using RewardAction = std::function<void()>;
    struct Reward {
        Reward(CollectionTypes type, int taken, RewardAction action)
            : collectionType(type), count(taken), Action(std::move(action)) {}
        CollectionTypes collectionType;
        int count; ///< the taken count at which it runs
        RewardAction Action;
    };

    bool restart = false; ///< clears every saved collectible at start-up
    Engine::Ref<Engine::Transform> collectionsContainer;
    std::vector<Engine::Ref<ObjectRespawner>> collectionRespauners; ///< the index is the collectible's
    std::vector<bool> collectinBools;                               ///< taken, per index; what is saved
    std::map<CollectionTypes, int> totalAmmount, countAmmount;
    Engine::Event<> OnManagerInitAction;
    Engine::Event<CollectionTypes> OnElementTakenEvent;
    bool initialized = false;
    std::vector<Reward> RewardList;

    static void Describe(Engine::Fields& fields);
    static std::string Name(CollectionTypes type);

    /// The registered manager; else the first in the loaded scenes; null when the world has none.
    static CollectionPickUpsManager* Instance();

    /// Records both ways which copy belongs to which respawner, replacing what was recorded before.
    void OnPickupCreate(ObjectRespawner& respawner, Engine::SceneObject* pickupObject);
    ObjectRespawner* RespawnerOf(const Engine::SceneObject& pickupObject) const;
    Engine::SceneObject* PickupOf(const ObjectRespawner& respawner) const;

    /// The player took this pick-up: mark its collectible, announce it and run a completed set's reward.
    void ElementWasTaken(const Engine::SceneObject& pickupObject);
    void SaveCollections() const;
    void LoadCollections();
    void ResetCollections() const;
    void RefreshAmmount();
    void AddRevard();

private:
    void OnWake() override;
    void OnDestroy() override;
    void Initialize();
    static uint64_t Key(const Engine::Object& object);

    std::map<uint64_t, Engine::Ref<ObjectRespawner>> pickUpRespawnerDict;
    std::map<uint64_t, Engine::Ref<Engine::SceneObject>> respawnerPickUpDict;
};

} // namespace Game
