#pragma once
// The kinds of long-term goal placed under the hub. Each counts the events it cares for in its saved record
// and completes itself: reach a level, die a number of times, kill people, drown a tank, shop a number of
// times, steal a list of models, die in a list of ways, drive a taxi for a while, finish a collectible set.

#include "game/quests/Achievement.h"
#include "game/quests/CollectionPickUpsManager.h"
#include "game/vehicles/VehicleSpecific.h"

#include <string>
#include <vector>

namespace Game {

/// Completes on the level-up that reaches its target level.
class GetLevellAchievement : public Achievement {
public:
    static constexpr int TargetLevel = 20;
    void Init() override;
    void GetLevelEvent(int level) override;
};

/// Completes on the death that reaches its target count, whatever the cause.
class DieAchievment : public Achievement {
public:
    static constexpr int TargetDeaths = 10;
    void Init() override;
    void PlayerDeadEvent(DethType cause) override;
};

/// Counts the people (never vehicles) the player kills.
class KillAchievement : public Achievement {
public:
    static constexpr int TargetKills = 100;
    void Init() override;
    void NpcKilledEvent(Engine::Vec3 position, Faction victimFaction, HitEntity* victim, HitEntity* killer) override;
};

/// Completes the moment a tank with a driver is deep in water.
class DrownTankAchievement : public Achievement {
public:
    void VehicleDrawingEvent(Vehicle::DrivableVehicle* vehicle) override;
};

/// Counts paid purchases in the shop.
class GetStoreAchievement : public Achievement {
public:
    static constexpr int TargetPurchases = 10;
    void Init() override;
    void GetShopEvent() override;
};

/// Each model of the list counts once, the first time the player takes its driver's seat.
class CarThiefAchievement : public Achievement {
public:
    std::vector<Vehicle::VehicleList> vehicleList;
    std::vector<Vehicle::VehicleList> carsYouNeed; ///< the models still to steal

    static void Describe(Engine::Fields& fields);
    void Init() override;
    void SaveAchiev() override;
    void LoadAchiev() override;
    void GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;

    std::string ListKey() const { return achievementName + "CarsList"; }
};

/// Each cause of death of the list counts once.
class SuicideAchievment : public Achievement {
public:
    static constexpr int ACHIEVTARGERT = 4;
    std::vector<DethType> DeathList;
    std::vector<DethType> deathYouNeed; ///< the causes still to suffer

    static void Describe(Engine::Fields& fields);
    void Init() override;
    void SaveAchiev() override;
    void LoadAchiev() override;
    void PlayerDeadEvent(DethType cause) override;

    std::string ListKey() const { return achievementName + "deathYouNeed"; }
};

/// Counts down the seconds spent at a taxi's wheel, over any number of rides and runs of the game.
class TaxiDriverAchievement : public Achievement {
public:
    static constexpr float StartTime = 600; ///< seconds
    float timeLeft = StartTime;
    bool isTimerOn = false;

    void Init() override;
    void SaveAchiev() override;
    void LoadAchiev() override;
    void GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;
    void GetOutVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;
    void PlayerDeadEvent(DethType cause) override;

private:
    void OnLateUpdate() override;
    void OnDestroy() override;
};

/// Mirrors a collectible set's taken and total counts, and completes when the set is complete.
class CollectionAchievement : public Achievement {
public:
    using CollectionTypes = CollectionPickUpsManager::CollectionTypes;
    CollectionTypes collectionType;

    void Init() override;
    void LoadAchiev() override;
    void PickUpCollectionEvent(const std::string& collection) override;

protected:
    explicit CollectionAchievement(CollectionTypes type) : collectionType(type) {}

private:
    void OnDestroy() override;
    void TakeCounts(const CollectionPickUpsManager& sets);
    Engine::Ref<CollectionPickUpsManager> listenedTo;
};

class GetVardelCollectionAchievement : public CollectionAchievement {
public:
    GetVardelCollectionAchievement() : CollectionAchievement(CollectionTypes::Vardel) {}
};
class GetGorvantiCollectionAchievement : public CollectionAchievement {
public:
    GetGorvantiCollectionAchievement() : CollectionAchievement(CollectionTypes::Gorvanti) {}
};
class GetQuorvelCollectionAchievement : public CollectionAchievement {
public:
    GetQuorvelCollectionAchievement() : CollectionAchievement(CollectionTypes::Quorvel) {}
};

} // namespace Game
