/*
 * Keeps the equipped super powers in two fixed arrays and mirrors them into the loadout as item
 * IDs. LoadAbilities turns saved IDs back into items through ItemsManager, so the catalogue has to
 * be assembled first; it switches nothing on, which is left to EnableEbilities. AddAbility and
 * RemoveAbility change a slot, switch the powers concerned and then save. An ability's IsActive
 * flag decides which array it belongs to.
 */
#include "game/interface/shop/PlayerAbilityManager.h"

#include "engine/core/RunState.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerStoreProfile.h"

#include <span>

namespace Game {

namespace {

struct Slots {
    PlayerAbilityManager::ActiveArray active;
    PlayerAbilityManager::PasiveArray pasive;
};

Slots& AbilitySlots() {
    static Engine::RunStatic<Slots> slots;
    return *slots;
}

// A span gives both array sizes one type, so callers take the bounds from size(): slot 3 is out of
// range for active powers and valid for passive ones.
std::span<Engine::Ref<GameItemAbility>> ArrayOf(bool active) {
    if (active) return AbilitySlots().active;
    return AbilitySlots().pasive;
}

template <class Array>
void Fill(Array& into, const std::vector<int>& ids) {
    ItemsManager* items = ItemsManager::Instance();
    for (size_t i = 0; i < ids.size() && i < into.size(); ++i) {
        // A 0 leaves the slot as it was, which is empty because LoadAbilities clears both arrays
        // beforehand.
        if (ids[i] == 0) continue;
        GameItem* item = items ? items->GetItem(ids[i]) : nullptr;
        if (!item) {
            into[i].Reset();
            continue;
        }
        if (auto* ability = dynamic_cast<GameItemAbility*>(item)) into[i] = ability;
    }
}

} // namespace

PlayerAbilityManager::ActiveArray& PlayerAbilityManager::ActiveAbilities() { return AbilitySlots().active; }
PlayerAbilityManager::PasiveArray& PlayerAbilityManager::PasiveAbilities() { return AbilitySlots().pasive; }

void PlayerAbilityManager::LoadAbilities() {
    AbilitySlots().active = {};
    AbilitySlots().pasive = {};
    const Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    Fill(AbilitySlots().active, loadout.ActiveSuperpowers);
    Fill(AbilitySlots().pasive, loadout.PasiveSuperpowers);
}

void PlayerAbilityManager::EnableEbilities() {
    for (auto& slot : AbilitySlots().active)
        if (GameItemAbility* ability = slot.Get()) ability->Enable();
    for (auto& slot : AbilitySlots().pasive)
        if (GameItemAbility* ability = slot.Get()) ability->Enable();
}

void PlayerAbilityManager::AddAbility(GameItemAbility& ability, int slotNumber) {
    auto slots = ArrayOf(ability.IsActive);
    if (slotNumber < 0 || size_t(slotNumber) >= slots.size()) return;
    GameItemAbility* previous = slots[size_t(slotNumber)].Get();
    slots[size_t(slotNumber)] = &ability;
    // The old power goes off before the new one comes on; putting a power into the slot it already
    // holds therefore ends with it on.
    if (previous) previous->Disable();
    ability.Enable();
    SaveAbilities();
}

void PlayerAbilityManager::RemoveAbility(GameItemAbility& ability) {
    auto slots = ArrayOf(ability.IsActive);
    int index = GetSlotIndex(ability);
    if (index >= 0) {
        // The slot is matched by ID, so the object switched off is the one held there, not
        // necessarily the argument.
        GameItemAbility* removed = slots[size_t(index)].Get();
        slots[size_t(index)].Reset();
        if (removed) removed->Disable();
    }
    SaveAbilities();
}

bool PlayerAbilityManager::IsAbilityAdded(const GameItemAbility& ability) { return GetSlotIndex(ability) >= 0; }

int PlayerAbilityManager::GetSlotIndex(const GameItemAbility& ability) {
    auto slots = ArrayOf(ability.IsActive);
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->ID == ability.ID) return int(i);
    return -1;
}

// A skin stays needed while another equipped power, active or passive, lists it among its
// RelatedSkins; the given ability itself is left out of the search.
bool PlayerAbilityManager::SkinCanBeRemoved(const GameItemSkin& skin, const GameItemAbility& ability) {
    for (bool active : {true, false})
        for (auto& slot : ArrayOf(active)) {
            GameItemAbility* other = slot.Get();
            if (!other || other->ID == ability.ID) continue;
            for (const auto& related : other->RelatedSkins)
                if (related && related->ID == skin.ID) return false;
        }
    return true;
}

void PlayerAbilityManager::SaveAbilities() {
    Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    // Relies on the loadout's lists being as long as the arrays: they are made with 3 and 5
    // entries, and FromJson fills them without resizing.
    for (size_t i = 0; i < AbilitySlots().active.size(); ++i)
        loadout.ActiveSuperpowers[i] = AbilitySlots().active[i] ? AbilitySlots().active[i]->ID : 0;
    for (size_t i = 0; i < AbilitySlots().pasive.size(); ++i)
        loadout.PasiveSuperpowers[i] = AbilitySlots().pasive[i] ? AbilitySlots().pasive[i]->ID : 0;
    PlayerStoreProfile::SaveLoadout();
}

} // namespace Game
