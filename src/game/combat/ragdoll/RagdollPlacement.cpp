#include "game/combat/ragdoll/RagdollPlacement.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Game::Combat {

namespace {
constexpr float LimbClearance = 0.15f; ///< metres a part is laid off the wall that it reached past
} // namespace

void LayRagdollClearOfWalls(Engine::SceneObject& ragdoll, const Engine::Collider& body) {
    static const Engine::LayerMask solids =
        Engine::Layers::Mask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});
    // A collider that is off (a climber's, a rider's) has no place in the world to measure from.
    if (!body.IsActiveAndEnabled()) return;
    const Engine::Vec3 middle = body.WorldBounds().Center();
    // Each part is tested where the moves for the parts before it have already put it.
    Engine::Vec3 shift(0);
    for (const Engine::RigidBody* part : ragdoll.GetAllInChildren<Engine::RigidBody>(true)) {
        const Engine::Vec3 at = part->GetTransform().Position() + shift;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Linecast(middle, at, hit, solids, Engine::TriggerInteraction::Ignore)) continue;
        shift += hit.Point + Engine::Math::Normalize(middle - at) * LimbClearance - at;
    }
    if (shift != Engine::Vec3(0)) ragdoll.GetTransform().SetPosition(ragdoll.GetTransform().Position() + shift);
}

} // namespace Game::Combat
