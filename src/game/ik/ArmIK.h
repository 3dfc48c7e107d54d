#pragma once
// The limb components that seat the player's hands and feet on a vehicle's controls. The threaded solver only
// snapshots the three bones and applies results on the main thread; the trigonometry runs as a work item on the
// thread pool, so a result shows one frame late. The components fade the weights in when the character sits
// and out when it leaves. ArmIKController is the main-thread counterpart with a fade-in only.

#include "engine/scene/Routine.h"
#include "game/ik/ArmSolver.h"
#include "game/ik/IKController.h"
#include "game/ik/SharedField.h"

#include <array>
#include <memory>
#include <mutex>

namespace Game::OstravelinIK {

class ArmSolverThreaded : public TwoBoneLimb {
public:
    static void Describe(Engine::Fields& fields) { TwoBoneLimb::Describe(fields); }

    ArmSolverThreaded() = default;
    explicit ArmSolverThreaded(Engine::IKGoal limb) { goal = limb; }

    Engine::Quat IKRotationTarget{1, 0, 0, 0};
    std::weak_ptr<ArmSolverThreaded> self; ///< the owner that queued work shares

    /// No work item is pending. Either thread.
    bool IsDone();
    /// The work item: the solve on the snapshot. Pool thread; reads no scene object.
    void RunUpdateThread();

protected:
    void OnInitiate() override { InitiateLimb(IKRotationTarget); }
    void OnUpdate() override;
    virtual void OnUpdateVirtual();
    void InitiateBones() override;

private:
    void TakeSnapshot();

    std::mutex locker; ///< guards isDone, the snapshot and the output
    bool isDone = true;
    std::array<Engine::Vec3, 3> inputPositions{};
    std::array<Engine::Quat, 3> inputRotations{};
    std::array<Engine::Quat, 3> outputRotations{};
    // The weights as they were at the snapshot: the fades write the live ones while an item runs.
    float positionWeightUsed = 0, rotationWeightUsed = 0;
    /// Keeps the solver alive while its item runs; the item lets go of it as it ends. Queued items name the
    /// solver alone, so that handing one to the pool allocates nothing.
    std::shared_ptr<ArmSolverThreaded> running;
};

class ArmIKThreadedController : public IKController {
public:
    static void Describe(Engine::Fields& fields);

    IK::Shared<ArmSolverThreaded> solver;
    Solver& GetSolver() override { return *solver; }

    /// Takes the target at once and fades the weights in over half a second after `delay` seconds.
    void SetTargetSmooth(Engine::Transform* newTarget, float delay);
    /// Fades the weights out over `period` seconds, then disables the component; nothing when `period` is
    /// not longer than a frame.
    void PrepareDisableSmooth(float period);
    static constexpr float FadeInPeriod = 0.5f; ///< seconds

    Engine::Routine TweenToTarget(float period, float delay);
    Engine::Routine TweenFromTarget(float period);

private:
    void OnDisable() override;
    void StartFade(Engine::Routine fade);
    Engine::RoutineHandle fade;
};

class ArmIKController : public IKController {
public:
    static void Describe(Engine::Fields& fields);

    ArmSolver solver;
    Solver& GetSolver() override { return solver; }

    /// Takes the target at once and fades the weights in over half a second.
    void SetTargetSmooth(Engine::Transform* newTarget);
    Engine::Routine TweenToTarget(float period);

private:
    Engine::RoutineHandle fade;
};

} // namespace Game::OstravelinIK
