/*
 * Supplies the behaviour of the shop's catalogue items: which fields each kind exposes, what it
 * works out when the catalogue is assembled, and what it changes on the hero when switched on or
 * off. Weapon and vehicle items read their templates in Init and raise maxima kept in static
 * members, so those values are shared by all items of the kind. Ability items set switches on the
 * hero's controller, helper and player, reached through PlayerManager, and clear them again in
 * Disable. Power-ups keep a running time and a cooldown start in the profile; UpdateItem loads
 * them, Activate starts the countdown in OnFixedStep, and Deactivate begins the cooldown.
 */
#include "game/interface/shop/GameItem.h"

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/OptionalWidgets.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/StuffManager.h"
#include "game/interface/shop/economy/TimeManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <ctime>

#include <algorithm>

namespace Game {

// Registration happens as a side effect of initialising this constant. The calls are chained with
// &&, so a kind whose registration returns false keeps those after it from being registered.
static const bool gameItemRegistered =
    Engine::Register<GameItem>() && Engine::Register<GameItemWeapon>() && Engine::Register<GameItemAmmo>() &&
    Engine::Register<GameItemSkin>({.PlacedBy = Engine::Placement::Base}) && Engine::Register<GameItemClothes>() &&
    Engine::Register<GameItemAccessory>() && Engine::Register<GameItemAbility>({.PlacedBy = Engine::Placement::Base}) &&
    Engine::Register<GameItemFly>() && Engine::Register<GameItemRope>() && Engine::Register<GameItemSuperKick>() &&
    Engine::Register<GameItemWallClimb>() && Engine::Register<GameItemSuperLanding>() &&
    Engine::Register<GameItemPack>() && Engine::Register<GameItemBonus>() && Engine::Register<GameItemVehicle>() &&
    Engine::Register<GameItemPowerUp>({.PlacedBy = Engine::Placement::Base}) &&
    Engine::Register<GameItemPlayerChanger>();

void ShopVariables::Describe(Engine::Fields& fields) {
    fields.Add("isDivision", &ShopVariables::isDivision)
        .Add("HideInShop", &ShopVariables::HideInShop)
        .Add("price", &ShopVariables::price)
        .Add("gemPrice", &ShopVariables::gemPrice)
        .Add("InstantEquip", &ShopVariables::InstantEquip)
        .Add("Name", &ShopVariables::Name)
        .Add("Description", &ShopVariables::Description)
        .Add("ItemIcon", &ShopVariables::ItemIcon)
        .Add("MaxAmount", &ShopVariables::MaxAmount)
        .Add("PerStackAmount", &ShopVariables::PerStackAmount)
        .Add("playerLvl", &ShopVariables::playerLvl)
        .Add("VipLvl", &ShopVariables::VipLvl);
}

void PreviewVariables::Describe(Engine::Fields& fields) {
    fields.Add("PreviewModel", &PreviewVariables::PreviewModel)
        .Add("CameraPosition", &PreviewVariables::CameraPosition)
        .Add("AdditionalCameraDistance", &PreviewVariables::AdditionalCameraDistance)
        .Add("DummyPosition", &PreviewVariables::DummyPosition)
        .Add("ItemPosition", &PreviewVariables::ItemPosition)
        .Add("PositionOffset", &PreviewVariables::PositionOffset)
        .Add("PreviewAnimation", &PreviewVariables::PreviewAnimation);
}

void GameItem::Describe(Engine::Fields& fields) {
    fields.Add("ID", &GameItem::ID)
        .Add("Type", &GameItem::Type)
        .Add("ShopVariables", &GameItem::ShopVariables)
        .Add("PreviewVariables", &GameItem::PreviewVariables);
}

// The walk starts at the parent, so an item never gets itself back, even when it is a division.
// Ancestors that carry no GameItem or an ordinary one are passed over, and the nearest division
// wins over those further up.
GameItem* GameItem::Division() const {
    for (Engine::Transform* up = GetTransform().Parent(); up; up = up->Parent())
        if (GameItem* item = up->Owner().Get<GameItem>(); item && item->ShopVariables.isDivision) return item;
    return nullptr;
}

// The base version has to be called by hand because Describe is static; without that call ID, Type
// and the two shared records would not be described for weapons. The other kinds follow the same
// pattern.
void GameItemWeapon::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("Weapon", &GameItemWeapon::Weapon);
}

