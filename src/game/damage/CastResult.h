#pragma once
// What an aiming ray found: the object and entity hit, where, and whether it is an enemy of the shooter.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
}

namespace Game {

class HitEntity;

enum class TargetType { Enemy = 0, Default = 1, UseObject = 2, None = 3 };

struct CastResult {
    Engine::Ref<Engine::SceneObject> TargetObject;
    Engine::Vec3 HitPosition{0};
    Game::TargetType TargetType = Game::TargetType::None;
    Engine::Ref<Game::HitEntity> HitEntity;
    Engine::Vec3 HitVector{0}; ///< the ray's direction
    float RayLength = 0;
};

} // namespace Game
