/*
 * Gates one solver so that it runs at most once per late update, and only after a fixed step when
 * the animator advances there. The frame or fixed-step callback first puts the driven bones back,
 * then LateUpdateStep solves on the animated pose. Two flags tie the callbacks together:
 * updateFrame grants one solve, and skipSolverUpdate holds the component's own work back after an
 * outside solve.
 */
#include "game/ik/IKController.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

namespace Game::OstravelinIK {

void IKController::Initiate() {
    if (componentInitiated) return;
    FindAnimatorRecursive(GetTransform(), true);
    InitiateSolver();
    componentInitiated = true;
}

// Looks on the object itself, then below it, then up the parents one by one. Ancestors are asked
// with findInChildren false, so an animator in a sibling branch is not picked up.
void IKController::FindAnimatorRecursive(Engine::Transform& t, bool findInChildren) {
    if (animator) return;
    animator = t.Owner().Get<Engine::Animator>();
    if (!animator && findInChildren) {
        Engine::Animator* below = t.Owner().GetInChildren<Engine::Animator>(true);
        if (below && &below->Owner() != &t.Owner()) animator = below;
    }
    if (!animator && t.Parent()) FindAnimatorRecursive(*t.Parent(), false);
}

bool IKController::animatePhysics() const {
    Engine::Animator* found = animator.Get();
    return found && found->UpdateMode == Engine::AnimatorUpdateMode::FixedStep;
}

bool IKController::isAnimated() const { return bool(animator); }

void IKController::OnFrame() {
    if (!skipSolverUpdate && !animatePhysics() && fixTransforms) FixTransforms();
}

void IKController::OnFixedStep() {
    skipSolverUpdate = false;
    updateFrame = true;
    if (animatePhysics() && fixTransforms) FixTransforms();
}

void IKController::OnLateUpdate() {
    if (priority == Unmanaged) LateUpdateStep();
}

void IKController::OnDisable() { Initiate(); }

void IKController::LateUpdateStep() {
    if (skipSolverUpdate) return;
    // When animation runs in the fixed step, two late updates between steps give one solve: the
    // first spends updateFrame, the second returns instead of bending an already solved pose
    // again.
    if (!animatePhysics())
        updateFrame = true;
    else if (!updateFrame)
        return;
    updateFrame = false;
    UpdateSolver();
}

void IKController::UpdateSolver() {
    if (!GetSolver().isInitiated()) InitiateSolver();
    if (GetSolver().isInitiated()) GetSolver().Update();
}

void IKController::InitiateSolver() {
    if (!GetSolver().isInitiated()) GetSolver().Initiate(&GetTransform());
}

void IKController::FixTransforms() {
    if (GetSolver().isInitiated()) GetSolver().FixateTransforms();
}

void IKController::UpdateSolverExternal() {
    if (!IsActiveAndEnabled()) return;
    skipSolverUpdate = true;
    UpdateSolver();
}

} // namespace Game::OstravelinIK
