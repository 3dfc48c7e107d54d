/*
 * Places pick-ups in the world, gives the player their contents and takes them away again. The
 * manager sorts its templates by kind when it wakes; a Generate call chooses one, draws a copy
 * from the pool and enters it in a capped list. Touching a pick-up runs TakePickUp, where the
 * kinds add their own effects round a shared part that marks it as taken, plays its sound and
 * removes it. The manager holds the list of placed copies and the set of taken keys, and Init,
 * DeInit and LayOutAgain keep these in step as objects are reused.
 */
#include "game/combat/pickups/PickUp.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/CollectionPickUpsManager.h"
#include "game/quests/GameEventManager.h"

#include <array>

namespace Game {

static const bool pickUpRegistered =
    Engine::Register<PickUp>({.PlacedBy = Engine::Placement::Base}) && Engine::Register<MoneyPickup>() &&
    Engine::Register<BulletsPickup>() && Engine::Register<HealthPickup>() && Engine::Register<EnergyPickup>() &&
    Engine::Register<WeaponPickup>() && Engine::Register<CollectionPickup>() && Engine::Register<QuestPickUp>() &&
    Engine::Register<PickUpManager>({.WakeOrder = -60});

namespace {
Character::Player* CurrentPlayer() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    return players ? players->Player.Get() : nullptr;
}

void PlayAt(Engine::Vec3 at, Engine::AudioClip* clip) {
    if (clip)
        if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(at, clip, 1);
}

template <class T>
PickUp* FirstWhere(const std::vector<Engine::Ref<PickUp>>& list, auto&& predicate) {
    // The cast gives null for an emptied reference as well as for another type, so both are passed
    // over. With several matches the earliest in the list wins.
    for (auto& ref : list)
        if (auto* pickup = dynamic_cast<T*>(ref.Get()); pickup && predicate(*pickup)) return pickup;
    return nullptr;
}
} // namespace

// Manager

void PickUpManager::Describe(Engine::Fields& fields) {
    fields.Add("Pickups", &PickUpManager::Pickups)
        .Add("MoneyPickupSound", &PickUpManager::MoneyPickupSound)
        .Add("BulletsPickupSound", &PickUpManager::BulletsPickupSound)
        .Add("HealthPackPickupSound", &PickUpManager::HealthPackPickupSound)
        .Add("QuestItemPickupSound", &PickUpManager::QuestItemPickupSound)
        .Add("WeaponItemPickupSound", &PickUpManager::WeaponItemPickupSound)
        .Add("CollectionItemPickupSound", &PickUpManager::CollectionItemPickupSound);
}

PickUpManager* PickUpManager::Instance() {
    // Asking for the instance creates it when there is none. Init and DeInit of a pick-up read the
    // registration directly instead, so that resetting one does not bring a manager into being.
    if (!Registered<PickUpManager>()) Engine::SceneObject::Create("PickUpManager").Add<PickUpManager>();
    return Registered<PickUpManager>().Get();
}

PickUpManager* PickUpManager::Existing() { return Registered<PickUpManager>().Get(); }

void PickUpManager::OnWake() {
    // The first manager to wake keeps the place. OnDestroy checks for itself before clearing it,
    // so the end of a second manager leaves the first registered.
    if (!Registered<PickUpManager>()) Registered<PickUpManager>() = this;
    Sort();
}

void PickUpManager::OnDestroy() {
    if (Registered<PickUpManager>().Get() == this) Registered<PickUpManager>().Reset();
}

// Appends without clearing, so a second call would enter each template twice. Quest items go into
// no list, and none of the Generate methods can place them.
void PickUpManager::Sort() {
    for (auto& ref : Pickups) {
        PickUp* pickup = ref.Get();
        if (!pickup) continue;
        switch (pickup->Kind()) {
        case PickupType::Bullets:
            bulletsPickupPrefabs.push_back(ref);
            break;
        case PickupType::HealthPack:
            healthPackPrefabs.push_back(ref);
            break;
        case PickupType::Money:
            moneyPickupPrefabs.push_back(ref);
            break;
        case PickupType::EnegryPack:
            energyPackPrefabs.push_back(ref);
            break;
        case PickupType::Weapon:
            weaponPackPrefabs.push_back(ref);
            break;
        case PickupType::Collection:
            CollectionPackPrefabs.push_back(ref);
            break;
        case PickupType::QuestItem:
            break;
        }
    }
}

uint64_t PickUpManager::Key(const Engine::Object& object) {
    Engine::Handle handle = object.GetHandle();
    // The slot index fills the upper 32 bits and the generation the lower: index 2 with generation
    // 5 gives 2 * 4294967296 + 5 = 8589934597. The generation keeps a later object in the same
    // slot from passing for the earlier one.
    return (uint64_t(handle.Index) << 32) | handle.Generation;
}

