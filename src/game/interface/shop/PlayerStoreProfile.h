#pragma once
// What the player wears and carries, saved in the profile: for the weapon slots, the item ID held by each
// slot under "WeaponSlot" followed by the slot's index.

#include "engine/scene/Component.h"

#include <map>
#include <string>

namespace Game {

struct Loadout {
    std::map<std::string, int> Weapons;
    static std::string KeyFromWeaponSlot(int slotIndex) { return "WeaponSlot" + std::to_string(slotIndex); }
};

class PlayerStoreProfile : public Engine::Component {
public:
    static inline const std::string LoadoutKey = "Loadout";
    static constexpr int MaxWeaponSlots = 16;

    static void Describe(Engine::Fields&) {}

    Loadout& CurrentLoadout();
    void SaveLoadout();

private:
    Loadout loadout_;
    bool loaded_ = false;
};

} // namespace Game
