#pragma once
// Two components that drive the worker-thread chain solver after animation. IKAim bends the player's aiming arm
// so that the hand lies on the line from a shoulder point toward the crosshair's target and the weapon's barrel
// points along that line; IKModel makes a plain chain (a leg) reach its target. Both run in their own late
// update or at their place in an ExecutionOrder. Main thread only; the solves run on the Scheduler's worker.

#include "game/ik/ChainSolver.h"
#include "game/ik/ExecutionOrder.h"
#include "game/ik/SharedField.h"

namespace Game::Character::CharacterController {
class ShootFromCamTracker;
}

namespace Game::TessavarIK {

class AimSolver : public Solver {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr float AimDistance = 100;

    Engine::Ref<Engine::Transform> PoleTarget; ///< where the aim line starts
    TessavarBone muzzle, pole;
    Engine::Vec3 poleTargetPosition{0}, handTargetPosition{0}; ///< basis-local

    /// Builds the chain, the muzzle and the pole, and turns the hand's axis onto the pole-to-muzzle line. Main thread.
    bool Init(const std::vector<BoneSerializer>& chain, Engine::Transform& muzzleTransform,
              Engine::Transform& poleTransform);
    bool UpdateTarget() override;
    void OnUpdate() override;
    Engine::Vec3 LastBoneAxisDebug() const { return bones.empty() ? Engine::Vec3(0) : bones.back().Axis; }

protected:
    void BackwardIteration() override;
    void RotationIteration() override;
    void ApplyWeight();
    void OrientWeaponAxis();
};

/// Fills a zero axis with the direction to the bone's first child; false, with an error, for a bone without one.
bool FixZeroAxes(std::vector<BoneSerializer>& chain);

class IKAim : public IK::ILateUpdatePriority {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<BoneSerializer> BoneTransforms; ///< the arm, root first; the last is the hand
    Engine::Ref<Engine::Transform> Pole;        ///< on the barrel line; its distance to the hand is kept
    Engine::Ref<Engine::Transform> Muzzle;      ///< farther along the barrel line
    Engine::Ref<Character::CharacterController::ShootFromCamTracker> TargetTracker;
    IK::Shared<AimSolver> solver;

    int16_t Priority() const override { return priority; }
    void SetPriority(int16_t value) override { priority = value; }
    void LateUpdateStep() override;

    Engine::Transform* GetTarget() const { return solver->Target.Get(); }
    /// None deactivates the object; otherwise the solver takes it, and is marked ready when its chain is
    /// built and no solve is pending.
    void SetTarget(Engine::Transform* target);
    /// Sets the chain up; while a solve is pending it waits for that solve to end.
    void EnableAction();
    bool IsChainBuilt() const { return built; }

private:
    void OnEnable() override;
    void OnLateUpdate() override;
    void Rebuild();
    void KeepCompletedPose();

    int16_t priority = Unmanaged;
    bool built = false;
    bool rebuildWanted = false;
    /// The last completed solve (or the set-up pose), copied while the main thread owns the solver: the
    /// worker may be writing the chain itself.
    std::vector<VirtualTransform> shownPose;
};

class IKModel : public IK::ILateUpdatePriority {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<BoneSerializer> BoneTransforms;
    IK::Shared<Solver> solver; ///< its basis must be authored

    int16_t Priority() const override { return priority; }
    void SetPriority(int16_t value) override { priority = value; }
    /// Runs only when an ExecutionOrder runs it.
    void LateUpdateStep() override;

    Engine::Transform* GetTarget() const { return solver->Target.Get(); }
    /// None deactivates the object; otherwise the solver takes it.
    void SetTarget(Engine::Transform* target);

private:
    void SetUp();
    int16_t priority = Unmanaged;
    bool setUp = false, ready = false;
};

} // namespace Game::TessavarIK
