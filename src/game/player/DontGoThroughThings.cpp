/*
 * Sweeps the line a rigid body covered since the last fixed step and acts when, in the air, it
 * crossed a collider. OnStart caches the components and the clearance; OnFixedStep tests the move,
 * then stores its end as the next start. SetPrevPostion restarts the measurement, so a deliberate
 * jump is not swept.
 */
#include "game/player/DontGoThroughThings.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/player/controller/AnimationController.h"

namespace Game::Character {

static const bool dontGoThroughThingsRegistered = Engine::Register<DontGoThroughThings>();

void DontGoThroughThings::Describe(Engine::Fields& fields) {
    fields.Add("layerMask", &DontGoThroughThings::layerMask).Add("skinWidth", &DontGoThroughThings::skinWidth);
}

void DontGoThroughThings::SetPrevPostion() { previousPosition = GetTransform().Position() + offset; }

void DontGoThroughThings::OnStart() {
    myRigidbody = Get<Engine::RigidBody>();
    myCollider = Get<Engine::Collider>();
    controller = Get<CharacterController::AnimationController>();
    previousPosition = (myRigidbody ? myRigidbody->Position() : GetTransform().Position()) + offset;
    if (myCollider) {
        Engine::Vec3 half = myCollider->WorldBounds().Size() * 0.5f;
        minimumExtent = std::min({half.x, half.y, half.z});
    }
    // Bounds of 0.6 by 1.8 by 0.4 give minimumExtent 0.2, so skinWidth 0.1 leaves 0.18.
    partialExtent = minimumExtent * (1 - skinWidth);
    previousTime = Engine::Time::FixedNow();
}

void DontGoThroughThings::OnFixedStep() {
    if (!myRigidbody) return;
    const double now = Engine::Time::FixedNow();
    Engine::Vec3 move = myRigidbody->Position() + offset - previousPosition;
    float length = Engine::Math::Length(move);
    // Without a controller this stays false and the body is not tested.
    bool airborne = controller && !controller->AnimOnGround();
    Engine::RaycastHit hit;
    if (airborne && now - previousTime < minDeltaTime && length > 0 &&
        Engine::Physics::Raycast(previousPosition, move / length, hit, length, layerMask)) {
        Engine::Collider* other = hit.Collider.Get();
        if (other && other->IsTrigger()) {
            // The volume hears the body it was crossed by, as if the body had stopped inside it.
            if (myCollider)
                for (const auto& component : other->Owner().Components())
                    Engine::Hooks::TriggerEnter(*component, *myCollider);
        } else {
            myRigidbody->SetPosition(hit.Point - move / length * partialExtent);
            myRigidbody->SetVelocity(Engine::Math::ClampLength(myRigidbody->Velocity(), MaxSpeedAfterHit));
        }
    }
    // Stored even when no ray was cast, so ground covered on foot is not swept at take-off. The
    // position is read again because the branch above may have changed it.
    previousTime = now;
    previousPosition = myRigidbody->Position() + offset;
}

} // namespace Game::Character
