/*
 * Gives a look rotation with fallbacks for degenerate directions, and expresses world poses
 * relative to a basis transform.
 */
#include "game/ik/IKMath.h"

#include "engine/scene/Transform.h"

namespace Game::IK {

Engine::Quat Look(Engine::Vec3 forward, Engine::Vec3 up) {
    if (IsZero(forward)) return Engine::Math::Identity;
    Engine::Vec3 f = Engine::Math::Normalize(forward);
    if (IsZero(Engine::Math::Cross(Engine::Math::Normalize(up), f)))
        return Engine::Math::FromToRotation(Engine::Math::Forward, f);
    return Engine::Math::LookRotation(f, up);
}

Engine::Vec3 ToBasis(const Engine::Transform& basis, Engine::Vec3 world) {
    // Only the basis's position and rotation are undone, not its scale, so lengths stay in world
    // units.
    return Engine::Math::Inverse(basis.Rotation()) * (world - basis.Position());
}

Engine::Quat ToBasis(const Engine::Transform& basis, Engine::Quat world) {
    return Engine::Math::Inverse(basis.Rotation()) * world;
}

} // namespace Game::IK
