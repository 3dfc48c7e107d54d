#pragma once
// Turns the spine, head and eyes toward a point after animation. Each group turns by its own weight; the turn
// is clamped so that a point far to the side or behind is followed only partly; the spine spreads its turn over
// its bones along a weight curve. LookController runs it as the player's seated look (SpineIK). Main thread only.

#include "engine/core/Curve.h"
#include "game/ik/IKController.h"

namespace Game::Character::CharacterController {
struct LookIkWeight;
}

namespace Game::OstravelinIK {

struct LookAtBone : Bone {
    LookAtBone() = default;
    explicit LookAtBone(Engine::Transform* bone) : Bone(bone) {}
    /// Takes the root's forward in the set-up pose as the bone's own forward.
    void Initiate(Engine::Transform& root);
    Engine::Vec3 forward() const;
    void LookAt(Engine::Vec3 direction, float weight);
};

class LookSolver : public Solver {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> target;
    std::vector<LookAtBone> spine; ///< from the hips upward
    LookAtBone head;
    std::vector<LookAtBone> eyes;
    float bodyWeight = 0.5f, headWeight = 0.5f, eyesWeight = 1;
    float clampWeight = 0.5f, clampWeightHead = 0.5f, clampWeightEyes = 0.5f; ///< 0 free, 1 no turn
    int clampSmoothing = 2;
    Engine::Curve spineWeightCurve = DefaultSpineWeightCurve();
    Engine::Vec3 spineTargetOffset{0};
    std::vector<Engine::Vec3> spineForwards, headForwards, eyeForward;

    /// 0.3 at the first spine bone, rising smoothly to 1 at the last.
    static Engine::Curve DefaultSpineWeightCurve();

    void SetLookAtWeight(float weight);
    void SetLookAtWeight(float weight, float body);
    void SetLookAtWeight(float weight, float body, float headShare);
    void SetLookAtWeight(float weight, float body, float headShare, float eyesShare);
    void SetLookAtWeight(float weight, float body, float headShare, float eyesShare, float clamp);
    void SetLookAtWeight(float weight, float body, float headShare, float eyesShare, float clamp, float clampHead,
                         float clampEyes);
    bool SetChain(std::span<Engine::Transform* const> spineBones, Engine::Transform* headBone,
                  std::span<Engine::Transform* const> eyeBones, Engine::Transform* rootTransform);

    bool spineIsValid() const;
    bool headIsValid() const { return true; }
    bool eyesIsValid() const;
    bool spineIsEmpty() const { return spine.empty(); }
    bool headIsEmpty() const { return !head.transform; }
    bool eyesIsEmpty() const { return eyes.empty(); }

    bool IsValid(std::string& message) override;
    using Solver::IsValid;
    std::vector<Point*> GetAllPoints() override;
    void FixateTransforms() override;
    void StoreBoneDefaultLocalState() override;

    static void SetBones(std::span<Engine::Transform* const> transforms, std::vector<LookAtBone>& bones);

protected:
    void OnInitiate() override;
    void OnUpdate() override;

private:
    void SolveSpine();
    void SolveHead();
    void SolveEyes();
    void GetForwards(std::vector<Engine::Vec3>& forwards, Engine::Vec3 baseForward, Engine::Vec3 targetForward,
                     float clamp) const;
};

class LookController : public IKController {
public:
    static void Describe(Engine::Fields& fields);

    LookSolver solver;
    Solver& GetSolver() override { return solver; }
    /// Copies a look-weight record, unclamped.
    void SetWeight(const Character::CharacterController::LookIkWeight& weight);
};

} // namespace Game::OstravelinIK
