#pragma once
// The scene component that owns one solver and runs it once a frame after animation: in its own late update,
// or at its place in an ExecutionOrder. Before animation it puts the driven bones back to their default pose,
// so that a bone no clip keys does not keep the last frame's solve. Main thread only.

#include "game/ik/ExecutionOrder.h"
#include "game/ik/Solver.h"

namespace Engine {
class Animator;
}

namespace Game::OstravelinIK {

class IKController : public IK::ILateUpdatePriority {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("fixTransforms", &IKController::fixTransforms); }

    bool fixTransforms = true; ///< reset the driven bones before animation each frame

    int16_t Priority() const override { return priority; }
    void SetPriority(int16_t value) override { priority = value; }
    /// One solve step: once per late update, or once per fixed step when the animation runs in the fixed step.
    void LateUpdateStep() override;

    virtual Solver& GetSolver() = 0;

    /// Lets other code solve now; the component's own reset and solve pause until the next fixed step.
    void UpdateSolverExternal();
    /// The set-up, once: finds the animator and initiates the solver.
    void Initiate();
    /// The animator advances in the fixed step.
    bool animatePhysics() const;
    bool isAnimated() const;

protected:
    virtual void InitiateSolver();
    virtual void UpdateSolver();
    virtual void FixTransforms();
    void FindAnimatorRecursive(Engine::Transform& t, bool findInChildren);

    int16_t priority = Unmanaged;
    Engine::Ref<Engine::Animator> animator;
    bool updateFrame = false;
    bool componentInitiated = false;
    bool skipSolverUpdate = false;

private:
    void OnStart() override { Initiate(); }
    void OnFrame() override;
    void OnFixedStep() override;
    void OnLateUpdate() override;
    void OnDisable() override;
};

} // namespace Game::OstravelinIK
