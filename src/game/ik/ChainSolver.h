#pragma once
// A chain solver that reaches forward and backward along copies of a bone chain's pose, so that the arithmetic
// runs on one dedicated worker thread while the main thread goes on with the frame. Every pose it works on is a
// snapshot of a scene bone in the local space of one basis transform; the worker reads and writes only the
// snapshots. IsReady is the hand-over: while it is true the main thread owns the solver, while it is false the
// Scheduler's worker does.

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Engine {
class Transform;
}

namespace Game::TessavarIK {

/// One authored bone of a chain.
struct BoneSerializer {
    static void Describe(Engine::Fields& fields) {
        fields.Add("transform", &BoneSerializer::transform)
            .Add("weight", &BoneSerializer::weight)
            .Add("axis", &BoneSerializer::axis);
    }
    Engine::Ref<Engine::Transform> transform;
    float weight = 0;           ///< 0 keeps the reference position, 1 takes the solved one
    Engine::Vec3 axis{0, 0, 1}; ///< toward the bone's child, in its own space; zero is filled in at set-up
};

/// A snapshot of one scene bone in the local space of a basis.
struct VirtualTransform {
    VirtualTransform() = default;
    VirtualTransform(const BoneSerializer& bone, const Engine::Transform& basis);
    VirtualTransform(Engine::Transform& bone, const Engine::Transform& basis);

    Engine::Ref<Engine::Transform> realObject;
    float PositionWeight = 1, RotationWeight = 1;
    Engine::Vec3 Position{0};              ///< solved, basis-local
    Engine::Quat Rotation{1, 0, 0, 0};     ///< solved, basis-local
    Engine::Vec3 RealPosition{0};          ///< reference, basis-local
    Engine::Quat RealRotation{1, 0, 0, 0}; ///< reference, basis-local
    Engine::Vec3 Axis{0, 0, 1};

    // Main thread.
    void StoreRealState(const Engine::Transform& basis);
    void InitialiseVirtualState(const Engine::Transform& basis);
    void Apply(const Engine::Transform& basis) const;
    void Reset(const Engine::Transform& basis);
};

struct TessavarBone : VirtualTransform {
    TessavarBone() = default;
    TessavarBone(const BoneSerializer& bone, float length, const Engine::Transform& basis)
        : VirtualTransform(bone, basis), Length(length) {}
    TessavarBone(Engine::Transform& bone, float length, const Engine::Transform& basis)
        : VirtualTransform(bone, basis), Length(length) {}
    float Length = 0; ///< to the next bone of the chain when it was built; 0 for the last
};

class Solver {
public:
    static void Describe(Engine::Fields& fields);
    virtual ~Solver() = default;

    Engine::Ref<Engine::Transform> Target;
    float Tolerance = 0.01f; ///< metres within which the target counts as reached
    int maxIterations = 4;
    Engine::Ref<Engine::Transform> basis;
    std::vector<TessavarBone> bones; ///< root first
    Engine::Vec3 targetPosition{0};  ///< basis-local
    Engine::Quat targetRotation{0, 0, 0, 0};
    float length = 0;           ///< the sum of the bone lengths, added to by each Init
    std::weak_ptr<Solver> self; ///< the owner that the Scheduler's queue shares

    /// True while the main thread owns the solver. Either thread.
    bool IsReady();
    void SetIsReady(bool ready);
    /// Queued or being solved. Either thread.
    bool IsPending();

    /// Builds the chain from the authored bones; false, with an error, when it cannot (fewer than two, a missing
    /// bone or basis), and then the solver must not be queued. Main thread.
    bool Init(const std::vector<BoneSerializer>& chain);
    /// Takes the target's pose while ready; returns IsReady. Main thread.
    virtual bool UpdateTarget();
    virtual void ApplyBones();
    virtual void InitializeVirtualSatate();
    /// One solve, then IsReady. Worker thread.
    virtual void OnUpdate();

protected:
    virtual void ForwardIteration();
    virtual void BackwardIteration();
    virtual void RotationIteration();
    /// Turns the bone's reference axis toward a basis-local point; `zeroTwist` takes its twist away.
    static void RotateTo(TessavarBone& bone, Engine::Vec3 point, bool zeroTwist);
    /// Where the joint at distance `length` from `anchor` toward `toward` goes. When the two coincide, it goes
    /// along `reference` instead, so that a target on a joint cannot make a joint not-a-number.
    static Engine::Vec3 Along(Engine::Vec3 anchor, Engine::Vec3 toward, float length, Engine::Vec3 reference);
    /// The unit direction from bone i to bone i + 1 in the reference pose.
    Engine::Vec3 ReferenceDirection(size_t i) const;
    /// Marks the end of a solve. Worker thread.
    void Finished();

private:
    friend class Scheduler;
    std::mutex locker;
    bool isReady = false;
    bool pending = false;
};

/// The worker thread that solves queued chains, one after another. Stopped and joined when the run ends.
class Scheduler {
public:
    /// Queues a ready solver and hands it to the worker. Main thread.
    static void AddSolver(Solver& solver);
    static int Count();
    /// Blocks until every queued solver has been solved. A driven run calls it at the end of each frame.
    static void WaitIdle();

private:
    struct Worker;
    static Worker& Current();
};

} // namespace Game::TessavarIK
