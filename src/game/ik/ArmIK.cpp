/*
 * Runs a limb solve as a handshake between two threads and drives the weights that blend it in and
 * out. An update that finds the previous item finished writes its rotations to the bones, picks
 * the bend normal, samples the pose and queues the next item. The item solves from that sample and
 * raises isDone, which hands the shared fields back to the main thread. The fade coroutines work
 * through the live weights, and each component keeps one fade handle, which it stops before it
 * starts another.
 */
#include "game/ik/ArmIK.h"

#include "engine/core/ThreadPool.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/ik/IKMath.h"

namespace Game::OstravelinIK {

using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;
namespace Time = Engine::Time;

static const bool armIKRegistered = Engine::Register<ArmIKThreadedController>() && Engine::Register<ArmIKController>();

bool ArmSolverThreaded::IsDone() {
    std::lock_guard guard(locker);
    return isDone;
}

// Seeds the snapshot along with the bone frames, because the first update applies the outputs
// before an item has run and must find a real pose there.
void ArmSolverThreaded::InitiateBones() {
    bone1.Initiate(bone2.transform->Position(), bendNormal);
    bone2.Initiate(bone3.transform->Position(), bendNormal);
    TakeSnapshot();
    SetBendPlaneToCurrent();
}

void ArmSolverThreaded::TakeSnapshot() {
    std::lock_guard guard(locker);
    const TrigonometricBone* bones[] = {&bone1, &bone2, &bone3};
    for (size_t i = 0; i < 3; ++i) {
        inputPositions[i] = bones[i]->transform->Position();
        inputRotations[i] = bones[i]->transform->Rotation();
    }
    // An item writes the first two rotations only when the position weight is above zero, and the
    // third only when the rotation weight is. Whatever it leaves alone must already hold the
    // sampled pose.
    outputRotations = inputRotations;
    positionWeightUsed = IKPositionWeight;
    rotationWeightUsed = IKRotationWeight;
}

void ArmSolverThreaded::OnUpdateVirtual() {
    if (IKPositionWeight <= 0) return;
    {
        std::lock_guard guard(locker);
        bone1.transform->SetRotation(outputRotations[0]);
        bone2.transform->SetRotation(outputRotations[1]);
        bone3.transform->SetRotation(outputRotations[2]);
    }
    bendModifierWeight = Math::Clamp01(bendModifierWeight);
    // The unmodified normal waits here while the modified one is in use. The work item puts it
    // back after its solve, so the modifier does not build on its own result frame after frame.
    _bendNormal = bendNormal;
    bendNormal = GetModifiedBendNormal(IKRotationTarget);
}

void ArmSolverThreaded::OnUpdate() {
    if (!IsDone()) return; // the last item is late: this frame shows the animated pose
    IKPositionWeight = Math::Clamp01(IKPositionWeight);
    IKRotationWeight = Math::Clamp01(IKRotationWeight);
    Transform* goalTransform = target.Get();
    // Without a target the goal follows the end bone, and no item is queued.
    if (!goalTransform) {
        IKPosition = bone3.transform->Position();
        IKRotationTarget = bone3.transform->Rotation();
        return;
    }
    IKPosition = goalTransform->Position();
    IKRotationTarget = goalTransform->Rotation();
    OnUpdateVirtual();
    // When the bones are not directly linked, a transform in between can shift a child relative to
    // its bone, so the frames stored at set-up may no longer fit and are taken again.
    if (IKPositionWeight > 0 && !directHierarchy) {
        bone1.Initiate(bone2.transform->Position(), bendNormal);
        bone2.Initiate(bone3.transform->Position(), bendNormal);
    }
    TakeSnapshot();
    std::shared_ptr<ArmSolverThreaded> owner = self.lock();
    if (!owner) return; // a solver that nothing shares cannot hand itself to another thread
    {
        // This must come before the queueing. An item that ended first would have its isDone
        // overwritten with false, and later updates would then return early for good.
        std::lock_guard guard(locker);
        running = std::move(owner);
        isDone = false;
    }
    Engine::ThreadPool::Shared().Queue([this] { RunUpdateThread(); });
}

// Touches the snapshot and the outputs without the lock: while isDone is false, OnUpdate returns
// before it reaches them. The locked write of isDone at the end publishes the results to the main
// thread.
void ArmSolverThreaded::RunUpdateThread() {
    const float w = positionWeightUsed;
    const auto& in = inputPositions;
    const auto& inRot = inputRotations;
    auto& out = outputRotations;
    if (w > 0) {
        bone1.sqrMagnitude = Math::LengthSquared(in[1] - in[0]);
        bone2.sqrMagnitude = Math::LengthSquared(in[2] - in[1]);
        if (IK::IsZero(bendNormal)) WarnOfZeroNormal();
        weightIKPosition = IK::LerpVector(in[2], IKPosition, w);
        Vec3 bn = IK::LerpVector(bone1.GetBendNormalFromSpecificRotation(inRot[0]), bendNormal, w);
        Vec3 d = IK::LerpVector(in[1] - in[0], GetBendDirection(weightIKPosition, bn, in[0]), w);
        if (IK::IsZero(d)) d = in[1] - in[0];
        out[0] = bone1.GetRotation(d, bn);
        out[1] = bone2.GetRotation(weightIKPosition - in[1], bone2.GetBendNormalFromSpecificRotation(inRot[1]));
        bendNormal = _bendNormal;
    }
    if (rotationWeightUsed > 0) out[2] = Math::Slerp(inRot[2], IKRotationTarget, rotationWeightUsed);
    // Declared outside the locked block so that the guard releases the mutex before the solver
    // that contains it can be destroyed.
    std::shared_ptr<ArmSolverThreaded> keep;
    {
        std::lock_guard guard(locker);
        keep = std::move(running);
        isDone = true;
    }
    // `keep` may be the last owner: the solver then ends here, after its last use.
}

void ArmIKThreadedController::Describe(Engine::Fields& fields) {
    IKController::Describe(fields);
    fields.Add("solver", &ArmIKThreadedController::solver);
}

void ArmIKThreadedController::StartFade(Engine::Routine routine) {
    // A new fade replaces the running one, so a fade-out that is still running cannot disable a limb that has
    // been seated again.
    fade.Stop();
    fade = StartRoutine(std::move(routine));
}

void ArmIKThreadedController::SetTargetSmooth(Transform* newTarget, float delay) {
    solver->target = newTarget;
    StartFade(TweenToTarget(FadeInPeriod, delay));
}

void ArmIKThreadedController::PrepareDisableSmooth(float period) {
    // Too short to fade at all: leave a seating fade-in that is still running to finish.
    if (period <= Time::Delta()) return;
    StartFade(TweenFromTarget(period));
}

// Restores full weights and drops the target, whatever point a fade had reached. A bend modifier
// weight of 0 makes GetModifiedBendNormal return the plain normal.
void ArmIKThreadedController::OnDisable() {
    fade.Stop();
    ArmSolverThreaded& s = *solver;
    s.IKPositionWeight = 1;
    s.IKRotationWeight = 1;
    s.bendModifierWeight = 0;
    s.target = nullptr;
}

// The weights keep their old values during the delay and drop to zero only after it. A period no
// longer than a frame returns at once and leaves them unchanged.
Engine::Routine ArmIKThreadedController::TweenToTarget(float period, float delay) {
    if (period <= Time::Delta()) co_return;
    if (delay > 0) co_await Engine::Wait(delay);
    ArmSolverThreaded& s = *solver;
    float local = 0;
    double end = Time::Now() + period;
    s.IKPositionWeight = s.IKRotationWeight = 0;
    co_await Engine::NextFrame();
    for (;;) {
        // Setting exactly 1 at the end matters because the summed frame times can fall short of
        // the period.
        if (Time::Now() >= end) {
            s.IKPositionWeight = s.IKRotationWeight = 1;
            co_return;
        }
        local += Time::Delta();
        s.IKPositionWeight = s.IKRotationWeight = Math::Clamp01(local / period);
        co_await Engine::NextFrame();
    }
}

Engine::Routine ArmIKThreadedController::TweenFromTarget(float period) {
    if (period <= Time::Delta()) co_return;
    ArmSolverThreaded& s = *solver;
    float local = 0;
    double end = Time::Now() + period;
    s.IKPositionWeight = s.IKRotationWeight = 1;
    co_await Engine::NextFrame();
    while (Time::Now() < end) {
        local += Time::Delta();
        // With a period of 0.5, after 0.2 seconds the weights are 1 - 0.4 = 0.6.
        s.IKPositionWeight = s.IKRotationWeight = Math::Clamp01(1 - local / period);
        co_await Engine::NextFrame();
    }
    s.IKPositionWeight = s.IKRotationWeight = 0;
    // Zero weights last one more frame before the component is disabled.
    co_await Engine::NextFrame();
    SetEnabled(false);
}

void ArmIKController::Describe(Engine::Fields& fields) {
    IKController::Describe(fields);
    fields.Add("solver", &ArmIKController::solver);
}

void ArmIKController::SetTargetSmooth(Transform* newTarget) {
    solver.target = newTarget;
    fade.Stop();
    fade = StartRoutine(TweenToTarget(ArmIKThreadedController::FadeInPeriod));
}

// Takes the solver's present weights as the end values and scales them up from zero. A position
// weight of 0.8 with 0.2 of 0.5 seconds gone gives t = 0.4 and a weight of 0.32.
Engine::Routine ArmIKController::TweenToTarget(float period) {
    if (period <= Time::Delta()) co_return;
    float local = 0;
    double end = Time::Now() + period;
    const float position = solver.IKPositionWeight, rotation = solver.IKRotationWeight,
                bend = solver.bendModifierWeight;
    solver.IKPositionWeight = solver.IKRotationWeight = 0;
    co_await Engine::NextFrame();
    while (Time::Now() < end) {
        local += Time::Delta();
        float t = Math::Clamp01(local / period);
        solver.IKPositionWeight = t * position;
        solver.IKRotationWeight = t * rotation;
        solver.bendModifierWeight = t * bend;
        co_await Engine::NextFrame();
    }
    solver.IKPositionWeight = position;
    solver.IKRotationWeight = rotation;
    solver.bendModifierWeight = bend;
}

} // namespace Game::OstravelinIK
