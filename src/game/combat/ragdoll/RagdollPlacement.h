#pragma once
// Where a ragdoll starts. It takes the animated pose of the body it replaces, and that pose reaches past the
// capsule that kept the body off the walls: a flier lies flat along his heading, a swung arm goes wide. A limb
// laid inside or beyond a wall is thrown out on its far side, under the street, and drags the body after it.

namespace Engine {
class SceneObject;
class Collider;
} // namespace Engine

namespace Game::Combat {

/// Draws the whole of `ragdoll`, posed but not yet active, back toward the middle of `body` (the collider of the
/// character it replaces) until every part of it lies on the body's own side of the walls and floors. With that
/// collider switched off the ragdoll stays as posed.
void LayRagdollClearOfWalls(Engine::SceneObject& ragdoll, const Engine::Collider& body);

} // namespace Game::Combat
