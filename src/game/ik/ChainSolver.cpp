/*
 * Bends a bone chain toward a target, working on snapshots in a basis-local space. Init measures
 * the chain and takes the reference pose; UpdateTarget takes the goal, and AddSolver queues the
 * solver for the worker. There OnUpdate alternates backward and forward passes over the positions,
 * derives rotations from them and gives the solver back through Finished. ApplyBones then writes
 * the result to the scene. The ready and pending flags sit behind the solver's own mutex, the
 * queue behind the worker's.
 */
#include "game/ik/ChainSolver.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/framework/tools/Extensions.h"
#include "game/ik/IKMath.h"

#include <condition_variable>
#include <deque>
#include <thread>

namespace Game::TessavarIK {

using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;

using IK::ToBasis;

VirtualTransform::VirtualTransform(const BoneSerializer& bone, const Transform& basis)
    : realObject(bone.transform), PositionWeight(bone.weight), RotationWeight(bone.weight), Axis(bone.axis) {
    StoreRealState(basis);
    InitialiseVirtualState(basis);
}

VirtualTransform::VirtualTransform(Transform& bone, const Transform& basis) : realObject(&bone) {
    InitialiseVirtualState(basis);
    StoreRealState(basis);
}

void VirtualTransform::StoreRealState(const Transform& basis) {
    RealPosition = ToBasis(basis, realObject->Position());
    RealRotation = ToBasis(basis, realObject->Rotation());
}

void VirtualTransform::InitialiseVirtualState(const Transform& basis) {
    Position = ToBasis(basis, realObject->Position());
    Rotation = ToBasis(basis, realObject->Rotation());
}

void VirtualTransform::Apply(const Transform& basis) const {
    Transform& bone = *realObject;
    bone.SetRotation(basis.Rotation() * Rotation);
    bone.SetPosition(basis.Rotation() * Position + basis.Position());
}

void VirtualTransform::Reset(const Transform& basis) {
    Transform& bone = *realObject;
    bone.SetPosition(basis.Rotation() * RealPosition + basis.Position());
    bone.SetRotation(basis.Rotation() * RealRotation);
    StoreRealState(basis);
}

void Solver::Describe(Engine::Fields& fields) {
    fields.Add("Target", &Solver::Target)
        .Add("Tolerance", &Solver::Tolerance)
        .Add("maxIterations", &Solver::maxIterations)
        .Add("basis", &Solver::basis);
}

bool Solver::IsReady() {
    std::lock_guard guard(locker);
    return isReady;
}

void Solver::SetIsReady(bool ready) {
    std::lock_guard guard(locker);
    isReady = ready;
}

bool Solver::IsPending() {
    std::lock_guard guard(locker);
    return pending;
}

void Solver::Finished() {
    std::lock_guard guard(locker);
    pending = false;
    isReady = true;
}

bool Solver::Init(const std::vector<BoneSerializer>& chain) {
    bones.clear();
    if (chain.size() < 2) {
        Engine::Log::Error("an IK chain needs at least two bones, not {}", chain.size());
        return false;
    }
    const Transform* frame = basis.Get();
    if (!frame) {
        Engine::Log::Error("an IK chain has no basis to solve in");
        return false;
    }
    // Checks every bone before building one, so a failed Init leaves the chain empty and OnUpdate
    // has nothing to solve.
    for (size_t k = 0; k < chain.size(); ++k)
        if (!chain[k].transform) {
            Engine::Log::Error("bone {} of an IK chain is missing", k);
            return false;
        }
    // Joints at 0, 0.3 and 0.55 along a line give lengths 0.3 and 0.25 and add 0.55 to length.
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
        float boneLength = Math::Distance(chain[k].transform->Position(), chain[k + 1].transform->Position());
        bones.emplace_back(chain[k], boneLength, *frame);
        length += boneLength;
    }
    bones.emplace_back(chain.back(), 0.0f, *frame);
    if (Target) targetPosition = ToBasis(*frame, Target->Position());
    return true;
}

bool Solver::UpdateTarget() {
    // The worker reads the goal without a lock, so it is written only while this thread owns the
    // solver. With no target or basis the earlier goal stays.
    if (IsReady() && Target && basis) {
        targetPosition = ToBasis(*basis, Target->Position());
        targetRotation = ToBasis(*basis, Target->Rotation());
    }
    return IsReady();
}

void Solver::ApplyBones() {
    // Root first: writing a parent's world pose carries its children along, so a child must be
    // written after it.
    for (const TessavarBone& bone : bones) bone.Apply(*basis);
}

void Solver::InitializeVirtualSatate() {
    for (TessavarBone& bone : bones) bone.InitialiseVirtualState(*basis);
}

// Anchor (0,0,0), toward (0,3,4) and length 2 give distance 5, factor 0.4 and the result
// (0,1.2,1.6).
Vec3 Solver::Along(Vec3 anchor, Vec3 toward, float boneLength, Vec3 reference) {
    Vec3 d = toward - anchor;
    float distance = Math::Length(d);
    if (distance <= 0 || IK::IsZero(d)) return anchor + reference * boneLength;
    return anchor + d * (boneLength / distance);
}

// Needs i + 1 to be a valid index. If the two joints coincide in the reference pose, the bone's
// axis, turned by its reference rotation, gives the direction instead.
Vec3 Solver::ReferenceDirection(size_t i) const {
    Vec3 d = Math::Normalize(bones[i + 1].RealPosition - bones[i].RealPosition);
    return IK::IsZero(d) ? Math::Normalize(bones[i].RealRotation * bones[i].Axis) : d;
}

