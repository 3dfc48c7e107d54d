#pragma once
// What the player has equipped, saved in the profile as one entry: the item ID held by each weapon slot, by
// each wear slot (0 for an empty one) and by each super-power slot, three active and five passive.

#include "engine/scene/Component.h"
#include "game/interface/shop/GameItem.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Game {

struct Loadout {
    static inline const std::string WeaponsKeyPrefix = "WeaponSlot";
    static constexpr int fromBase = 10;
    static constexpr int ActiveSlots = 3;
    static constexpr int PasiveSlots = 5;

    std::map<std::string, int> Weapons;
    std::map<std::string, int> Skin;
    std::vector<int> ActiveSuperpowers = std::vector<int>(ActiveSlots, 0);
    std::vector<int> PasiveSuperpowers = std::vector<int>(PasiveSlots, 0);

    /// A new loadout: every wear slot present and empty, no weapons, no powers.
    static Loadout New();
    static std::string KeyFromWeaponSlot(int slotIndex) { return WeaponsKeyPrefix + std::to_string(slotIndex); }
    /// -1 for a key that is not a weapon slot's.
    static int WeaponSlotFromKey(const std::string& key);
    static const std::string& KeyFromSkinSlot(SkinSlot slot);
    /// The wear slots in the order a new loadout lists them.
    static const std::vector<SkinSlot>& SkinSlotsInOrder();

    std::vector<int> AllValues() const;
    /// The distinct worn item IDs; an item over two slots once.
    std::vector<int> GetEquipedSkinIDs() const;

    std::string ToJson() const;
    /// Throws on text that is not a loadout; keys it lacks are added empty.
    static Loadout FromJson(const std::string& text);
};

class PlayerStoreProfile : public Engine::Component {
public:
    static inline const std::string loadoutSavingKey = "Loadout";

    static void Describe(Engine::Fields&) {}

    /// The player's loadout; read from the profile on first use.
    static Loadout& CurrentLoadout();
    static void SaveLoadout();
    /// Reads the saved loadout; a missing or unreadable one becomes a new one, with a warning.
    static void LoadLoadout();
    /// Forgets the saved loadout (a new game).
    static void ClearLoadout();
};

} // namespace Game
