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
    if (!animator) return;
    if (!placed || !leftIKHandTarget) {
        animator->SetIKPositionWeight(Engine::IKGoal::LeftHand, 0);
        return;
    }
    animator->SetIKPositionWeight(Engine::IKGoal::LeftHand, ikWeightHand);
    animator->SetIKRotationWeight(Engine::IKGoal::LeftHand, ikWeightHand);
    animator->SetIKPosition(Engine::IKGoal::LeftHand, leftIKHandTarget->Position());
    animator->SetIKRotation(Engine::IKGoal::LeftHand, leftIKHandTarget->Rotation());
    if (Engine::Transform* hint = leftIKHandHint.Get()) {
        animator->SetIKHintPositionWeight(Engine::IKHint::LeftElbow, ikWeightElbow);
        animator->SetIKHintPosition(Engine::IKHint::LeftElbow, hint->Position());
    }
}

void PreviewIKHandler::Describe(Engine::Fields& fields) { HandHandler::Describe(fields); }

void PreviewIKHandler::OnStart() { anim = Get<Engine::Animator>(); }

void PreviewIKHandler::OnAnimatorIK(int) { PlaceLeftHand(DoIKAnimation); }

} // namespace Game::IK
