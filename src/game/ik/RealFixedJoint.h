#pragma once
// A stand-alone two-bone arm solver on an upper-arm bone: after animation it turns the upper arm and the
// forearm toward a target by the law of cosines, swivels the arm about the shoulder-to-target line, blends from
// the animated pose, and adds fixed offsets. Main thread only.

#include "engine/scene/Component.h"

namespace Game::GlobalComponent {

class RealFixedJoint : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool Debug = false;
    Engine::Ref<Engine::Transform> Forearm, Hand, Target;
    Engine::Ref<Engine::Transform> RooTransform; ///< turned to OfsetRotation during the solve
    Engine::Vec3 OfsetRotation{90, 0, 0};        ///< Euler degrees
    Engine::Vec3 ForearmOfsetRotation{90, 0, 0};
    Engine::Vec3 HandOfsetRotation{90, 0, 0}; ///< added to the upper arm, which is this bone
    float Transition = 0.1f;                  ///< from the animated to the solved pose, 0..1
    float elbowAngle = 0;                     ///< degrees of swivel about the shoulder-to-target line

    float upperArmLength = 0, forearmLength = 0, armLength = 0;

private:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    /// Turns `bone` so that the direction that pointed at `child` points at the target.
    void AimAt(Engine::Transform& bone, const Engine::Transform& child, Engine::Vec3 target);

    Engine::Ref<Engine::Transform> armIK, armRotation; ///< "JointStart" and its child "JointEnd"
};

} // namespace Game::GlobalComponent