// Widens the shared damage and delay bounds with this weapon's values; an item without a template
// leaves them alone. Damage is capped: a weapon with 500 gives max(0, 500) = 500, then min(500,
// 300) = 300. A minAttackDelay of 0 counts as not set yet, so the first delay is taken as it is:
// delays of 0.5, 0.2 and 0.3 leave 0.2.
void GameItemWeapon::Init() {
    const Game::Weapon* weapon = Weapon.Get();
    if (!weapon) return;
    maxDamage = std::min(std::max(maxDamage, weapon->Damage), DamageLimit);
    if (minAttackDelay == 0 || weapon->AttackDelay < minAttackDelay) minAttackDelay = weapon->AttackDelay;
}

// An authored icon takes precedence over the weapon's image. With neither an icon nor a weapon the
// unset ItemIcon is returned, so the template is not dereferenced when it is missing.
Engine::IconCode GameItemWeapon::Icon() const {
    if (ShopVariables.ItemIcon || !Weapon) return ShopVariables.ItemIcon;
    return Weapon->image;
}

void GameItemAmmo::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("AmmoType", &GameItemAmmo::AmmoType);
}

void GameItemAmmo::Init() {
    if (AmmoManager* manager = AmmoManager::Instance()) manager->CreateContainer(*this);
}

void GameItemSkin::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("OccupiedSlots", &GameItemSkin::OccupiedSlots)
        .Add("RelatedAbilitys", &GameItemSkin::RelatedAbilitys)
        .Add("StatAttributes", &GameItemSkin::StatAttributes);
}

// Goes through GameItemSkin, which in turn calls GameItem, so the slots, abilities and stat
// bonuses come along with the basic fields.
void GameItemClothes::Describe(Engine::Fields& fields) {
    GameItemSkin::Describe(fields);
    fields.Add("Garment", &GameItemClothes::Garment)
        .Add("RelatedAccesories", &GameItemClothes::RelatedAccesories)
        .Add("RelatedCloth", &GameItemClothes::RelatedCloth)
        .Add("HideByDefault", &GameItemClothes::HideByDefault);
}

void GameItemAccessory::Describe(Engine::Fields& fields) {
    GameItemSkin::Describe(fields);
    fields.Add("ModelPrefab", &GameItemAccessory::ModelPrefab);
}

void GameItemAbility::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("RelatedSkins", &GameItemAbility::RelatedSkins).Add("IsActive", &GameItemAbility::IsActive);
}

namespace {

// Null when there is no PlayerManager, so callers have to test the result. The two helpers below
// follow the same rule.
Character::CharacterController::AnimationController* HeroMotion() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    return players ? players->DefaulAnimationController() : nullptr;
}

Character::PlayerSetuperHelper* HeroHelper() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    return players ? players->GetDefaultHelper() : nullptr;
}

Character::Player* HeroBody() {
    Character::PlayerSetuperHelper* helper = HeroHelper();
    return helper ? helper->PlayerScript.Get() : nullptr;
}

} // namespace

void GameItemFly::Describe(Engine::Fields& fields) {
    GameItemAbility::Describe(fields);
    fields.Add("FlyButton", &GameItemFly::FlyButton)
        .Add("ExplosionInvulnerInFly", &GameItemFly::ExplosionInvulnerInFly)
        .Add("CollisionInvulnerInFly", &GameItemFly::CollisionInvulnerInFly);
}

// The explosion flag is tested first, so an item with both flags set only grants the explosion
// shield. Flight itself is switched on only when neither flag is set.
void GameItemFly::Enable() {
    auto* motion = HeroMotion();
    if (ExplosionInvulnerInFly) {
        if (motion) motion->SetExplosionInvulStatus(true);
        return;
    }
    if (CollisionInvulnerInFly) {
        if (motion) motion->SetCollisionInvulStatus(true);
        return;
    }
    if (auto* helper = HeroHelper()) helper->SuperFly = true;
    if (motion) motion->UseSuperFly = true;
    Show(FlyButton, true);
}

