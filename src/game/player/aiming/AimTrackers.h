#pragma once
// Small aiming helpers of the player's body: a marker that sits where the crosshair's ray meets the world,
// a bone that never twists about its axis, and a developer view of a rotation split into twist and swing.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Game::Character::CharacterController {

/// Sits where the camera ray through the crosshair hits; past the player when it would hit the player.
class ShootFromCamTracker : public Engine::Component {
public:
    static constexpr float PastThePlayer = 100; ///< metres pushed along the ray over a player hit

private:
    void OnEnable() override { Track(); }
    void OnFrame() override { Track(); }
    void Track();
};

/// Removes each step the twist about the axis towards its reference child that the bone gained since it woke.
class TwistBlocker : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> zeroTwistReference; ///< the first child by default

private:
    void OnWake() override;
    void OnFixedStep() override;

    Engine::Quat initialRotation{1, 0, 0, 0};
    Engine::Vec3 axis{0, 1, 0};
};

/// Splits its own rotation into the twist about an axis and the swing that remains.
class IKGeometryHelper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Vec3 axis{0, 1, 0};
    Engine::Ref<Engine::Transform> TwistTarget;
    Engine::Ref<Engine::Transform> SwingTarget;
    Engine::Quat Check{1, 0, 0, 0}; ///< swing x twist, which gives the rotation back
    float GizmoLength = 0.2f;

private:
    void OnFrame() override;
};

} // namespace Game::Character::CharacterController
