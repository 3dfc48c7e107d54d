#pragma once
// The wheels' part of a step: ground casts, springs, spin, and tyre grip solved together for each body, so
// that the wheels of one car share its weight and its turning. Private to the physics layer.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class PhysicsScene;
class PhysicsWheel;

struct WheelSolver {
    /// Runs before Bullet's step; pushes the bodies by changing their velocities.
    static void Step(PhysicsScene& scene, const std::vector<PhysicsWheel*>& wheels, float dt);
    /// Whether the wheel's last cast was along this ray, in the still world of this epoch.
    static bool CastKept(const PhysicsWheel& wheel, Vec3 from, Vec3 to, uint64_t epoch);
};

} // namespace Engine
