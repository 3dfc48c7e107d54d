#pragma once
// Bends a three-bone limb (upper arm, forearm, hand; or thigh, shin, foot) so that the end of the second bone
// reaches a target, by the law of cosines in a bend plane, and turns the third bone toward a target rotation.
// The bend plane's normal comes from the animation, the target's rotation, the parent bone, a table of arm
// poses or a bend goal. TwoBoneLimb holds what the main-thread solver and the threaded one share.

#include "engine/animation/Humanoid.h"
#include "game/ik/Solver.h"

#include <array>

namespace Game::OstravelinIK {

enum class BendModifier { Animation = 0, Target = 1, Parent = 2, Arm = 3, Goal = 4 };

struct TrigonometricBone : Bone {
    TrigonometricBone() = default;
    explicit TrigonometricBone(Engine::Transform* bone) : Bone(bone) {}

    Engine::Quat targetToLocalSpace{1, 0, 0, 0}; ///< from the aim frame (at the child, up the bend normal)
    Engine::Vec3 defaultLocalBendNormal{0};

    void Initiate(Engine::Vec3 childPosition, Engine::Vec3 bendNormal);
    Engine::Quat GetRotation(Engine::Vec3 direction, Engine::Vec3 bendNormal) const;
    Engine::Vec3 GetBendNormalFromCurrentRotation() const;
    Engine::Vec3 GetBendNormalFromSpecificRotation(Engine::Quat rotation) const;
};

/// One row of the arm modifier's pose table.
struct AxisDirection {
    AxisDirection() = default;
    AxisDirection(Engine::Vec3 dir, Engine::Vec3 ax);
    Engine::Vec3 direction{0}, axis{0};
    float dot = 0;
};

class TwoBoneLimb : public Solver {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> target; ///< when set, the limb reaches for it
    float IKRotationWeight = 1;
    Engine::Vec3 bendNormal{1, 0, 0};
    TrigonometricBone bone1, bone2, bone3;
    Engine::IKGoal goal = Engine::IKGoal::LeftFoot; ///< which limb; only the arm modifier reads it
    BendModifier bendModifier = BendModifier::Animation;
    float bendModifierWeight = 1;
    Engine::Ref<Engine::Transform> bendGoal;
    Engine::Vec3 weightIKPosition{0};
    bool directHierarchy = true;
    bool maintainBendFor1Frame = false;
    Engine::Quat defaultRootRotation{1, 0, 0, 0}, parentDefaultRotation{1, 0, 0, 0}, bone3DefaultRotation{1, 0, 0, 0};
    Engine::Vec3 _bendNormal{0};
    Engine::Vec3 animationNormal{0};
    std::array<AxisDirection, 4> axisDirectionsLeft{}, axisDirectionsRight{};

    /// Samples the animated bend normal for the coming solve.
    void MaintainBend();
    void SetBendPlaneToCurrent();
    const std::array<AxisDirection, 4>& axisDirections() const;

    bool IsValid(std::string& message) override;
    using Solver::IsValid;
    std::vector<Point*> GetAllPoints() override { return {&bone1, &bone2, &bone3}; }
    void FixateTransforms() override;
    void StoreBoneDefaultLocalState() override;

protected:
    /// The set-up both limb solvers share; `rotation` receives the end bone's rotation.
    void InitiateLimb(Engine::Quat& rotation);
    virtual void OnInitiateVirtual();
    virtual void InitiateBones();
    bool IsDirectHierarchy() const;
    void StoreAxisDirections();
    /// Where the elbow or knee goes, from bone 1 at `bone1Position`.
    Engine::Vec3 GetBendDirection(Engine::Vec3 ikPosition, Engine::Vec3 normal, Engine::Vec3 bone1Position) const;
    Engine::Vec3 GetModifiedBendNormal(Engine::Quat ikRotation);
    /// The logged warning of a zero bend normal; any thread.
    void WarnOfZeroNormal() const;
};

/// The main-thread limb solver.
class ArmSolver : public TwoBoneLimb {
public:
    using BendModifier = OstravelinIK::BendModifier;
    static void Describe(Engine::Fields& fields) { TwoBoneLimb::Describe(fields); }

    ArmSolver() = default;
    explicit ArmSolver(Engine::IKGoal limb) { goal = limb; }

    Engine::Quat IKRotation{1, 0, 0, 0};

    bool SetChain(Engine::Transform* upper, Engine::Transform* lower, Engine::Transform* end, Engine::Transform* root);
    void SetIKRotation(Engine::Quat rotation) { IKRotation = rotation; }
    Engine::Quat GetIKRotation() const { return IKRotation; }
    void SetIKRotationWeight(float weight) { IKRotationWeight = Engine::Math::Clamp01(weight); }
    float GetIKRotationWeight() const { return IKRotationWeight; }
    void SetBendGoalPosition(Engine::Vec3 goalPosition, float weight);

protected:
    void OnInitiate() override { InitiateLimb(IKRotation); }
    void OnUpdate() override;
    virtual void OnUpdateVirtual();
    virtual void OnPostSolveVirtual();
};

} // namespace Game::OstravelinIK