// Tests the flags in the same order as Enable, so it clears exactly the switch that Enable set.
// The flags must therefore not change while the ability is on.
void GameItemFly::Disable() {
    auto* motion = HeroMotion();
    if (ExplosionInvulnerInFly) {
        if (motion) motion->SetExplosionInvulStatus(false);
    } else if (CollisionInvulnerInFly) {
        if (motion) motion->SetCollisionInvulStatus(false);
    } else {
        if (auto* helper = HeroHelper()) helper->SuperFly = false;
        Show(FlyButton, false);
        if (motion) motion->UseSuperFly = false;
    }
    // Reached by all three variants, after their switch has been cleared.
    if (motion) motion->Reset();
    if (auto* hero = HeroBody()) hero->ResetMoveState();
}

void GameItemRope::Describe(Engine::Fields& fields) {
    GameItemAbility::Describe(fields);
    fields.Add("ShotRopeButton", &GameItemRope::ShotRopeButton).Add("UseInFly", &GameItemRope::UseInFly);
}

// Without a controller nothing is changed, neither the helper nor the buttons. The UseInFly
// variant only allows the rope during flight and leaves the ordinary rope and its buttons to
// another item.
void GameItemRope::Enable() {
    auto* motion = HeroMotion();
    if (!motion) return;
    if (UseInFly) {
        motion->UseRopeWhileFlying = true;
        return;
    }
    motion->useRope = true;
    if (auto* helper = HeroHelper()) helper->Rope = true;
    for (const auto& button : ShotRopeButton) Show(button, true);
}

void GameItemRope::Disable() {
    auto* motion = HeroMotion();
    if (!motion) return;
    if (UseInFly) {
        motion->UseRopeWhileFlying = false;
        return;
    }
    motion->useRope = false;
    if (auto* helper = HeroHelper()) helper->Rope = false;
    for (const auto& button : ShotRopeButton) Show(button, false);
}

void GameItemSuperKick::Describe(Engine::Fields& fields) {
    GameItemAbility::Describe(fields);
    fields.Add("KickButton", &GameItemSuperKick::KickButton);
}

void GameItemSuperKick::Enable() {
    if (auto* helper = HeroHelper()) helper->SuperKick = true;
    Show(KickButton, true);
}

void GameItemSuperKick::Disable() {
    if (auto* helper = HeroHelper()) helper->SuperKick = false;
    Show(KickButton, false);
}

void GameItemSuperLanding::Describe(Engine::Fields& fields) {
    GameItemAbility::Describe(fields);
    fields.Add("SuperLandingExplosion", &GameItemSuperLanding::SuperLandingExplosion);
}

namespace {

// Shared by Enable and Disable so that both touch the same switches. The explosion variant sets a
// flag on the player alone; the other sets the controller's flag first and then has the hero
// update its fall impact, so that update runs with the new setting in place.
void SetSuperLanding(bool explosion, bool on) {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* hero = players ? players->DefaulPlayer() : nullptr;
    if (explosion) {
        if (hero) hero->UseSuperLandingExplosion = on;
        return;
    }
    if (auto* motion = HeroMotion()) motion->useSuperheroLandings = on;
    if (hero) hero->UpdateOnFallImpact();
}

} // namespace

void GameItemSuperLanding::Enable() { SetSuperLanding(SuperLandingExplosion, true); }
void GameItemSuperLanding::Disable() { SetSuperLanding(SuperLandingExplosion, false); }

void GameItemWallClimb::Enable() {
    if (auto* motion = HeroMotion()) motion->EnableClimbWalls = true;
}

void GameItemWallClimb::Disable() {
    if (auto* motion = HeroMotion()) {
        motion->EnableClimbWalls = false;
        motion->Reset();
    }
}

void GameItemPack::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("PackedItems", &GameItemPack::PackedItems);
}

void GameItemBonus::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("BonusType", &GameItemBonus::BonusType).Add("BonusValue", &GameItemBonus::BonusValue);
}

// A VIP bonus must raise the level: at level 2 a bonus of 3 can be bought, at level 3 it cannot.
// Money must fit under the maximum in full: with 900 held and a maximum of 1000, a bonus of 100
// passes and 101 is refused. The sum is made in 64 bits because 2,000,000,000 + 500,000,000 would
// overflow an int.
bool GameItemBonus::CanBeBought() const {
    switch (BonusType) {
    case BonusTypes::VIP:
        return Character::PlayerInfoManager::VipLevel() < BonusValue;
    case BonusTypes::Money:
        return int64_t(Character::PlayerInfoManager::Money()) + BonusValue <=
               int64_t(Character::PlayerInfoManager::Instance().GetMaxValue(Character::PlayerInfoType::Money));
    default:
        return true;
    }
}

