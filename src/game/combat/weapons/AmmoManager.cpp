/*
 * Keeps the reserve ammunition in containers under the manager's object and mirrors their counts
 * in the shop's saved values. The containers are gathered on first use: lookups go through
 * GetContainer, which runs Init, and Init either loads a saved count or writes down the authored
 * one. AddAmmo then raises a count, saves it and redraws the hud text if the ranged weapon in hand
 * uses that kind.
 */
#include "game/combat/weapons/AmmoManager.h"

#include "engine/scene/SceneObject.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/Registered.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"

namespace Game {

static const bool ammoManagerRegistered = Engine::Register<JointAmmoContainer>() &&
                                          Engine::Register<EnergyAmmoContainer>() &&
                                          Engine::Register<AmmoManager>({.WakeOrder = -50});

void JointAmmoContainer::Describe(Engine::Fields& fields) {
    fields.Add("GameItemAmmo", &JointAmmoContainer::GameItemAmmo).Add("ammoCount", &JointAmmoContainer::ammoCount);
}

AmmoTypes JointAmmoContainer::Type() const { return GameItemAmmo ? GameItemAmmo->AmmoType : AmmoTypes::None; }

int JointAmmoContainer::StackAmount() const { return GameItemAmmo ? GameItemAmmo->ShopVariables.PerStackAmount : 0; }

// AmmoCount goes through the virtual GetAmmoCount, so a derived container saves the figure it
// reports, not the raw ammoCount.
void JointAmmoContainer::SaveAmmo() {
    if (GameItemAmmo) ShopManager::SetBIValue(GameItemAmmo->ID, AmmoCount());
}

void JointAmmoContainer::UpdateAmmo() {
    if (!GameItemAmmo) return;
    ammoCount = ShopManager::GetBIValue(GameItemAmmo->ID, false);
    // The comparison is by container, not by kind, so the text is redrawn only when the weapon in
    // hand draws from this very object.
    if (WeaponController* controller = WeaponController::OfPlayer())
        if (auto* ranged = dynamic_cast<RangedWeapon*>(controller->currentWeapon.Get()))
            if (ranged->AmmoContainer.Get() == this) controller->UpdateAmmoText(*ranged);
}

void EnergyAmmoContainer::Describe(Engine::Fields& fields) {
    JointAmmoContainer::Describe(fields);
    fields.Add("IsPlayer", &EnergyAmmoContainer::IsPlayer);
}

void EnergyAmmoContainer::OnWake() {
    if (!IsPlayer) return;
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    if (players && players->Player) stamina = &players->Player->stats.stamina;
}

// The cast drops the fraction, so a stamina of 37.9 reports 37. Without a cached stat the stored
// count is reported instead.
int EnergyAmmoContainer::GetAmmoCount() const { return IsPlayer && stamina ? int(stamina->Current) : ammoCount; }

AmmoManager* AmmoManager::Instance() { return RegisteredOrFound<AmmoManager>(); }

void AmmoManager::OnWake() {
    // The first manager to wake stays registered; a later one leaves it in place, and OnDestroy
    // clears the entry only for the manager that holds it.
    if (!Registered<AmmoManager>()) Registered<AmmoManager>() = this;
}

void AmmoManager::OnDestroy() {
    if (Registered<AmmoManager>().Get() == this) Registered<AmmoManager>().Reset();
}

void AmmoManager::Init() {
    if (inited) return;
    // Raised before the loop, so a nested call to Init returns at once instead of gathering the
    // children a second time.
    inited = true;
    for (JointAmmoContainer* container : Owner().GetAllInChildren<JointAmmoContainer>(true)) {
        ammoContainers.emplace_back(container);
        // A container that the shop has no record for yet keeps its authored count and writes it down.
        if (container->GameItemAmmo && ShopManager::HasBIValue(container->GameItemAmmo->ID))
            container->UpdateAmmo();
        else
            container->SaveAmmo();
    }
}

JointAmmoContainer* AmmoManager::GetContainer(AmmoTypes type) {
    Init();
    for (auto& ref : ammoContainers)
        if (JointAmmoContainer* container = ref.Get(); container && container->Type() == type) return container;
    return nullptr;
}

JointAmmoContainer* AmmoManager::CreateContainer(GameItemAmmo& item) {
    // The lookup also runs Init before the new child exists; were Init to run afterwards, it would
    // find the child and list it twice.
    if (JointAmmoContainer* existing = GetContainer(item.AmmoType)) return existing;
    Engine::SceneObject& child = Engine::SceneObject::Create(Engine::EnumName(item.AmmoType), &GetTransform());
    auto& container = child.Add<JointAmmoContainer>();
    container.GameItemAmmo = &item;
    container.ammoCount =
        ShopManager::HasBIValue(item.ID) ? ShopManager::GetBIValue(item.ID, false) : item.ShopVariables.PerStackAmount;
    ammoContainers.emplace_back(&container);
    return &container;
}

void AmmoManager::AddContainer(GameItemAmmo& item) {
    Init();
    for (auto& ref : ammoContainers)
        if (JointAmmoContainer* container = ref.Get();
            container && container->GameItemAmmo && container->GameItemAmmo->ID == item.ID) {
            container->ammoCount += item.ShopVariables.PerStackAmount;
            return;
        }
    CreateContainer(item);
}

void AmmoManager::AddAmmo(AmmoTypes type) {
    // A container without an item reports None too, so the lookup below could match one.
    if (type == AmmoTypes::None) return;
    if (JointAmmoContainer* container = GetContainer(type)) {
        // With 45 rounds and a stack of 30 the count becomes 75, and it is saved before the hud is
        // refreshed.
        container->ammoCount += container->StackAmount();
        container->SaveAmmo();
    }
    RefreshHudFor(type);
}

void AmmoManager::UpdateAmmo(AmmoTypes type) {
    if (JointAmmoContainer* container = GetContainer(type)) container->UpdateAmmo();
}

void AmmoManager::RefreshHudFor(AmmoTypes type) {
    if (WeaponController* controller = WeaponController::OfPlayer())
        if (auto* ranged = dynamic_cast<RangedWeapon*>(controller->currentWeapon.Get()))
            if (ranged->AmmoType == type) controller->UpdateAmmoText(*ranged);
}

} // namespace Game