// A missing template would otherwise stop a death half-way; it is logged and nothing is placed.
void PickUpManager::GenerateMoneyOnPoint(Engine::Vec3 position) {
    if (moneyPickupPrefabs.empty() || !moneyPickupPrefabs.front()) {
        Engine::Log::Error("Pickup Money not assigned!");
        return;
    }
    PlacePickupPrefab(*moneyPickupPrefabs.front(), position);
}

void PickUpManager::GenerateBulletsOnPoint(Engine::Vec3 position, AmmoTypes bulletsType) {
    PickUp* prefab =
        FirstWhere<BulletsPickup>(bulletsPickupPrefabs, [&](BulletsPickup& p) { return p.BulletType == bulletsType; });
    if (!prefab) {
        Engine::Log::Error("Pickup bullets for weapon {} not assigned!", Engine::EnumName(bulletsType));
        return;
    }
    PlacePickupPrefab(*prefab, position);
}

void PickUpManager::GenerateEnergyOnPoint(Engine::Vec3 position) {
    // Energy uses the last template of its kind while money uses the first, so the order of
    // Pickups decides which one appears.
    if (energyPackPrefabs.empty() || !energyPackPrefabs.back()) {
        Engine::Log::Error("Energy prefab not assigned!");
        return;
    }
    PlacePickupPrefab(*energyPackPrefabs.back(), position);
}

void PickUpManager::GenerateHealthPackOnPoint(Engine::Vec3 position, HealthPackType healthPackType) {
    // The random choice is settled before the search because templates are matched by their exact
    // size. The upper bound is exclusive, so the draw gives 0, 1 or 2. If the drawn size has no
    // template, nothing is placed, even when other sizes have one.
    if (healthPackType == HealthPackType::Random)
        healthPackType = HealthPackType(Engine::Random::Shared(Engine::RandomStream::Combat).Range(0, 3));
    PickUp* prefab = FirstWhere<HealthPickup>(healthPackPrefabs,
                                              [&](HealthPickup& p) { return p.HealthPackType == healthPackType; });
    if (!prefab) {
        Engine::Log::Error("Pickup for Helathpack type of {} not assigned!", Engine::EnumName(healthPackType));
        return;
    }
    PlacePickupPrefab(*prefab, position);
}

// Null when there is no pool or the pool gives no copy, so callers must check the result. A copy
// that was handed out counts toward the cap at once.
PickUp* PickUpManager::PlacePickupPrefab(PickUp& prefab, Engine::Vec3 position) {
    if (!PoolManager::Exists()) return nullptr;
    PickUp* copy = PoolManager::Instance().GetFromPool(prefab, position, Engine::Math::Identity);
    if (copy) RegisterPickup(*copy);
    return copy;
}

void PickUpManager::ControllPickupsCount() {
    // References to destroyed objects go first; they would otherwise fill the cap and push out
    // pick-ups that are still lying about.
    std::erase_if(dropedPickup, [](const Engine::Ref<PickUp>& ref) { return !ref; });
    if (dropedPickup.size() < MaxPlacedPickups) return;
    // The entry is copied and erased before the pick-up is returned, because the return can lead
    // through DeInit to OnReturned, which edits this same list.
    Engine::Ref<PickUp> oldest = dropedPickup.front();
    dropedPickup.erase(dropedPickup.begin());
    if (PickUp* pickup = oldest.Get()) {
        // A pick-up removed to make room is marked like a collected one, so PickupWasTaked answers
        // true for it although nobody was paid.
        takedPickup.insert(Key(*pickup));
        pickup->ReturnPickup();
    }
}

void PickUpManager::RegisterPickup(PickUp& pickup) {
    // Room is made before the new entry is added, so the list holds at most MaxPlacedPickups
    // afterwards. Adding first could evict the newcomer if the cap were 1.
    ControllPickupsCount();
    dropedPickup.emplace_back(&pickup);
    takedPickup.erase(Key(pickup));
}

void PickUpManager::OnTakedPickup(PickUp& pickup) {
    // The sound needs the pick-up's position, so it is started while the object is still in place;
    // TakePickUp returns it afterwards.
    PickupSound(pickup);
    std::erase_if(dropedPickup, [&](const Engine::Ref<PickUp>& ref) { return ref.Get() == &pickup; });
    takedPickup.insert(Key(pickup));
}

