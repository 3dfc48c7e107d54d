#pragma once
// A place a mission names: where the hero starts or is put, where a boss stands, the points a boss walks.

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"

namespace Game {

struct MissionPoint {
    Engine::Vec3 position{0};
    Engine::Quat rotation = Engine::Math::Identity;

    static void Describe(Engine::Fields& fields) {
        fields.Add("position", &MissionPoint::position).Add("rotation", &MissionPoint::rotation);
    }
};

} // namespace Game
