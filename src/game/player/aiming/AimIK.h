#pragma once
// The player body's side of the inverse kinematics that aiming uses: the handler that puts the left hand on a
// two-handed weapon's grip while the body aims, and the marker that the seated look follows.

#include "game/ik/HandTargets.h"

namespace Game::OstravelinIK {
class IKController;
}

namespace Game::Character::CharacterController {

class AnimationController;

/// Places the left hand on the grip of the weapon in hand while the body aims.
class ShootinIKHandler : public IK::HandHandler {
public:
    static void Describe(Engine::Fields& fields) { HandHandler::Describe(fields); }

private:
    void OnStart() override;
    void OnAnimatorIK(int layer) override;
    Engine::Ref<AnimationController> controller;
};

/// Sits far ahead of the player along the camera's view while its look component is enabled.
class LookAtTracker : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr float Ahead = 100; ///< metres along the camera's forward

    Engine::Ref<OstravelinIK::IKController> Controller;

private:
    void OnFrame() override;
};

} // namespace Game::Character::CharacterController
