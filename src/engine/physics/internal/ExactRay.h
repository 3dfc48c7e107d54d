#pragma once
// Exact ray hits on boxes and balls. Bullet's general ray test on convex shapes loses centimetres on large
// ones (a street-sized slab), which a wheel's spring would feel; these shapes are refined by their formulas.
// Private to the physics layer.

#include "engine/physics/internal/PhysicsScene.h"

namespace Engine {

/// Replaces the fraction and world normal of a hit on a box or ball collider; false leaves them as they are.
bool RefineRayHit(const ColliderState& state, const btVector3& from, const btVector3& to, btScalar& fraction,
                  btVector3& normal);

} // namespace Engine
