/*
 * Listens to the registered LevelManager from wake to destroy, and to the get-in and get-out event
 * of the Player above it. That second event only sets a flag, which Activate reads at the moment
 * of a level-up.
 */
#include "game/player/values/OnLevelUpEffectEnabler.h"

#include "game/player/Player.h"
#include "game/player/values/LevelManager.h"

namespace Game::Character::Stats {

static const bool onLevelUpEffectEnablerRegistered = Engine::Register<OnLevelUpEffectEnabler>();

void OnLevelUpEffectEnabler::OnWake() {
    if (auto* effect = Effect.Get()) effect->SetActive(false);
    if (LevelManager* levels = LevelManager::Instance())
        levels->OnLevelUpAction.Add(this, &OnLevelUpEffectEnabler::Activate);
    // The body's own get-in and get-out tell whether the player sits in a vehicle.
    if (auto* player = GetInParent<Player>(true))
        player->PlayerGetInOutVehicleEvent.Add(this, &OnLevelUpEffectEnabler::OnGetInOut);
}

void OnLevelUpEffectEnabler::OnDestroy() {
    if (LevelManager* levels = LevelManager::Instance())
        levels->OnLevelUpAction.Remove(this, &OnLevelUpEffectEnabler::Activate);
}

void OnLevelUpEffectEnabler::Activate() {
    // A level-up gained in a vehicle is dropped, not held back until the player gets out.
    if (inVehicle) return;
    if (auto* effect = Effect.Get()) effect->SetActive(true);
}

} // namespace Game::Character::Stats