void GameItemVehicle::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("VehiclePrefab", &GameItemVehicle::VehiclePrefab);
}

// Copies the figures from the template's vehicle component and raises the shared maxima, which are
// never lowered here. If the prefab or its component is absent, Speed and Accelation keep their
// values.
void GameItemVehicle::Init() {
    Engine::SceneObject* prefab = VehiclePrefab.Get();
    auto* vehicle = prefab ? prefab->Get<Vehicle::DrivableVehicle>() : nullptr;
    if (!vehicle) return;
    Speed = vehicle->MaxSpeed;
    Accelation = vehicle->Acceleration;
    maxSpeed = std::max(maxSpeed, Speed);
    maxAcceleration = std::max(maxAcceleration, Accelation);
}

void GameItemPowerUp::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("Duration", &GameItemPowerUp::Duration).Add("Cooldawn", &GameItemPowerUp::Cooldawn);
}

int64_t GameItemPowerUp::NowFileTime() { return TimeManager::Now(); }

bool GameItemPowerUp::OnCooldown() const { return TimeManager::OnCoolDown(cdStartTime, Cooldawn); }

// The clamp turns a negative remainder, from a cooldown already over, into 0.
int GameItemPowerUp::CooldownLeft() const { return std::max(TimeManager::RemainingCooldawn(cdStartTime, Cooldawn), 0); }

void GameItemPowerUp::OnWake() {
    // No time passes while the shop is open; a destroyed power-up is never called.
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->ShopOpeningEvent.Add(*this, [this] { Pause(); });
        shop->ShopCloseningEvent.Add(*this, [this] { Continue(); });
    }
}

// The keys are the prefix followed by the ID, so item 42 uses "duration42" and "cdStart42".
// Changing an item's ID cuts it off from its saved values. RemainingCooldawn is not stored, since
// UpdateItem derives it from cdStartTime.
void GameItemPowerUp::Store() const {
    BaseProfile::StoreValue(RemainingDuration, durationStorePrefix + std::to_string(ID));
    BaseProfile::StoreValue(cdStartTime, cdStartStorePrefix + std::to_string(ID));
}

// Sets the time anew instead of adding to what is left: three units of 60 seconds give 180,
// however much had been used. The product is 64-bit and capped at INT32_MAX before it is narrowed,
// which for 60-second units matters from 35,791,395 units on.
void GameItemPowerUp::ResetDuration() {
    int64_t full = int64_t(Duration) * ShopManager::GetBIValue(ID, ShopVariables.gemPrice);
    RemainingDuration = int(std::min<int64_t>(full, INT32_MAX));
    BaseProfile::StoreValue(RemainingDuration, durationStorePrefix + std::to_string(ID));
}

// Relies on the bought count having been raised already, so that ResetDuration includes the new
// unit. Cooldawn is in seconds and file times are in 100 ns ticks, so 600 seconds moves the start
// back by 6,000,000,000 ticks.
void GameItemPowerUp::OnBuy() {
    cdStartTime = NowFileTime() - Cooldawn * 10'000'000; // a fresh purchase is not cooling down
    ResetDuration();
    Store();
}

// Does nothing for an item not yet bought. cdStartTime has to be loaded before the cooldown
// checks, which read it; a missing value becomes 0, a start far in the past. The refill is
// withheld while the power-up runs, as it would otherwise undo the countdown.
void GameItemPowerUp::UpdateItem() {
    if (!ShopManager::BoughtAlredy(*this)) return;
    cdStartTime = BaseProfile::ResolveValue(cdStartStorePrefix + std::to_string(ID), int64_t(0));
    RemainingDuration = BaseProfile::ResolveValue(durationStorePrefix + std::to_string(ID), 0);
    RemainingCooldawn = CooldownLeft();
    if (!isActive && !OnCooldown()) ResetDuration();
}

// Time left over is enough even during a cooldown: a power-up switched off with 20 seconds
// remaining can be equipped again at once.
bool GameItemPowerUp::CanBeEquiped() const { return RemainingDuration > 0 || !OnCooldown(); }

