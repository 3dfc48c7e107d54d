/*
 * Sets the grip hand's goal in the animator's IK pass. OnStart finds the animator, and
 * OnAnimatorIK calls PlaceLeftHand with DoIKAnimation as the switch. The goal's pose is read from
 * the target transforms at that moment, so they must already be in place.
 */
#include "game/ik/HandTargets.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Transform.h"

namespace Game::IK {

static const bool handTargetsRegistered = Engine::Register<PreviewIKHandler>() && Engine::Register<PreviewHandTarget>();

void HandHandler::Describe(Engine::Fields& fields) {
    fields.Add("ikWeightHand", &HandHandler::ikWeightHand)
        .Add("ikWeightElbow", &HandHandler::ikWeightElbow)
        .Add("leftIKHandTarget", &HandHandler::leftIKHandTarget)
        .Add("leftIKHandHint", &HandHandler::leftIKHandHint);
    fields.Operation("TurnThisShitOff", &HandHandler::TurnThisShitOff)
        .Operation("TurnThisShitOn", &HandHandler::TurnThisShitOn);
}

void HandHandler::PlaceLeftHand(bool placed) const {
    Engine::Animator* animator = anim.Get();
    // Also the case before OnStart has run.
    if (!animator) return;
    const Engine::IKGoal grip = RightHandOnGrip ? Engine::IKGoal::RightHand : Engine::IKGoal::LeftHand;
    const Engine::IKHint elbow = RightHandOnGrip ? Engine::IKHint::RightElbow : Engine::IKHint::LeftElbow;
    // A missing target counts as not placed, so the pose reads below need no further test.
    if (!placed || !leftIKHandTarget) {
        animator->SetIKPositionWeight(grip, 0);
        return;
    }
    animator->SetIKPositionWeight(grip, ikWeightHand);
    animator->SetIKRotationWeight(grip, ikWeightHand);
    animator->SetIKPosition(grip, leftIKHandTarget->Position());
    animator->SetIKRotation(grip, leftIKHandTarget->Rotation());
    // The hint is optional: without one, the elbow's weight and position are not written in this
    // pass.
    if (Engine::Transform* hint = leftIKHandHint.Get()) {
        animator->SetIKHintPositionWeight(elbow, ikWeightElbow);
        animator->SetIKHintPosition(elbow, hint->Position());
    }
}

void PreviewIKHandler::Describe(Engine::Fields& fields) { HandHandler::Describe(fields); }

void PreviewIKHandler::OnStart() { anim = Get<Engine::Animator>(); }

void PreviewIKHandler::OnAnimatorIK(int) { PlaceLeftHand(DoIKAnimation); }

} // namespace Game::IK
