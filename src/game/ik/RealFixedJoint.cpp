/*
 * Solves a shoulder and elbow so that the hand reaches for a target. The start measures the bone
 * lengths once and creates a helper pair that AimAt uses to turn a bone whatever its axes are.
 * Each late update aims the upper arm, opens it by the triangle's shoulder angle, aims the
 * forearm, swivels, and then blends and offsets the result.
 */
#include "game/ik/RealFixedJoint.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace Game::GlobalComponent {

using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;

static const bool realFixedJointRegistered = Engine::Register<RealFixedJoint>();

void RealFixedJoint::Describe(Engine::Fields& fields) {
    using J = RealFixedJoint;
    fields.Add("Debug", &J::Debug)
        .Add("Forearm", &J::Forearm)
        .Add("Hand", &J::Hand)
        .Add("Target", &J::Target)
        .Add("RooTransform", &J::RooTransform)
        .Add("OfsetRotation", &J::OfsetRotation)
        .Add("ForearmOfsetRotation", &J::ForearmOfsetRotation)
        .Add("HandOfsetRotation", &J::HandOfsetRotation)
        .Add("Transition", &J::Transition)
        .Add("elbowAngle", &J::elbowAngle);
}

void RealFixedJoint::OnStart() {
    Engine::SceneObject& start = Engine::SceneObject::Create("JointStart");
    armIK = start.GetTransform();
    armRotation = Engine::SceneObject::Create("JointEnd", &start.GetTransform()).GetTransform();
    if (Forearm) upperArmLength = Math::Distance(GetTransform().Position(), Forearm->Position());
    if (Forearm && Hand) forearmLength = Math::Distance(Forearm->Position(), Hand->Position());
    armLength = upperArmLength + forearmLength;
}

void RealFixedJoint::OnDestroy() {
    if (armIK) Engine::Destroy(armIK->Owner());
}

void RealFixedJoint::AimAt(Transform& bone, const Transform& child, Vec3 target) {
    Transform& start = *armIK;
    Transform& end = *armRotation;
    // The order matters: the start looks at the child before the end takes the bone's pose, so the
    // end holds the bone's rotation relative to that direction. Turning the start to the target
    // then carries the end along.
    start.SetPosition(bone.Position());
    start.LookAt(child.Position());
    end.SetPose(bone.Position(), bone.Rotation());
    start.LookAt(target);
    bone.SetRotation(end.Rotation());
}

void RealFixedJoint::OnLateUpdate() {
    if (!Forearm || !Hand || !Target || !armIK || !armRotation) return;
    Transform& upper = GetTransform();
    Transform& forearm = *Forearm;
    const Vec3 target = Target->Position();
    const Quat upperBefore = upper.Rotation(), forearmBefore = forearm.Rotation();
    Transform* root = RooTransform.Get();
    const Quat rootBefore = root ? root->Rotation() : Math::Identity;
    if (root) root->SetRotation(Math::Euler(OfsetRotation));

    AimAt(upper, forearm, target);
    // Stopping 0.1 short of full reach keeps the elbow bent. With both bones 0.3 long and a target
    // 1 away, d is 0.5, the cosine 0.833 and the shoulder angle about 34 degrees.
    const float d = std::min(Math::Distance(upper.Position(), target), armLength - 0.1f);
    const float a = upperArmLength, b = forearmLength;
    // A target on the shoulder, or one the triangle cannot reach, has no shoulder angle: stop there.
    const float cosine = d > 0 && a > 0 ? (d * d + a * a - b * b) / (2 * d) / a : 2.0f;
    // Written as a negation so that a NaN cosine also leaves here; the root must be put back on
    // this path too.
    if (!(cosine >= -1 && cosine <= 1)) {
        if (root) root->SetRotation(rootBefore);
        return;
    }
    const float shoulder = std::acos(cosine) * Math::Rad2Deg;
    upper.Rotate({0, 0, -shoulder});
    AimAt(forearm, *Hand, target);
    // The axis runs through the shoulder and the target, so the swivel moves the elbow around that
    // line without changing the shoulder's position.
    upper.RotateAround(upper.Position(), target - upper.Position(), elbowAngle);

    Transition = Math::Clamp01(Transition);
    upper.SetRotation(Math::Slerp(upperBefore, upper.Rotation(), Transition));
    forearm.SetRotation(Math::Slerp(forearmBefore, forearm.Rotation(), Transition));
    // The offsets come after the blend and so apply in full even when Transition is 0.
    forearm.SetEuler(forearm.Euler() + ForearmOfsetRotation);
    upper.SetEuler(upper.Euler() + HandOfsetRotation);
    if (root) root->SetRotation(rootBefore);
}

} // namespace Game::GlobalComponent