// Leaves the taken mark alone. PickupWasTaked therefore still answers true after a collected
// pick-up has gone back, until Init clears the mark for its next use.
void PickUpManager::OnReturned(PickUp& pickup) {
    std::erase_if(dropedPickup, [&](const Engine::Ref<PickUp>& ref) { return !ref || ref.Get() == &pickup; });
}

void PickUpManager::Forget(const PickUp& pickup) { takedPickup.erase(Key(pickup)); }

namespace {
// Runs on the manager: the taken pick-up itself is switched off while it waits. Its arena may go first, and the
// handle goes empty with it.
Engine::Routine LayOutAfter(Engine::Ref<PickUp> pickup, float seconds) {
    co_await Engine::Wait(seconds);
    if (pickup) pickup->LayOutAgain();
}
} // namespace

void PickUpManager::BringBackLater(PickUp& pickup) { StartRoutine(LayOutAfter(&pickup, pickup.ComesBackAfter)); }

bool PickUpManager::PickupWasTaked(const PickUp& pickup) const { return takedPickup.contains(Key(pickup)); }

// Energy packs and weapons have no case here and stay silent; WeaponPickup plays its own sound
// before it calls the shared part.
void PickUpManager::PickupSound(const PickUp& pickup) const {
    Engine::Vec3 at = pickup.GetTransform().Position();
    switch (pickup.Kind()) {
    case PickupType::Money:
        PlayAt(at, MoneyPickupSound.Get());
        break;
    case PickupType::Bullets:
        PlayAt(at, BulletsPickupSound.Get());
        break;
    case PickupType::HealthPack:
        PlayAt(at, HealthPackPickupSound.Get());
        break;
    case PickupType::QuestItem:
        PlayAt(at, QuestItemPickupSound.Get());
        break;
    case PickupType::Collection:
        PlayAt(at, CollectionItemPickupSound.Get());
        break;
    default:
        break;
    }
}

// Pick-ups

void PickUp::Describe(Engine::Fields& fields) {
    fields.Add("RotateCenter", &PickUp::RotateCenter)
        .Add("KeptByItsScene", &PickUp::KeptByItsScene)
        .Add("ComesBackAfter", &PickUp::ComesBackAfter);
}

void PickUp::OnWake() {
    slowUpdateProc = SlowUpdateProc(
        [this] {
            // A pick-up left outside the active sectors is given back without payment. Those kept
            // by their scene stay, since no Generate call would replace them.
            if (!KeptByItsScene && SectorManager::Exists() &&
                !SectorManager::Instance().IsInActiveSector(GetTransform().Position()))
                ReturnPickup();
        },
        SectorCheckPeriod);
}

// A pooled copy still carries the marks of its last use. Without this reset OnTriggerEnter would
// ignore the player and the manager would report it as taken.
void PickUp::Init() {
    taken_ = false;
    if (auto* manager = Registered<PickUpManager>().Get()) manager->Forget(*this);
}

void PickUp::DeInit() {
    if (auto* manager = Registered<PickUpManager>().Get()) manager->OnReturned(*this);
}

void PickUp::OnFrame() {
    if (Engine::SceneObject* centre = RotateCenter.Get()) {
        Engine::Transform& t = centre->GetTransform();
        // Multiplying on the right turns the centre about its own up axis, so a tilt set in the
        // scene is kept.
        t.SetLocalRotation(t.LocalRotation() * Engine::Math::AngleAxis(SpinPerFrame, Engine::Math::Up));
    }
}

void PickUp::OnFixedStep() { slowUpdateProc.ProceedOnFixedUpdate(); }

bool PickUp::IsTaker(const Engine::Collider& collider) {
    // The player's body and sensor, and a vehicle the player drives, carry the player's faction.
    HitEntity* entity = collider.Owner().GetInParent<HitEntity>(true);
    // The search goes up from the collider, so a limb or a vehicle part counts through the entity
    // above it. A collider with no entity above takes nothing.
    return entity && entity->Faction == Faction::Player;
}

void PickUp::OnTriggerEnter(Engine::Collider& other) {
    // Two colliders of one vehicle can enter in the same step; the pick-up pays once.
    if (taken_ || !IsTaker(other)) return;
    TakePickUp();
}

// The shared end of a collection. An override does its own work and then calls this; one that
// returns false without calling it leaves the pick-up lying there. The flag must be set before
// ReturnPickup, which reads it to choose between hiding and removing.
bool PickUp::TakePickUp() {
    taken_ = true;
    PickUpManager::Instance()->OnTakedPickup(*this);
    ReturnPickup();
    return true;
}

