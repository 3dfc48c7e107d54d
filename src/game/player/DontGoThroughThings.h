#pragma once
// Keeps a fast body in the air from passing through thin colliders between two fixed steps: a ray along the
// step's move finds what it would have crossed, and the body is put back just before it.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace Engine {
class Collider;
class RigidBody;
} // namespace Engine

namespace Game::Character {

namespace CharacterController {
class AnimationController;
}

class DontGoThroughThings : public Engine::Component {
public:
    static constexpr float minDeltaTime = 0.3f;  ///< seconds since the last check beyond which a move is not trusted
    static constexpr float MaxSpeedAfterHit = 5; ///< metres per second

    static void Describe(Engine::Fields& fields);

    Engine::LayerMask layerMask = Engine::LayerMask::All();
    float skinWidth = 0.1f; ///< share of the smallest half extent kept off the hit

    /// The next step's move is measured from `position`, a place of the feet like the body's own. Moves run
    /// between the body's middles, so it is raised as they are: taken bare, it would read as a metre's climb.
    void SetPrevPostion(Engine::Vec3 position) { previousPosition = position + offset; }
    /// The next step's move is measured from where the body stands now.
    void SetPrevPostion();

private:
    void OnStart() override;
    void OnFixedStep() override;

    float minimumExtent = 0, partialExtent = 0;
    double previousTime = 0;
    Engine::Vec3 previousPosition{0};
    Engine::Vec3 offset{0, 1, 0};
    Engine::Ref<Engine::RigidBody> myRigidbody;
    Engine::Ref<Engine::Collider> myCollider;
    Engine::Ref<CharacterController::AnimationController> controller;
};

} // namespace Game::Character
