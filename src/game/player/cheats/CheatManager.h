#pragma once
// The developers' panel in the world: buttons that grant experience, health, stamina, money and gems, move
// the marked quest on by one task and take the hero to the map's waypoint. Only a development build shows it;
// a release build hides it as soon as it wakes, and nothing shows it again. Its buttons fold behind a small
// tab, closed at first: open, they would cover the move stick, and neither a thumb nor a key could work it.

#include "engine/scene/Component.h"

namespace Game::Character::Cheats {

class CheatManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> cheatPanel;
    Engine::Ref<Engine::SceneObject> cheatButtons; ///< what the panel's tab opens and closes
    int expForAdd = 1000000;
    int healthForAdd = 1000000; ///< health and its maximum set per press
    int moneyForAdd = 1000000;
    int GemsForAdd = 10000;

    void AddExperience();
    void AddHealth();
    void ResetStamina();
    void AddMoney();
    void AddGems();
    /// Grants money, as AddMoney does.
    void GetWeapon();
    /// Moves the marked quest on to the task after its current one (the last one resolves it).
    void CompleteTask();
    /// Puts the hero on whatever stands below the map's waypoint; nothing when no ground is there.
    void Teleport();
    /// Opens or closes the panel's buttons.
    void ToggleButtons();

private:
    void OnWake() override;
};

} // namespace Game::Character::Cheats