void PickUp::ReturnPickup() {
    // Only a collected scene pick-up with a return time is hidden to come back; the same object
    // returned for another reason falls through. After that, a copy in use goes to its pool, one
    // that the pool knows but does not count as in use is merely switched off, and anything else
    // is destroyed.
    if (KeptByItsScene && ComesBackAfter > 0 && taken_) {
        Owner().SetActive(false);
        PickUpManager::Instance()->BringBackLater(*this);
    } else if (PoolManager::Exists() && PoolManager::Instance().IsInUse(Owner()))
        PoolManager::Instance().ReturnToPool(&Owner());
    else if (PoolManager::Exists() && PoolManager::Instance().PrefabOf(Owner()))
        Owner().SetActive(false);
    else
        Engine::Destroy(Owner());
}

// This way back does not pass through the pool, so the reset done by Init is repeated here. It
// comes before the object is switched on, so that a player already standing there can take it.
void PickUp::LayOutAgain() {
    taken_ = false;
    if (auto* manager = Registered<PickUpManager>().Get()) manager->Forget(*this);
    Owner().SetActive(true);
}

bool MoneyPickup::TakePickUp() {
    // The upper bound is exclusive, and the added 1 makes MaxMoney itself a possible amount. One
    // draw serves both the message and the payment.
    int amount = Engine::Random::Shared(Engine::RandomStream::Combat)
                     .Range(PickUpManager::MinMoney, PickUpManager::MaxMoney + 1);
    InGameLogManager::Post(MessageType::Money, std::to_string(amount));
    Character::PlayerInfoManager::Instance().ChangeInfoValue(Character::PlayerInfoType::Money, amount, true);
    return PickUp::TakePickUp();
}

void BulletsPickup::Describe(Engine::Fields& fields) {
    PickUp::Describe(fields);
    fields.Add("BulletType", &BulletsPickup::BulletType);
}

namespace {
/// An ammunition type in the feed's words, in the order of `AmmoTypes`: the types' own names are calibres run
/// together with their units ("cal357", "mm556").
constexpr std::array<const char*, 10> AmmoNames{"9 mm",   ".357",          "5.56 mm", "7.62 mm", "12 gauge",
                                                "Rocket", "Homing rocket", "Grenade", "Battery", "HV battery"};

const char* AmmoName(AmmoTypes type) {
    // A negative value turns into a huge index, so it gets the general word just like one past the
    // end of the table. A new ammunition type needs its name at the matching place.
    const auto index = size_t(type);
    return index < AmmoNames.size() ? AmmoNames[index] : "Ammunition";
}
} // namespace

bool BulletsPickup::TakePickUp() {
    if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(BulletType);
    InGameLogManager::Post(MessageType::Bullets, AmmoName(BulletType));
    return PickUp::TakePickUp();
}

void HealthPickup::Describe(Engine::Fields& fields) {
    PickUp::Describe(fields);
    fields.Add("HealthPackType", &HealthPickup::HealthPackType);
}

// The share of the player's full health that a pack restores. Random falls to the default and is
// worth 0, so a placed pack needs a definite size.
float HealthPickup::healthPacksValue(PickUpManager::HealthPackType type) {
    switch (type) {
    case PickUpManager::HealthPackType::Small:
        return 0.2f;
    case PickUpManager::HealthPackType::Medium:
        return 0.4f;
    case PickUpManager::HealthPackType::Large:
        return 0.8f;
    default:
        return 0;
    }
}

bool HealthPickup::TakePickUp() {
    Character::Player* player = CurrentPlayer();
    // A player in full health leaves the pack where it is. The taken flag is still unset, so
    // coming back hurt and entering the trigger again will work.
    if (!player || player->Health.Current >= player->Health.Max) return false;
    float share = healthPacksValue(HealthPackType);
    // The half rounds the percentage, since a float share times 100 may fall just short of the
    // whole number. The health added is cut down instead: a medium pack for a maximum of 128 gives
    // 51.2, so 51, while the message says 40.
    InGameLogManager::Post(MessageType::HealthPack, std::to_string(int(share * 100 + 0.5f)));
    player->AddHealth(float(int(share * player->Health.Max)));
    return PickUp::TakePickUp();
}

void EnergyPickup::Describe(Engine::Fields& fields) {
    PickUp::Describe(fields);
    fields.Add("enegryCountInPickUp", &EnergyPickup::enegryCountInPickUp);
}

bool EnergyPickup::TakePickUp() {
    // The message drops the fraction, so 25.5 is shown as 25 while the stamina call receives the
    // full value. Unlike a health pack, this one is used up even when there is no player.
    InGameLogManager::Post(MessageType::Enegry, std::to_string(int(enegryCountInPickUp)));
    if (Character::Player* player = CurrentPlayer()) player->stats.stamina.SetAmount(enegryCountInPickUp);
    return PickUp::TakePickUp();
}

