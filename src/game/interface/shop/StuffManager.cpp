/*
 * Routes an item by its kind to the code that wears, wields, activates or pays it out, with the
 * current loadout as the shared record of worn skins and held weapons. Init loads that record,
 * enters the starting weapons in it and puts everything on; later changes mostly come in through
 * EquipItem. Loadout entries map a slot key to an item ID, 0 meaning emptied, and ItemOf turns the
 * ID into an item. Skins are written to the loadout first and drawn from it afterwards, so a
 * change shows only once RefreshBodies has run. Abilities, vehicles and power-ups are tracked
 * elsewhere, which is why AlredyEquiped asks other sources about them.
 */
#include "game/interface/shop/StuffManager.h"

#include "art/characters/Garments.h"
#include "art/characters/PersonModel.h"
#include "art/characters/WearSlots.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/tools/Extensions.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerAbilityManager.h"
#include "game/interface/shop/PlayerStoreProfile.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/vehicles/Garage.h"

#include <algorithm>

namespace Game {

// The initializer makes the registration run at program start; the bool only gives that call
// somewhere to stand.
static const bool stuffManagerRegistered = Engine::Register<StuffManager>();

void StuffManager::Describe(Engine::Fields&) {}

StuffManager* StuffManager::Instance() { return RegisteredOrFound<StuffManager>(); }

void StuffManager::OnWake() {
    // The first manager to wake keeps the registration, and a later one leaves it alone.
    if (!Registered<StuffManager>()) Registered<StuffManager>() = this;
}

void StuffManager::OnDestroy() {
    // Only the registered manager clears the entry, so destroying a second one does not unregister
    // the first.
    if (Registered<StuffManager>().Get() == this) Registered<StuffManager>().Reset();
}

namespace {

// ID 0 stands for an empty slot and gives null without a lookup. Callers pass the result straight
// to dynamic_cast, which turns null into null, so an empty slot and an item of the wrong class
// take the same path.
GameItem* ItemOf(int id) {
    ItemsManager* items = ItemsManager::Instance();
    return items && id != 0 ? items->GetItem(id) : nullptr;
}

Engine::SceneObject* Hero() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* hero = players ? players->DefaulPlayer() : nullptr;
    return hero ? &hero->Owner() : nullptr;
}

/// The wear slots a skin is drawn in: as authored, else those its garment covers.
std::vector<SkinSlot> SlotsOf(const GameItemSkin& skin) {
    if (!skin.OccupiedSlots.empty()) return skin.OccupiedSlots;
    std::vector<SkinSlot> slots;
    // Covered wear slots are cast to skin slots by number, so the two enums must keep the same
    // numbering for the body's slots.
    if (auto* clothes = dynamic_cast<const GameItemClothes*>(&skin))
        if (const Art::Characters::Garment* garment = Art::Characters::GarmentNamed(clothes->Garment))
            for (Art::Characters::WearSlot slot : garment->Covers) slots.push_back(SkinSlot(int(slot)));
    return slots;
}

// Skin slots numbered below WearSlotCount are parts of the body that UpdateClothes draws; the
// others are attachment points that UpdateAllAccesories fills.
bool IsBodySlot(SkinSlot slot) { return int(slot) < Art::Characters::WearSlotCount; }

} // namespace

