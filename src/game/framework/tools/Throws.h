#pragma once
// The path of a thrown body: the launch velocity that carries it from one point to another with a given energy,
// and the points of its arc, walked until it meets a collider. Gravity is the physics' own.

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace Engine {
class Transform;
class RigidBody;
} // namespace Engine

namespace Game::Tools::Extensions {

/// Launch velocity, in begin's local axes, for a throw of `energy` per unit mass toward `end` along the flatter of
/// the two arcs; zero below a speed of 0.01, not a number when the target is out of reach or straight above.
Engine::Vec3 CalcThrowDirection(const Engine::Transform& begin, const Engine::Transform& end, float energy);
/// The same toward a world point, in world axes.
Engine::Vec3 CalcThrowDirection(const Engine::Transform& begin, Engine::Vec3 end, float energy);
/// Fills `points` (in begin's local space, starting at zero) with the arc to `end` in `count` steps, ending at
/// the first collider the arc meets.
void TraceBallisticTrajectory(const Engine::Transform& begin, const Engine::Transform& end,
                              std::vector<Engine::Vec3>& points, int count, float energy);
/// Walks the same arc; true once the throw is possible at all, with the first collider met in `hit`.
bool BallisticLinecast(const Engine::Transform& begin, const Engine::Transform& end, Engine::RaycastHit& hit, int count,
                       float energy);

// The arcs themselves. `velocity` is (horizontal, vertical) launch speed and `target` (distance, height) of the
// end; heights follow the parabola through the start and the target.
void SolveAsKinematic(std::vector<Engine::Vec3>& points, Engine::Vec3 step, Engine::Vec2 velocity, Engine::Vec2 target,
                      int count);
void SolveUntilCollision(std::vector<Engine::Vec3>& points, Engine::Vec3 step, Engine::Vec2 velocity,
                         Engine::Vec2 target, const Engine::Transform& origin, int count);
void SolveUntilCollisionNonAlloc(Engine::Vec3 step, Engine::Vec2 velocity, Engine::Vec2 target,
                                 const Engine::Transform& origin, Engine::RaycastHit& hit, int count);

/// Whether the target's velocity relative to the body has a share along the line from the body to the target
/// (so, as it is measured, while the two draw apart).
bool IsClosing(const Engine::RigidBody& rb, const Engine::RigidBody& target);
/// Turns the body and its velocity by `q`.
void Turn(Engine::RigidBody& rb, Engine::Quat q);

} // namespace Game::Tools::Extensions
