#pragma once
// The wheels' part of a step: ground casts, springs, spin, and tyre grip solved together for each body, so
// that the wheels of one car share its weight and its turning. Private to the physics layer.

#include <vector>

namespace Engine {

class PhysicsScene;
class PhysicsWheel;

struct WheelSolver {
    /// Runs before Bullet's step; pushes the bodies by changing their velocities.
    static void Step(PhysicsScene& scene, const std::vector<PhysicsWheel*>& wheels, float dt);
};

} // namespace Engine
