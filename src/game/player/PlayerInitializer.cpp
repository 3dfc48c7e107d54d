/*
 * Fills in the component references that were left empty from the player's own object, then
 * initialises those it has.
 */
#include "game/player/PlayerInitializer.h"

#include "game/combat/weapons/WeaponController.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/SurfaceSensor.h"

namespace Game::Character {

static const bool playerInitializerRegistered = Engine::Register<PlayerInitializer>();

void PlayerInitializer::Describe(Engine::Fields& fields) {
    fields.Add("PlayerAm", &PlayerInitializer::PlayerAm)
        .Add("PlayerWc", &PlayerInitializer::PlayerWc)
        .Add("PlayerStatus", &PlayerInitializer::PlayerStatus)
        .Add("WaterSensor", &PlayerInitializer::WaterSensor);
}

// References set beforehand are kept, and all four are looked up before the first initialisation.
// A component that is still missing is skipped, and the others are initialised without it. Only
// the water sensor is searched for among the children.
void PlayerInitializer::Initialaize() {
    if (!PlayerAm) PlayerAm = Get<CharacterController::AnimationController>();
    if (!PlayerWc) PlayerWc = Get<WeaponController>();
    if (!PlayerStatus) PlayerStatus = Get<Player>();
    if (!WaterSensor) WaterSensor = GetInChildren<SurfaceSensor>(true);
    if (PlayerAm) PlayerAm->Initialization();
    if (PlayerWc) PlayerWc->Initialization();
    if (PlayerStatus) PlayerStatus->Initialization(true, true);
    if (WaterSensor) WaterSensor->Init();
}

} // namespace Game::Character