// The early return keeps the power-up from entering the shared list twice.
void GameItemPowerUp::Activate() {
    if (isActive) return;
    isActive = true;
    StuffManager::ActivePowerUps().emplace_back(this);
}

// Starts the cooldown even if running time is left, and saves both values so they survive a
// restart. The shared list is changed here, so this must not be called while iterating over it.
// Entries whose power-up no longer exists are dropped along the way.
void GameItemPowerUp::Deactivate() {
    if (!isActive) return;
    cdStartTime = NowFileTime();
    Store();
    isActive = false;
    auto& running = StuffManager::ActivePowerUps();
    std::erase_if(running, [this](const Engine::Ref<GameItemPowerUp>& ref) { return ref.Get() == this || !ref; });
}

// Time is taken off and saved in steps of 3 seconds, so 60 seconds last 20 steps. A duration that
// is not a multiple of 3 is rounded up: 10 goes to 7, 4, 1 and -2, which ends it.
void GameItemPowerUp::OnFixedStep() {
    if (!isActive || Paused) return;
    remainingUpdateCD -= Engine::Time::FixedDelta();
    if (remainingUpdateCD <= 0) {
        remainingUpdateCD = updateCD;
        RemainingDuration -= int(updateCD);
        BaseProfile::StoreValue(RemainingDuration, durationStorePrefix + std::to_string(ID));
    }
    // Checked on every unpaused step, not just after a countdown step, so a power-up activated
    // with no time left ends right away. The call is virtual, so a player changer also restores
    // the hero's body when its time runs out.
    if (RemainingDuration <= 0) Deactivate();
}

void GameItemPlayerChanger::Describe(Engine::Fields& fields) {
    GameItemPowerUp::Describe(fields);
    fields.Add("NewPlayerPrefab", &GameItemPlayerChanger::NewPlayerPrefab)
        .Add("ModelSizeVector", &GameItemPlayerChanger::ModelSizeVector);
}

// Repeats the base class's time and cooldown test, then asks for a living hero with enough room. A
// changer that is already running skips the room test.
bool GameItemPlayerChanger::CanBeEquiped() const {
    if (RemainingDuration <= 0 && OnCooldown()) return false;
    if (isActive) return true;
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* hero = players ? players->Player.Get() : nullptr;
    if (!hero) return false;
    const Engine::Transform& body = hero->GetTransform();
    Engine::Vec3 from = body.Position() + Engine::Vec3(0, 0.05f, 0);
    // No room for the bigger body: a wall at the side or ahead, or a ceiling.
    Engine::LayerMask mask = hero->BlockedLayerMask;
    if (Engine::Physics::Raycast(from - body.Right(), body.Right(), ModelSizeVector.x, mask) ||
        Engine::Physics::Raycast(from, body.Up(), ModelSizeVector.y, mask) ||
        Engine::Physics::Raycast(from - body.Forward(), body.Forward(), ModelSizeVector.z, mask))
        return false;
    return !hero->IsDead();
}

void GameItemPlayerChanger::Activate() {
    GameItemPowerUp::Activate();
    // Collected first because each Deactivate erases from the list being walked, which would
    // invalidate the loop's iterators.
    std::vector<GameItemPlayerChanger*> others;
    for (const auto& ref : StuffManager::ActivePowerUps())
        if (auto* other = dynamic_cast<GameItemPlayerChanger*>(ref.Get()); other && other != this)
            others.push_back(other);
    // Has to come before SwitchPlayer: each of these calls resets the player, which would
    // otherwise act on the body just switched in.
    for (GameItemPlayerChanger* other : others) other->Deactivate();
    if (Character::PlayerManager* players = Character::PlayerManager::Instance(); players && NewPlayerPrefab)
        players->SwitchPlayer(*NewPlayerPrefab);
}

void GameItemPlayerChanger::Deactivate() {
    // Read before the base call, which clears isActive. Without the copy the reset below would
    // never run, and without the test an idle changer would reset a body it had not swapped.
    bool wasActive = isActive;
    GameItemPowerUp::Deactivate();
    if (Character::PlayerManager* players = Character::PlayerManager::Instance(); wasActive && players)
        players->ResetPlayer();
}

} // namespace Game
