#include "game/interface/shop/GameItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <algorithm>

namespace Game {

static const bool registered =
    Engine::Register<GameItem>() && Engine::Register<GameItemWeapon>() && Engine::Register<GameItemAmmo>() &&
    Engine::Register<GameItemSkin>() && Engine::Register<GameItemClothes>() && Engine::Register<GameItemAccessory>() &&
    Engine::Register<GameItemAbility>() && Engine::Register<GameItemFly>() && Engine::Register<GameItemRope>() &&
    Engine::Register<GameItemSuperKick>() && Engine::Register<GameItemWallClimb>() &&
    Engine::Register<GameItemPack>() && Engine::Register<GameItemBonus>() && Engine::Register<GameItemVehicle>();

void ShopVariables::Describe(Engine::Fields& fields) {
    fields.Add("isDivision", &ShopVariables::isDivision)
        .Add("HideInShop", &ShopVariables::HideInShop)
        .Add("Price", &ShopVariables::Price)
        .Add("gemPrice", &ShopVariables::gemPrice)
        .Add("InstantEquip", &ShopVariables::InstantEquip)
        .Add("Description", &ShopVariables::Description)
        .Add("ItemIcon", &ShopVariables::ItemIcon)
        .Add("MaxAmount", &ShopVariables::MaxAmount)
        .Add("PerStackAmount", &ShopVariables::PerStackAmount)
        .Add("playerLvl", &ShopVariables::playerLvl)
        .Add("VipLvl", &ShopVariables::VipLvl);
}

void GameItem::Describe(Engine::Fields& fields) {
    fields.Add("ID", &GameItem::ID)
        .Add("Type", &GameItem::Type)
        .Add("ShopName", &GameItem::ShopName)
        .Add("ShopVariables", &GameItem::ShopVariables);
}

GameItem* GameItem::Division() const {
    for (Engine::Transform* up = GetTransform().Parent(); up; up = up->Parent())
        if (GameItem* item = up->Owner().Get<GameItem>(); item && item->ShopVariables.isDivision) return item;
    return nullptr;
}

void GameItemWeapon::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("Weapon", &GameItemWeapon::Weapon);
}

void GameItemWeapon::Init() {
    const Game::Weapon* weapon = Weapon.Get();
    if (!weapon) return;
    maxDamage = std::min(std::max(maxDamage, weapon->Damage), DamageLimit);
    if (minAttackDelay == 0 || weapon->AttackDelay < minAttackDelay) minAttackDelay = weapon->AttackDelay;
}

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
    fields.Add("OccupiedSlots", &GameItemSkin::OccupiedSlots).Add("RelatedAbilitys", &GameItemSkin::RelatedAbilitys);
}

void GameItemClothes::Describe(Engine::Fields& fields) {
    GameItemSkin::Describe(fields);
    fields.Add("Garment", &GameItemClothes::Garment).Add("HideByDefault", &GameItemClothes::HideByDefault);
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

Character::CharacterController::AnimationController* HeroMotion() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    return players ? players->DefaulAnimationController() : nullptr;
}

Character::PlayerSetuperHelper* HeroHelper() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    return players ? players->GetDefaultHelper() : nullptr;
}

void Show(const Engine::Ref<Engine::SceneObject>& button, bool on) {
    if (Engine::SceneObject* object = button.Get()) object->SetActive(on);
}

} // namespace

void GameItemFly::Describe(Engine::Fields& fields) {
    GameItemAbility::Describe(fields);
    fields.Add("FlyButton", &GameItemFly::FlyButton);
}

void GameItemFly::Enable() {
    if (auto* helper = HeroHelper()) helper->SuperFly = true;
    if (auto* motion = HeroMotion()) motion->UseSuperFly = true;
    Show(FlyButton, true);
}

void GameItemFly::Disable() {
    if (auto* helper = HeroHelper()) helper->SuperFly = false;
    Show(FlyButton, false);
    if (auto* motion = HeroMotion()) {
        motion->UseSuperFly = false;
        motion->Reset();
    }
}

void GameItemRope::Describe(Engine::Fields& fields) {
    GameItemAbility::Describe(fields);
    fields.Add("ShotRopeButton", &GameItemRope::ShotRopeButton).Add("UseInFly", &GameItemRope::UseInFly);
}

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

void GameItemVehicle::Init() {
    Engine::SceneObject* prefab = VehiclePrefab.Get();
    auto* vehicle = prefab ? prefab->Get<Vehicle::DrivableVehicle>() : nullptr;
    if (!vehicle) return;
    Speed = vehicle->MaxSpeed;
    Accelation = vehicle->Acceleration;
    maxSpeed = std::max(maxSpeed, Speed);
    maxAcceleration = std::max(maxAcceleration, Accelation);
}

} // namespace Game
