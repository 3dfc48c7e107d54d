#pragma once
// Iterative chain solvers on the solver framework: HeuristicSolver holds and checks a chain of bones, and the
// aim solver turns that chain so that one transform's axis points at a target. Each bone turns a growing share
// of the way (the last the whole way), an optional pole turns the chain about the aim axis, aims far behind
// the axis are clamped, and joint limits apply after every turn. Main thread only.

#include "game/ik/IKController.h"

namespace Game::OstravelinIK {

class HeuristicSolver : public Solver {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> target;
    float tolerance = 0; ///< stop iterating below this error; 0 always runs every iteration
    int maxIterations = 4;
    bool useRotationLimits = true;
    bool XY = false; ///< solve in the XY plane only
    std::vector<Bone> bones;
    Engine::Vec3 lastLocalDirection{0};
    float chainLength = 0;

    bool SetChain(std::span<Engine::Transform* const> transforms, Engine::Transform* rootTransform);
    void AddBone(Engine::Transform* bone);
    /// Bone lengths and axes.
    void InitiateBones();
    float positionOffset() const;
    Engine::Vec3 GetSingularityOffset() const;

    bool IsValid(std::string& message) override;
    using Solver::IsValid;
    std::vector<Point*> GetAllPoints() override;
    void FixateTransforms() override;
    void StoreBoneDefaultLocalState() override;

protected:
    void OnInitiate() override {}
    void OnUpdate() override {}
    virtual int minBones() const { return 2; }
    virtual bool boneLengthCanBeZero() const { return true; }
    virtual bool allowCommonParent() const { return false; }
    virtual Engine::Vec3 localDirection() const;
    bool SingularityDetected() const;
};

class AimSolver : public HeuristicSolver {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> transform; ///< whose axis must point at the target
    Engine::Vec3 axis{0, 0, 1};
    Engine::Vec3 poleAxis{0, 1, 0};
    Engine::Vec3 polePosition{0};
    float poleWeight = 0;
    Engine::Ref<Engine::Transform> poleTarget;
    float clampWeight = 0.1f; ///< how strongly aims far from the axis are clamped, 0..1
    int clampSmoothing = 2;
    IterationDelegate OnBeforeIteration;

    /// Degrees between the transform's axis and the direction to the target.
    float GetAngle() const;

protected:
    void OnInitiate() override;
    void OnUpdate() override;
    int minBones() const override { return 1; }
    Engine::Vec3 localDirection() const override;

private:
    Engine::Vec3 GetClampedIKPosition() const;
    void Solve();
    void RotateToTarget(Engine::Vec3 aim, Bone& bone, float weight);
    Engine::Vec3 WorldAxis() const;

    float step = 1;
    Engine::Vec3 clampedIKPosition{0};
    Engine::Ref<RotationLimit> transformLimit;
    Engine::Ref<Engine::Transform> lastTransform;
};

class AimIKController : public IKController {
public:
    static void Describe(Engine::Fields& fields);
    AimSolver solver;
    Solver& GetSolver() override { return solver; }
};

} // namespace Game::OstravelinIK