void Solver::OnUpdate() {
    const size_t n = bones.size();
    const Vec3 t = targetPosition;
    if (n >= 2 && Math::Length(t - bones[0].Position) > Tolerance) {
        // With length 0.55, a target 0.4 from the root gets all maxIterations passes; one at 0.7
        // is out of reach and leaves the chain stretched straight toward it.
        if (Math::Length(t - bones[0].Position) < length) {
            for (int i = 0; i < maxIterations; ++i) {
                BackwardIteration();
                ForwardIteration();
            }
        } else {
            for (size_t i = 0; i + 1 < n; ++i)
                bones[i + 1].Position = Along(bones[i].Position, t, bones[i].Length, ReferenceDirection(i));
        }
        RotationIteration();
    }
    // Called on every path: without it the solver would stay pending and the main thread would not
    // get it back.
    Finished();
}

void Solver::BackwardIteration() {
    const size_t n = bones.size();
    bones[n - 1].Position = targetPosition;
    // Stops at 1, leaving the root to ForwardIteration. The reference is negated because the walk
    // goes from child to parent. With fewer than two bones n - 2 would wrap round.
    for (size_t i = n - 2; i >= 1; --i)
        bones[i].Position = Along(bones[i + 1].Position, bones[i].Position, bones[i].Length, -ReferenceDirection(i));
}

void Solver::ForwardIteration() {
    // The backward pass may leave the first bone at a wrong length. Walking outward from the
    // pinned root mends that but can move the tip off the target, hence the repeated passes.
    bones[0].Position = bones[0].RealPosition;
    for (size_t i = 0; i + 1 < bones.size(); ++i)
        bones[i + 1].Position = Along(bones[i].Position, bones[i + 1].Position, bones[i].Length, ReferenceDirection(i));
}

void Solver::RotationIteration() {
    const size_t n = bones.size();
    TessavarBone& last = bones[n - 1];
    if (Math::LengthSquared(last.Position - targetPosition) > Tolerance)
        RotateTo(last, targetPosition, false);
    else
        last.Rotation = targetRotation;
    // Needs final positions. The order of the bones is free, since a rotation depends only on
    // positions and the reference pose.
    for (size_t i = n - 1; i-- > 0;) RotateTo(bones[i], bones[i + 1].Position, false);
}

void Solver::RotateTo(TessavarBone& bone, Vec3 point, bool zeroTwist) {
    Vec3 a = bone.RealRotation * bone.Axis;
    // Starts from the reference rotation, so turns do not add up over solves. With no reference
    // rotation, axis +Z and a point along +X, r is 90 degrees about Y.
    Quat r = Math::FromToRotation(a, point - bone.Position);
    Quat q = r * bone.RealRotation;
    // r * a is where the axis now points; undoing the twist about it rolls the bone without
    // changing that direction.
    if (zeroTwist) q = Math::Inverse(Tools::Extensions::Twist(q, r * a)) * q;
    bone.Rotation = q;
}

struct Scheduler::Worker {
    std::mutex lock;
    std::condition_variable wake, idle;
    std::deque<std::shared_ptr<Solver>> mainQueue;
    bool solving = false, stopping = false, waitsAtFrameEnd = false;
    std::thread executionThread;

    ~Worker() {
        {
            std::lock_guard guard(lock);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep. Queued solves are dropped; join waits for the current one.
            stopping = true;
            mainQueue.clear();
        }
        wake.notify_all();
        if (executionThread.joinable()) executionThread.join();
    }

    void DispatchToOuterThread() {
        for (;;) {
            std::shared_ptr<Solver> next;
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [&] { return stopping || !mainQueue.empty(); });
                if (stopping) return;
                next = std::move(mainQueue.front());
                mainQueue.pop_front();
                // Set in the same locked step as the pop; otherwise WaitIdle could find the queue
                // empty and return with this solve still to run.
                solving = true;
            }
            next->OnUpdate();
            next.reset(); // the last owner may be this thread, once the component has gone
            {
                std::lock_guard guard(lock);
                solving = false;
            }
            idle.notify_all();
        }
    }
};

Scheduler::Worker& Scheduler::Current() {
    static Engine::RunStatic<Worker> worker;
    return *worker;
}

void Scheduler::AddSolver(Solver& solver) {
    std::shared_ptr<Solver> owner = solver.self.lock();
    if (!owner) {
        Engine::Log::Error("an IK chain that nothing shares cannot be handed to the worker");
        return;
    }
    Worker& worker = Current();
    {
        std::lock_guard guard(worker.lock);
        if (!worker.executionThread.joinable())
            worker.executionThread = std::thread([&worker] { worker.DispatchToOuterThread(); });
        {
            // The flags must change before the worker can take the solver; later, they could
            // overwrite what Finished sets and leave it pending for good.
            std::lock_guard flag(solver.locker);
            solver.isReady = false;
            solver.pending = true;
        }
        worker.mainQueue.push_back(std::move(owner));
    }
    worker.wake.notify_one();
    // A driven run is repeatable only when the worker has caught up before the next frame.
    if (!worker.waitsAtFrameEnd && Engine::World::Exists() && !Engine::World::Current().Clock().RealSource) {
        worker.waitsAtFrameEnd = true;
        Engine::World::Current().AddPhaseHook(Engine::Phase::EndFrame, 0, [] { WaitIdle(); });
    }
}

int Scheduler::Count() {
    Worker& worker = Current();
    std::lock_guard guard(worker.lock);
    return int(worker.mainQueue.size());
}

void Scheduler::WaitIdle() {
    Worker& worker = Current();
    std::unique_lock guard(worker.lock);
    worker.idle.wait(guard, [&] { return worker.stopping || (worker.mainQueue.empty() && !worker.solving); });
}

} // namespace Game::TessavarIK