// Searches depth first: a child is tested before its own descendants, and those before the next
// sibling. The root's own name is not tested.
Engine::Transform* StuffManager::FindBelow(Engine::Transform& root, std::string_view name) {
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        Engine::Transform& child = root.Child(i);
        if (child.Owner().Name() == name) return &child;
        if (Engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

// The order matters. The loadout must be loaded before OwnStartingWeapons looks for slots it does
// not name, and those entries must be in place before EquipAll reads it. The registration is
// overwritten here, whichever manager woke first.
void StuffManager::Init() {
    Registered<StuffManager>() = this;
    PlayerStoreProfile::LoadLoadout();
    OwnStartingWeapons();
    EquipAll();
}

// Goes through the slots of the player's weapon controller and records the shop item behind each
// weapon prefab the loadout says nothing about. A slot whose entry is 0 is also named, so a weapon
// the player took off does not return.
void StuffManager::OwnStartingWeapons() {
    WeaponController* controller = WeaponController::OfPlayer();
    ItemsManager* items = ItemsManager::Instance();
    if (!controller || !items) return;
    Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    const std::vector<WeaponSlot>& slots = controller->WeaponSet.Slots;
    for (int slot = 0; slot < int(slots.size()); ++slot) {
        // A slot the loadout names was equipped or emptied by the player since: his choice stands.
        std::string key = Loadout::KeyFromWeaponSlot(slot);
        if (!slots[size_t(slot)].WeaponPrefab || loadout.Weapons.contains(key)) continue;
        GameItemWeapon* item = items->ItemOfWeapon(*slots[size_t(slot)].WeaponPrefab);
        if (!item) continue; // the fists are nobody's merchandise
        loadout.Weapons[key] = item->ID;
        // Ownership is written only when there is none yet, so an existing purchase value is not
        // replaced by 1.
        if (!ShopManager::BoughtAlredy(*item)) ShopManager::SetBIValue(item->ID, 1);
    }
}

void StuffManager::EquipAll() {
    if (!Hero()) return;
    // Works on a copy because putting skins on writes to the current loadout, which must not
    // change under the loops.
    Loadout copy = PlayerStoreProfile::CurrentLoadout();
    for (const auto& [key, id] : copy.Weapons)
        if (auto* weapon = dynamic_cast<GameItemWeapon*>(ItemOf(id)))
            EquipWeapon(*weapon, Loadout::WeaponSlotFromKey(key), true);
    // The loadout already names these items, so equipOnly has to be true: without it ProceedSkin
    // would find each one worn and take it off. It also lets a garment listed under two slots pass
    // through twice without harm.
    for (const auto& [key, id] : copy.Skin) EquipItem(ItemOf(id), true);
    RefreshBodies();
    UpdateHeroStats();
}

// Hands the item to the handler for its Type; most handlers then cast to the matching class and
// only log a warning if the object is of another one. A null item still gets the stats recounted,
// but nothing is saved.
void StuffManager::EquipItem(GameItem* item, bool equipOnly) {
    if (item) {
        switch (item->Type) {
        case ItemsTypes::Weapon:
            ProceedWeapon(*item, equipOnly);
            break;
        case ItemsTypes::PatronContainer:
            ProceedPatronContainer(*item);
            break;
        case ItemsTypes::Clothes:
        case ItemsTypes::Accessory:
            ProceedSkin(*item, equipOnly);
            break;
        case ItemsTypes::Ability:
            ProceedAbility(*item);
            break;
        case ItemsTypes::Pack:
            ProceedPack(*item);
            break;
        case ItemsTypes::Bonus:
        case ItemsTypes::Money:
            ProceedBonus(*item);
            break;
        case ItemsTypes::Vehicle:
            ProceedVehicle(*item);
            break;
        case ItemsTypes::PowerUp:
            ProceedPowerUp(*item, false);
            break;
        default:
            Engine::Log::Error("Unknown item type");
            break;
        }
    }
    UpdateHeroStats();
    if (item) PlayerStoreProfile::SaveLoadout();
}

void StuffManager::UpdateHeroStats() {
    Engine::SceneObject* hero = Hero();
    auto* player = hero ? hero->Get<Character::Player>() : nullptr;
    if (!player) return;
    // The bonuses are recounted before UpdateStats is called, so that the player's update finds
    // the new totals.
    if (Character::Stats::UpgradeList* values = player->stats.Values()) CalculateBonusStats(*values);
    player->UpdateStats(false);
}

void StuffManager::CalculateBonusStats(Character::Stats::UpgradeList& upgradeValues) {
    // Bonuses are summed from nothing on each call. Two worn items giving 5 and 10 to one stat
    // make 15, and a second call makes 15 again; without the reset it would make 30.
    upgradeValues.ResetBonusValues();
    for (int id : PlayerStoreProfile::CurrentLoadout().GetEquipedSkinIDs())
        if (auto* skin = dynamic_cast<GameItemSkin*>(ItemOf(id)))
            for (const Character::Stats::StatAttribute& bonus : skin->StatAttributes)
                if (Character::Stats::StatsMas* record = upgradeValues.GetStatMas(bonus.StatType()))
                    record->bonusvalue += bonus.GetStatValue();
}

// Clothes, accessories and vehicles need no choice of slot. A weapon does, so outside a purchase
// it qualifies only while the controller has an empty slot of the type that weapon goes into.
bool StuffManager::CanEquipInstantly(const GameItem& item, bool onBuy) {
    switch (item.Type) {
    case ItemsTypes::Clothes:
    case ItemsTypes::Accessory:
    case ItemsTypes::Vehicle:
        return true;
    case ItemsTypes::Weapon: {
        if (onBuy) return true;
        auto* weapon = dynamic_cast<const GameItemWeapon*>(&item);
        WeaponController* controller = WeaponController::OfPlayer();
        return weapon && weapon->Weapon && controller &&
               controller->WeaponSet.GetEmptySlotOfTypeInt(WeaponController::GetTargetSlot(*weapon->Weapon)) >= 0;
    }
    default:
        return false;
    }
}

// A weapon already in a slot is taken off, or left as it is with equipOnly. Otherwise an open shop
// shows its dialog for the item, and with the shop closed the weapon goes into a free slot of its
// type, or nowhere if there is none.
void StuffManager::ProceedWeapon(GameItem& item, bool equipOnly) {
    auto* weapon = dynamic_cast<GameItemWeapon*>(&item);
    if (!weapon) {
        Engine::Log::Warning("Trying to proceed unknown item as weapon.");
        return;
    }
    std::string key;
    // AlredyEquiped fills the key, and a key that gives a negative slot number is not taken as a
    // weapon slot.
    if (AlredyEquiped(item, key) && Loadout::WeaponSlotFromKey(key) >= 0) {
        if (!equipOnly) UnequipWeapon(key);
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    if (shop && shop->IsOpen()) {
        shop->OpenDialogPanel(&item);
        return;
    }
    WeaponController* controller = WeaponController::OfPlayer();
    if (!controller || !weapon->Weapon || !CanEquipInstantly(item, false)) return;
    int slot = controller->WeaponSet.GetEmptySlotOfTypeInt(WeaponController::GetTargetSlot(*weapon->Weapon));
    if (slot >= 0) controller->EquipWeapon(*weapon, slot, false);
}

// Outside equipOnly, choosing the slot the weapon is already in takes it off, and choosing another
// moves it. A weapon in slot 1 chosen for slot 1 ends up in none; chosen for slot 2 it leaves slot
// 1 and goes into slot 2.
void StuffManager::EquipWeapon(GameItemWeapon& weaponItem, int slotIndex, bool equipOnly) {
    WeaponController* controller = WeaponController::OfPlayer();
    if (!controller || slotIndex < 0) return;
    std::string key;
    // The check on equipOnly keeps EquipAll from toggling: the loadout it restores from already
    // names the weapon, which would otherwise be taken out of its slot.
    if (AlredyEquiped(weaponItem, key) && !equipOnly) {
        int current = Loadout::WeaponSlotFromKey(key);
        controller->UnEquipWeapon(current);
        if (current == slotIndex) {
            RefreshShop();
            return;
        }
    }
    controller->EquipWeapon(weaponItem, slotIndex, false);
    // A restore with equipOnly changes no choice of the player's, so it neither saves nor
    // refreshes the shop.
    if (!equipOnly) {
        PlayerStoreProfile::SaveLoadout();
        RefreshShop();
    }
}

void StuffManager::UnequipWeapon(const std::string& slotKey) {
    if (WeaponController* controller = WeaponController::OfPlayer())
        controller->UnEquipWeapon(Loadout::WeaponSlotFromKey(slotKey));
    RefreshShop();
    PlayerStoreProfile::SaveLoadout();
}

void StuffManager::ProceedPatronContainer(GameItem& item) {
    auto* ammo = dynamic_cast<GameItemAmmo*>(&item);
    if (!ammo) {
        Engine::Log::Warning("Trying to proceed unknown item as ammo.");
        return;
    }
    if (AmmoManager* manager = AmmoManager::Instance()) manager->UpdateAmmo(ammo->AmmoType);
}

void StuffManager::ProceedSkin(GameItem& item, bool equipOnly) {
    auto* skin = dynamic_cast<GameItemSkin*>(&item);
    if (!skin) {
        Engine::Log::Warning("Trying to proceed unknown item as skin.");
        return;
    }
    // A worn skin is toggled off with its related abilities; with equipOnly it is put on again
    // instead.
    if (AlredyEquiped(*skin) && !equipOnly)
        UnequipSkin(*skin, true, false);
    else
        EquipSkin(*skin, false);
}

// Makes room, writes the skin into all its slots, adds the related pieces and then redraws. With
// withoutUpdate the redraw is left to the caller.
void StuffManager::EquipSkin(GameItemSkin& skin, bool withoutUpdate) {
    std::vector<SkinSlot> slots = SlotsOf(skin);
    // Whatever else is in the way comes off whole, not just in the contested slot. If a coat holds
    // slots A and B and the new skin takes only B, A is left at 0 as well.
    for (SkinSlot slot : slots)
        if (auto* other = dynamic_cast<GameItemSkin*>(ItemInSkinSlot(slot)); other && other->ID != skin.ID)
            UnequipSkin(*other, true, true);
    Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    // This must come before the related pieces are dressed: their AlredyEquiped test reads the
    // loadout, and finding this skin there is what ends the recursion.
    for (SkinSlot slot : slots) loadout.Skin[Loadout::KeyFromSkinSlot(slot)] = skin.ID;
    // What comes with a garment goes on with it; one already worn is left, so two garments that name each
    // other do not dress each other for ever.
    if (auto* clothes = dynamic_cast<GameItemClothes*>(&skin)) {
        for (const auto& accessory : clothes->RelatedAccesories)
            if (accessory && !AlredyEquiped(*accessory)) EquipSkin(*accessory, true);
        for (const auto& cloth : clothes->RelatedCloth)
            if (cloth && !AlredyEquiped(*cloth)) EquipSkin(*cloth, true);
    }
    // Related pieces were put on with withoutUpdate set, so their redraw is left to this outer
    // call.
    if (!withoutUpdate) RefreshBodies();
    PlayerStoreProfile::SaveLoadout();
}

// Slots are set to 0 rather than erased. Related pieces that are still worn come off too, and with
// withAbility so do the abilities tied to the skin.
void StuffManager::UnequipSkin(GameItemSkin& skin, bool withAbility, bool withoutUpdate) {
    Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    // Cleared before the related pieces are visited, so two garments that name each other stop
    // here: the second no longer finds the first one worn.
    for (SkinSlot slot : SlotsOf(skin)) loadout.Skin[Loadout::KeyFromSkinSlot(slot)] = 0;
    if (auto* clothes = dynamic_cast<GameItemClothes*>(&skin)) {
        for (const auto& accessory : clothes->RelatedAccesories)
            if (accessory && AlredyEquiped(*accessory)) UnequipSkin(*accessory, true, true);
        for (const auto& cloth : clothes->RelatedCloth)
            if (cloth && AlredyEquiped(*cloth)) UnequipSkin(*cloth, true, false);
    }
    if (!withoutUpdate) RefreshBodies();
    // UnequipAbility gets false for withSkin, so it does not come back to take skins off.
    // UnequipAbility in turn passes false for withAbility, and the two cannot call each other
    // endlessly.
    if (withAbility)
        for (const auto& ability : skin.RelatedAbilitys)
            if (ability) UnequipAbility(*ability, false);
    PlayerStoreProfile::SaveLoadout();
}

// Call this after the loadout has changed; both updates read the current loadout and not the item
// that was just handled.
void StuffManager::RefreshBodies() {
    UpdateAllAccesories();
    UpdateClothes();
    // The hero's ragdoll wears the same, so that a knocked-down hero keeps its clothes.
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    // The null test is needed because both updates take a null body to mean the hero and would
    // dress him a second time.
    if (Engine::SceneObject* ragdoll = players && players->PlayerIsDefault() ? players->PlayerRagdoll() : nullptr) {
        UpdateAllAccesories(ragdoll);
        UpdateClothes(ragdoll);
    }
}

// Gives each body part's renderer the mesh for what its slot holds. Only models with SplitSlots
// have their parts handled this way, and a part without a matching child or renderer is passed
// over.
void StuffManager::UpdateClothes(Engine::SceneObject* body, const Loadout* loadout) {
    if (!body) body = Hero();
    if (!loadout) loadout = &PlayerStoreProfile::CurrentLoadout();
    auto* model = body ? body->Get<Art::Characters::PersonModel>() : nullptr;
    if (!model || !model->SplitSlots) return;
    for (int s = 0; s < Art::Characters::WearSlotCount; ++s) {
        std::string slotName(Art::Characters::WearSlotName(Art::Characters::WearSlot(s)));
        Engine::Transform* child = body->GetTransform().Find(slotName);
        auto* renderer = child ? child->Owner().Get<Engine::SkinnedMeshRenderer>() : nullptr;
        if (!renderer) continue;
        auto it = loadout->Skin.find(Loadout::KeyFromSkinSlot(SkinSlot(s)));
        // A slot missing from the loadout is looked up as ID 0, the same as an emptied one, and
        // both give null clothes.
        auto* clothes = dynamic_cast<GameItemClothes*>(ItemOf(it == loadout->Skin.end() ? 0 : it->second));
        // An empty slot wears the body's own clothes.
        std::string mesh = "people/" + model->Body + "/" + slotName;
        if (clothes && !clothes->Garment.empty()) mesh += "/" + clothes->Garment;
        std::shared_ptr<Engine::Mesh> shared = Engine::MeshLibrary::Get(mesh);
        // A mesh without vertices counts as no mesh, so the part is then not drawn, as under a
        // garment that hides it.
        renderer->SetMesh(shared && !shared->Data().Positions.empty() ? shared : nullptr);
    }
}

// Rebuilds the accessories from scratch. Each one hangs below the object that bears the enum name
// of its slot, so those names on the body must match the SkinSlot enumerators.
void StuffManager::UpdateAllAccesories(Engine::SceneObject* body, const Loadout* loadout) {
    if (!body) body = Hero();
    if (!loadout) loadout = &PlayerStoreProfile::CurrentLoadout();
    if (!body) return;
    for (SkinSlot slot : Loadout::SkinSlotsInOrder()) {
        if (IsBodySlot(slot)) continue;
        Engine::Transform* point = FindBelow(body->GetTransform(), Engine::EnumName(slot));
        if (!point) continue;
        // Emptied before the slot is looked up, so an accessory that was taken off disappears and
        // a repeated call does not stack copies.
        Tools::Extensions::DestroyChildrens(*point);
        auto it = loadout->Skin.find(Loadout::KeyFromSkinSlot(slot));
        auto* accessory = dynamic_cast<GameItemAccessory*>(ItemOf(it == loadout->Skin.end() ? 0 : it->second));
        // An accessory over several points hangs at its first one only.
        if (!accessory || SlotsOf(*accessory).front() != slot) continue;
        if (!accessory->ModelPrefab) {
            Engine::Log::Error("Accesorry model doesn't exist.");
            continue;
        }
        Engine::Instantiate(*accessory->ModelPrefab, point);
    }
}

// An added ability is removed along with its skins. Adding one needs a slot index, which this call
// does not have, so the shop's dialog is opened for it instead.
void StuffManager::ProceedAbility(GameItem& item) {
    auto* ability = dynamic_cast<GameItemAbility*>(&item);
    if (!ability) {
        Engine::Log::Warning("Trying to proceed unknown item as ability.");
        return;
    }
    if (PlayerAbilityManager::IsAbilityAdded(*ability)) {
        UnequipAbility(*ability, true);
        return;
    }
    if (ShopManager* shop = ShopManager::Instance()) shop->OpenDialogPanel(&item);
}

// The ability is added first, then each related skin is put on with its own redraw.
void StuffManager::EquipAbility(GameItemAbility& ability, int slotIndex) {
    PlayerAbilityManager::AddAbility(ability, slotIndex);
    for (const auto& skin : ability.RelatedSkins)
        if (skin) EquipSkin(*skin, false);
}

void StuffManager::UnequipAbility(GameItemAbility& ability, bool withSkin) {
    PlayerAbilityManager::RemoveAbility(ability);
    if (!withSkin) return;
    // The skin goes with withAbility false, since the ability has already been removed above.
    // SkinCanBeRemoved may keep a skin on.
    for (const auto& skin : ability.RelatedSkins)
        if (skin && PlayerAbilityManager::SkinCanBeRemoved(*skin, ability)) UnequipSkin(*skin, false, false);
}

// Gives out the contents one by one through ShopManager::Give; empty references are skipped, and
// an ID the catalogue cannot resolve falls back to the pack's own entry.
void StuffManager::ProceedPack(GameItem& item) {
    auto* pack = dynamic_cast<GameItemPack*>(&item);
    if (!pack) {
        Engine::Log::Warning("Trying to proceed unknown item as ItemPack.");
        return;
    }
    for (const auto& packed : pack->PackedItems)
        if (GameItem* inside = packed.Get()) {
            // A pack names catalogue entries; the registered one is the live one.
            GameItem* live = ItemOf(inside->ID);
            ShopManager::Give(live ? *live : *inside, false);
        }
}

void StuffManager::ProceedBonus(GameItem& item) {
    auto* bonus = dynamic_cast<GameItemBonus*>(&item);
    if (!bonus) {
        Engine::Log::Warning("Trying to proceed unknown item as bonus.");
        return;
    }
    using Character::PlayerInfoManager;
    switch (bonus->BonusType) {
    case BonusTypes::EXP:
        if (auto* levels = Character::Stats::LevelManager::Instance()) levels->AddExperience(bonus->BonusValue, false);
        break;
    case BonusTypes::Money:
        PlayerInfoManager::Instance().ChangeInfoValue(Character::PlayerInfoType::Money, bonus->BonusValue, false);
        break;
    case BonusTypes::VIP:
        // VIP only ever rises here: with level 3 held, a bonus of 2 changes nothing and a bonus of
        // 4 sets 4.
        if (bonus->BonusValue > PlayerInfoManager::VipLevel()) PlayerInfoManager::SetVipLevel(bonus->BonusValue);
        break;
    case BonusTypes::WeaponSlot:
        // Owning it is what opens the slot; equipping it changes nothing.
        break;
    }
}

// Without a garage the ID is stored under MainVehicleKey, the same value AlredyEquiped compares
// with when asked about a vehicle.
void StuffManager::ProceedVehicle(GameItem& item) {
    auto* vehicle = dynamic_cast<GameItemVehicle*>(&item);
    if (!vehicle) {
        Engine::Log::Warning("Trying to proceed unknown item as vehicle.");
        return;
    }
    // The garage stores the choice and puts the vehicle in place once the garage is free.
    if (Vehicle::GarageManager* garage = Vehicle::GarageManager::Instance())
        garage->SetVehicle(*vehicle);
    else
        BaseProfile::StoreValue(vehicle->ID, MainVehicleKey);
    RefreshShop();
}

// Returns a reference to one shared list, so what a caller adds or removes is seen by the others.
std::vector<Engine::Ref<GameItemPowerUp>>& StuffManager::ActivePowerUps() {
    static Engine::RunStatic<std::vector<Engine::Ref<GameItemPowerUp>>> running;
    return *running;
}

void StuffManager::ProceedPowerUp(GameItem& item, bool equipOnly) {
    auto* powerUp = dynamic_cast<GameItemPowerUp*>(&item);
    if (!powerUp) {
        Engine::Log::Warning("Trying to proceed unknown item as PowerUp.");
        return;
    }
    // A running power-up is switched off unless equipOnly is set, in which case Activate is called
    // on it again.
    if (powerUp->isActive && !equipOnly)
        powerUp->Deactivate();
    else
        powerUp->Activate();
}

bool StuffManager::AlredyEquiped(const GameItem& item) {
    std::string key;
    return AlredyEquiped(item, key);
}

// The key is filled only for an item found in the loadout; for power-ups, abilities and vehicles
// it stays empty even when the answer is true. Weapon slots are searched before skin slots, and an
// item in several slots yields the first key met. Item IDs must not be 0, which marks an emptied
// slot.
bool StuffManager::AlredyEquiped(const GameItem& item, std::string& key) {
    key.clear();
    if (auto* powerUp = dynamic_cast<const GameItemPowerUp*>(&item)) return powerUp->isActive;
    if (auto* ability = dynamic_cast<const GameItemAbility*>(&item))
        return PlayerAbilityManager::IsAbilityAdded(*ability);
    if (item.Type == ItemsTypes::Vehicle) return BaseProfile::ResolveValue(MainVehicleKey, 0) == item.ID;
    const Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    for (const auto& [slot, id] : loadout.Weapons)
        if (id == item.ID) {
            key = slot;
            return true;
        }
    for (const auto& [slot, id] : loadout.Skin)
        if (id == item.ID) {
            key = slot;
            return true;
        }
    return false;
}

std::vector<SkinSlot> StuffManager::OccupiedSlotsOf(const GameItemSkin& skin) { return SlotsOf(skin); }

// A missing entry and a 0 both count as empty here, while OwnStartingWeapons tells them apart.
bool StuffManager::WeaponSlotIsEmpty(int slotIndex) {
    const Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    auto it = loadout.Weapons.find(Loadout::KeyFromWeaponSlot(slotIndex));
    return it == loadout.Weapons.end() || it->second == 0;
}

int StuffManager::IDInSkinSlot(SkinSlot slot) {
    const Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    auto it = loadout.Skin.find(Loadout::KeyFromSkinSlot(slot));
    return it == loadout.Skin.end() ? 0 : it->second;
}

GameItem* StuffManager::ItemInSkinSlot(SkinSlot slot) { return ItemOf(IDInSkinSlot(slot)); }

bool StuffManager::SkinSlotIsEmpty(SkinSlot slot) { return IDInSkinSlot(slot) == 0; }

// Looks past the item's main slot, at index 0, to what is worn in the further ones. For an item in
// A and B, something worn in B alone is a conflict, but something worn in A and B is not, because
// it shares the main slot A.
std::vector<GameItem*> StuffManager::GetSkinConflicts(const GameItem& item) {
    auto* skin = dynamic_cast<const GameItemSkin*>(&item);
    if (!skin) {
        Engine::Log::Warning("Trying to proceed unknown item as skin or accessory.");
        return {};
    }
    std::vector<GameItem*> conflicts;
    std::vector<SkinSlot> slots = SlotsOf(*skin);
    for (size_t i = 1; i < slots.size(); ++i) {
        auto* worn = dynamic_cast<GameItemSkin*>(ItemInSkinSlot(slots[i]));
        // Something worn over several of these slots turns up once for each, so it is listed only
        // the first time.
        if (!worn || worn->ID == skin->ID || std::ranges::find(conflicts, worn) != conflicts.end()) continue;
        std::vector<SkinSlot> wornSlots = SlotsOf(*worn);
        if (!wornSlots.empty() && wornSlots.front() != slots.front()) conflicts.push_back(worn);
    }
    return conflicts;
}

void StuffManager::RefreshShop() {
    if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
}

} // namespace Game