void WeaponPickup::Describe(Engine::Fields& fields) {
    PickUp::Describe(fields);
    fields.Add("GameItemWeaponId", &WeaponPickup::GameItemWeaponId).Add("WeaponItem", &WeaponPickup::WeaponItem);
}

bool WeaponPickup::TakePickUp() {
    // The catalogue's own item of that number, the one the shop keeps and equips.
    if (ItemsManager* catalogue = ItemsManager::Instance())
        if (auto* listed = dynamic_cast<GameItemWeapon*>(catalogue->GetItem(GameItemWeaponId))) WeaponItem = listed;
    // When neither the catalogue nor the template supplies an item, nothing is given, yet the
    // pick-up is still collected.
    if (GameItemWeapon* item = WeaponItem.Get()) {
        // A weapon the player already owns is paid out as ammunition of its type; a new one is
        // given. Both are then equipped.
        if (ShopManager::BoughtAlredy(*item)) {
            if (item->Weapon)
                if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(item->Weapon->AmmoType);
        } else
            ShopManager::Give(*item, false);
        ShopManager::Equip(*item, true);
        InGameLogManager::Post(MessageType::Item, item->ShopVariables.Name);
    }
    PlayAt(GetTransform().Position(), PickUpManager::Instance()->WeaponItemPickupSound.Get());
    // The collections are told before the shared part runs, because that part may pool or destroy
    // the owner passed here.
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
        collections->ElementWasTaken(Owner());
    return PickUp::TakePickUp();
}

void CollectionPickup::Describe(Engine::Fields& fields) {
    PickUp::Describe(fields);
    fields.Add("CollectionType", &CollectionPickup::CollectionType)
        .Add("collectionPickupSound", &CollectionPickup::collectionPickupSound)
        .Add("m_ShowedName", &CollectionPickup::m_ShowedName);
}

bool CollectionPickup::TakePickUp() {
    // As with weapons, the owner must be reported while it still exists.
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
        collections->ElementWasTaken(Owner());
    InGameLogManager::Post(MessageType::Money, std::to_string(Reward));
    Character::PlayerInfoManager::Instance().ChangeInfoValue(Character::PlayerInfoType::Money, Reward, true);
    // The field merely switches this extra sound on; the sound itself is asked for by type and
    // played at the player's position, on top of the manager's sound at the pick-up.
    if (collectionPickupSound)
        if (Character::Player* player = CurrentPlayer())
            if (PointSoundManager* sounds = PointSoundManager::Instance())
                sounds->PlaySoundAtPoint(player->GetTransform().Position(), TypeOfSound::GetCollectionItem);
    return PickUp::TakePickUp();
}

void QuestPickUp::Describe(Engine::Fields& fields) {
    PickUp::Describe(fields);
    fields.Add("type", &QuestPickUp::type);
}

namespace {
/// A quest item's kind in the feed's words, in the order of `QwestPickupType`: the kinds' own names join words
/// and carry suffixes no player should read.
constexpr std::array<const char*, 17> QuestItemNames{
    "Phone",    "Drugs",      "Alcohol", "Ball",     "Book",  "Camera",   "Case", "Cigars", "Cross", "Documents folder",
    "Dynamite", "Flash card", "Hamster", "Key card", "Dummy", "Notebook", "Paper"};

const char* QuestItemName(QwestPickupType type) {
    // Works like AmmoName: the order of the table must follow the enumeration, and a kind outside
    // it reads as "Item".
    const auto index = size_t(type);
    return index < QuestItemNames.size() ? QuestItemNames[index] : "Item";
}
} // namespace

bool QuestPickUp::TakePickUp() {
    InGameLogManager::Post(MessageType::QuestItem, QuestItemName(type));
    // Position and task are read before the shared part, after which the object may be pooled or
    // destroyed. The locked pointer also keeps the task alive until the event has been sent.
    Engine::Vec3 at = GetTransform().Position();
    std::shared_ptr<BaseTask> task = RelatedTask.lock(); // going back to the pool forgets it
    bool taken = PickUp::TakePickUp();
    // Sent after the return, so listeners find the pick-up already gone. A task that has ended in
    // the meantime, or was not set, arrives as null.
    if (GameEventManager* events = GameEventManager::Instance())
        events->Event.PickedQwestItemEvent(at, type, task.get());
    return taken;
}

void QuestPickUp::DeInit() {
    PickUp::DeInit();
    // Without this, a copy drawn from the pool later could report its collection to the task of
    // its former use.
    RelatedTask.reset();
}

} // namespace Game
