#pragma once
// The wheels' part of a step: ground casts, springs, spin, and tyre grip solved together for each body, so
// that the wheels of one car share its weight and its turning. Private to the physics layer.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class PhysicsScene;
class PhysicsWheel;
struct BodyState;

struct WheelSolver {
    /// Runs before Bullet's step; pushes the bodies by changing their velocities.
    static void Step(PhysicsScene& scene, const std::vector<PhysicsWheel*>& wheels, float dt);
    /// Moves the body along its down to where its wheels' springs carry its weight over the ground below them,
    /// and puts it to sleep there; a body whose wheels find no ground is left as it is.
    static void SetDown(PhysicsScene& scene, const std::vector<PhysicsWheel*>& wheels, BodyState& body);
    /// Whether the wheel's last cast was along this ray, in the still world of this epoch.
    static bool CastKept(const PhysicsWheel& wheel, Vec3 from, Vec3 to, uint64_t epoch);
};

} // namespace Engine
