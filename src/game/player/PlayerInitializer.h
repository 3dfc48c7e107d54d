#pragma once
// Initialises a player body's components in the one order that works: the animation controller, the weapon
// controller, the avatar, then the water sensor.

#include "engine/scene/Component.h"

namespace Game {
class WeaponController;
}

namespace Game::Character {

class Player;
class SurfaceSensor;
namespace CharacterController {
class AnimationController;
}

class PlayerInitializer : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<CharacterController::AnimationController> PlayerAm;
    Engine::Ref<Game::WeaponController> PlayerWc;
    Engine::Ref<Player> PlayerStatus;
    Engine::Ref<SurfaceSensor> WaterSensor;

    void Initialaize();
};

} // namespace Game::Character
