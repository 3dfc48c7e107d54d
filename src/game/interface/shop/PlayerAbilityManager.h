#pragma once
// The super powers the hero has equipped, three active ones (used with a button) and five passive ones, by
// slot. Equipping switches the power on, taking it off switches it off; the IDs go into the loadout.

#include "engine/core/Object.h"

#include <array>

namespace Game {

class GameItemAbility;
class GameItemSkin;

class PlayerAbilityManager {
public:
    static constexpr int ActiveCount = 3;
    static constexpr int PasiveCount = 5;
    using ActiveArray = std::array<Engine::Ref<GameItemAbility>, ActiveCount>;
    using PasiveArray = std::array<Engine::Ref<GameItemAbility>, PasiveCount>;

    static ActiveArray& ActiveAbilities();
    static PasiveArray& PasiveAbilities();

    /// Fills both arrays from the loadout, emptied first so that no power of an earlier world stays on.
    static void LoadAbilities();
    static void EnableEbilities();
    static void AddAbility(GameItemAbility& ability, int slotNumber);
    static void RemoveAbility(GameItemAbility& ability);
    static bool IsAbilityAdded(const GameItemAbility& ability);
    static int GetSlotIndex(const GameItemAbility& ability);
    static bool SkinCanBeRemoved(const GameItemSkin& skin, const GameItemAbility& ability);
    static void SaveAbilities();
};

} // namespace Game
