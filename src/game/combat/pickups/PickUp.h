#pragma once
// Small spinning things the player takes by running or driving through them: money, ammunition, health,
// energy, weapons, collectibles and quest items. Dead people drop money, ammunition, health and energy
// through the manager, which keeps one template per kind, caps the dropped ones at twenty and remembers
// which were taken.

#include "engine/scene/Component.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/IInitable.h"
#include "game/quests/IEvent.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Engine {
class AudioClip;
class Collider;
} // namespace Engine

namespace Game {

class GameItemWeapon;
class PickUp;

class PickUpManager : public Engine::Component {
public:
    enum class PickupType {
        Money = 0,
        Bullets = 1,
        HealthPack = 2,
        QuestItem = 3,
        EnegryPack = 4,
        Weapon = 5,
        Collection = 6
    };
    enum class HealthPackType { Random = -1, Small = 0, Medium = 1, Large = 2 };

    static constexpr int MinMoney = 80;
    static constexpr int MaxMoney = 120;
    static constexpr size_t MaxPlacedPickups = 20;

    static void Describe(Engine::Fields& fields);
    /// The registered manager; a bare one is made when the world has none.
    static PickUpManager* Instance();
    /// The registered manager, or null; never makes one.
    static PickUpManager* Existing();

    std::vector<Engine::Ref<PickUp>> Pickups;
    Engine::Ref<Engine::AudioClip> MoneyPickupSound, BulletsPickupSound, HealthPackPickupSound, QuestItemPickupSound,
        WeaponItemPickupSound, CollectionItemPickupSound;

    void GenerateMoneyOnPoint(Engine::Vec3 position);
    void GenerateBulletsOnPoint(Engine::Vec3 position, AmmoTypes bulletsType);
    void GenerateEnergyOnPoint(Engine::Vec3 position);
    void GenerateHealthPackOnPoint(Engine::Vec3 position, HealthPackType healthPackType);
    PickUp* PlacePickupPrefab(PickUp& prefab, Engine::Vec3 position);
    void RegisterPickup(PickUp& pickup);
    void ControllPickupsCount();
    void OnTakedPickup(PickUp& pickup);
    bool PickupWasTaked(const PickUp& pickup) const;
    void PickupSound(const PickUp& pickup) const;
    /// A pick-up back in its pool: no longer placed.
    void OnReturned(PickUp& pickup);
    /// A pick-up handed out again: no longer taken.
    void Forget(const PickUp& pickup);
    /// Lays a taken pick-up of a scene out again where it lay, after its `ComesBackAfter`.
    void BringBackLater(PickUp& pickup);
    const std::vector<Engine::Ref<PickUp>>& DropedPickups() const { return dropedPickup; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void Sort();
    static uint64_t Key(const Engine::Object& object);

    std::vector<Engine::Ref<PickUp>> moneyPickupPrefabs, bulletsPickupPrefabs, healthPackPrefabs, energyPackPrefabs,
        weaponPackPrefabs, CollectionPackPrefabs;
    std::vector<Engine::Ref<PickUp>> dropedPickup;
    std::unordered_set<uint64_t> takedPickup;
};

class PickUp : public Engine::Component, public IInitable {
public:
    static constexpr float SpinPerFrame = 1;      ///< degrees
    static constexpr float SectorCheckPeriod = 2; ///< seconds

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> RotateCenter;
    /// Laid out by a mission arena, which lies off the city's sectors and takes its pick-ups away with it: the
    /// sectors leave such a pick-up where it lies.
    bool KeptByItsScene = false;
    /// Seconds of game time after which a pick-up kept by its scene lies there again once taken (0: it is gone
    /// for good). An arena's supplies come back this way: nothing else would lay them out again in a fight.
    float ComesBackAfter = 0;
    SlowUpdateProc slowUpdateProc;

    virtual PickUpManager::PickupType Kind() const { return PickUpManager::PickupType::Money; }
    /// Gives what the pick-up holds and takes it away; false when it stays (a full health bar).
    virtual bool TakePickUp();
    void ReturnPickup();
    /// Lies out again after it was taken (a pick-up kept by its scene that comes back).
    void LayOutAgain();
    /// Whether the collider belongs to the player or to a vehicle the player drives.
    static bool IsTaker(const Engine::Collider& collider);

    void Init() override;
    void DeInit() override;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    bool taken_ = false; ///< a pick-up is taken at most once each time it is placed
};

class MoneyPickup : public PickUp {
public:
    static void Describe(Engine::Fields& fields) { PickUp::Describe(fields); }
    bool TakePickUp() override;
};

class BulletsPickup : public PickUp {
public:
    static void Describe(Engine::Fields& fields);
    AmmoTypes BulletType = AmmoTypes::mm9;
    PickUpManager::PickupType Kind() const override { return PickUpManager::PickupType::Bullets; }
    bool TakePickUp() override;
};

class HealthPickup : public PickUp {
public:
    static void Describe(Engine::Fields& fields);
    static float healthPacksValue(PickUpManager::HealthPackType type);
    PickUpManager::HealthPackType HealthPackType = PickUpManager::HealthPackType::Medium;
    PickUpManager::PickupType Kind() const override { return PickUpManager::PickupType::HealthPack; }
    bool TakePickUp() override;
};

class EnergyPickup : public PickUp {
public:
    static void Describe(Engine::Fields& fields);
    float enegryCountInPickUp = 35;
    PickUpManager::PickupType Kind() const override { return PickUpManager::PickupType::EnegryPack; }
    bool TakePickUp() override;
};

class WeaponPickup : public PickUp {
public:
    static void Describe(Engine::Fields& fields);
    int GameItemWeaponId = 0;
    Engine::Ref<Game::GameItemWeapon> WeaponItem;
    PickUpManager::PickupType Kind() const override { return PickUpManager::PickupType::Weapon; }
    bool TakePickUp() override;
};

/// The pick-up of one item of a collectible set.
class CollectionPickup : public PickUp {
public:
    static constexpr int Reward = 2000; ///< money
    static void Describe(Engine::Fields& fields);
    int CollectionType = 0;
    Engine::Ref<Engine::AudioClip> collectionPickupSound;
    std::string m_ShowedName;
    PickUpManager::PickupType Kind() const override { return PickUpManager::PickupType::Collection; }
    bool TakePickUp() override;
};

class QuestPickUp : public PickUp {
public:
    static constexpr float QuestItemSpawnY = 1;
    static void Describe(Engine::Fields& fields);
    QwestPickupType type = QwestPickupType::Phone;
    std::weak_ptr<BaseTask> RelatedTask; ///< the quest task that dropped it

    PickUpManager::PickupType Kind() const override { return PickUpManager::PickupType::QuestItem; }
    bool TakePickUp() override;
    void DeInit() override;
};

} // namespace Game
