/*
 * Aims a held weapon by bending the arm chain on the Scheduler's worker. AimSolver brings the last
 * bone to a point on the line from pole to target, then turns it until the pole-to-muzzle axis
 * lies along that line. IKAim builds its solver when enabled; LateUpdateStep shows the last
 * completed pose and queues the next solve. IKModel does much the same with a plain Solver, built
 * at its first step. The worker owns the bones while a solve is pending, so a rebuild waits for
 * its end.
 */
#include "game/ik/IKAim.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/framework/MainThreadExecuter.h"
#include "game/framework/tools/Extensions.h"
#include "game/ik/IKMath.h"
#include "game/player/aiming/AimTrackers.h"

namespace Game::TessavarIK {

using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;
using IK::ExecutionOrder;
using IK::ToBasis;
namespace Math = Engine::Math;

static const bool ikAimRegistered = Engine::Register<IKAim>() && Engine::Register<IKModel>();

void AimSolver::Describe(Engine::Fields& fields) {
    Solver::Describe(fields);
    fields.Add("PoleTarget", &AimSolver::PoleTarget);
}

bool AimSolver::Init(const std::vector<BoneSerializer>& chain, Transform& muzzleTransform, Transform& poleTransform) {
    if (!Solver::Init(chain)) return false;
    const Transform& frame = *basis;
    Transform& hand = *chain.back().transform;
    muzzle = TessavarBone(muzzleTransform, 1, frame);
    pole = TessavarBone(poleTransform, Math::Distance(poleTransform.Position(), hand.Position()), frame);
    TessavarBone& last = bones.back();
    last.RotationWeight = 1;
    // Kept in the hand's own space, so it stays fixed to the weapon as the hand turns; it replaces
    // the authored axis.
    last.Axis = Math::Normalize(hand.InverseTransformDirection(muzzleTransform.Position() - poleTransform.Position()));
    UpdateTarget();
    return true;
}

bool AimSolver::UpdateTarget() {
    if (IsReady() && Target && basis) {
        targetPosition = ToBasis(*basis, Target->Position());
        if (PoleTarget) poleTargetPosition = ToBasis(*basis, PoleTarget->Position());
        // Pole at (0,0,0), target at (0,0,10) and pole.Length 0.6 put the hand at (0,0,0.6).
        // Without a PoleTarget the pole position keeps its earlier value.
        handTargetPosition = poleTargetPosition + Math::Normalize(targetPosition - poleTargetPosition) * pole.Length;
    }
    return IsReady();
}

void AimSolver::OnUpdate() {
    if (bones.size() >= 2) {
        for (int i = 0; i < maxIterations; ++i) {
            if (Math::Distance(bones.back().Position, handTargetPosition) <= Tolerance) break;
            BackwardIteration();
            ForwardIteration();
            // Last in a pass, so the final positions are the blended ones: with weight 0.25, a
            // joint solved 0.4 from its reference ends 0.1 from it.
            ApplyWeight();
        }
        RotationIteration();
    }
    Finished();
}

void AimSolver::BackwardIteration() {
    bones.back().Position = handTargetPosition;
    // Includes the root, unlike the base version; ForwardIteration puts it back before using it.
    for (size_t i = bones.size() - 1; i-- > 0;)
        bones[i].Position = Along(bones[i + 1].Position, bones[i].Position, bones[i].Length, -ReferenceDirection(i));
}

void AimSolver::ApplyWeight() {
    for (TessavarBone& bone : bones)
        bone.Position = bone.RealPosition + (bone.Position - bone.RealPosition) * Math::Clamp01(bone.PositionWeight);
}

void AimSolver::RotationIteration() {
    for (size_t i = bones.size() - 1; i-- > 0;) RotateTo(bones[i], bones[i + 1].Position, true);
    OrientWeaponAxis();
}

void AimSolver::OrientWeaponAxis() {
    TessavarBone& hand = bones.back();
    Vec3 from = hand.Rotation * hand.Axis;
    Vec3 to = Math::Normalize(targetPosition - poleTargetPosition);
    hand.Rotation = Math::FromToRotation(from, to) * hand.Rotation;
    Vec3 v = hand.Rotation * hand.Axis;
    // v is the twist axis, so this removes the hand's roll and keeps the aim.
    hand.Rotation = Math::Inverse(Tools::Extensions::Twist(hand.Rotation, v)) * hand.Rotation;
}

bool FixZeroAxes(std::vector<BoneSerializer>& chain) {
    for (size_t k = 0; k < chain.size(); ++k) {
        BoneSerializer& bone = chain[k];
        if (bone.axis != Vec3(0)) continue;
        Transform* t = bone.transform.Get();
        if (!t || t->ChildCount() == 0) {
            Engine::Log::Error("bone {} of an IK chain has no child to take its axis from", k);
            return false;
        }
        // A first child at (0,2,0) gives (0,1,0). The result is written into the authored chain,
        // so a later rebuild keeps it.
        bone.axis = Math::Normalize(t->Child(0).LocalPosition());
    }
    return true;
}

void IKAim::Describe(Engine::Fields& fields) {
    fields.Add("BoneTransforms", &IKAim::BoneTransforms)
        .Add("Pole", &IKAim::Pole)
        .Add("Muzzle", &IKAim::Muzzle)
        .Add("TargetTracker", &IKAim::TargetTracker)
        .Add("solver", &IKAim::solver);
}

void IKAim::SetTarget(Transform* target) {
    if (!target) {
        Owner().SetActive(false);
        return;
    }
    solver->Target = target;
    // An unbuilt solver has no chain to hand over, and a pending one is made ready by Finished.
    if (built && !solver->IsPending()) solver->SetIsReady(true);
}

void IKAim::OnEnable() {
    if (priority == Unmanaged) {
        EnableAction();
        return;
    }
    ExecutionOrder* order = GetInParent<ExecutionOrder>(true);
    if (!order) {
        Engine::Log::Error("{}: attempt to add IK execution order event for not managed object", DebugName());
        return;
    }
    Engine::Ref<IKAim> self(this);
    Engine::Ref<ExecutionOrder> orderRef(order);
    // Deferred to just before this component's step, when the entries ahead of it in the order
    // have had their turn.
    order->AddSpecialAction(*this, [self, orderRef] {
        if (!self) return;
        self->EnableAction();
        // The order runs a copy of the actions, so clearing now would be safe too; the queue keeps the clear out
        // of the order's own step as the game has always done.
        auto clear = [self, orderRef] {
            if (self && orderRef) orderRef->Clear(*self);
        };
        if (MainThreadExecuter* queue = MainThreadExecuter::Instance())
            queue->Run(clear);
        else
            clear();
    });
}

void IKAim::EnableAction() {
    if (solver->IsPending()) {
        rebuildWanted = true;
        return;
    }
    Rebuild();
}

void IKAim::Rebuild() {
    // Cleared first, so an early return below leaves LateUpdateStep with nothing to show or queue.
    built = false;
    rebuildWanted = false;
    shownPose.clear();
    AimSolver& s = *solver;
    if (!s.basis && !BoneTransforms.empty() && BoneTransforms[0].transform)
        s.basis = BoneTransforms[0].transform->Parent();
    if (!FixZeroAxes(BoneTransforms)) return;
    if (!Muzzle || !Pole) {
        Engine::Log::Error("{}: the aim needs a Pole and a Muzzle", DebugName());
        return;
    }
    if (!s.Init(BoneTransforms, *Muzzle, *Pole)) return;
    built = true;
    // UpdateTarget ignores the target until this is set. The solve below runs on the calling
    // thread; both callers have ruled out a pending one.
    s.SetIsReady(true);
    // A chain set up afresh (a gun taken in hand, or moved to the other hand) is solved once at once: shown
    // unsolved until the worker's first answer, the arm would drop to its animated pose for a frame.
    if (s.Target && s.UpdateTarget()) s.OnUpdate();
    KeepCompletedPose();
}

void IKAim::KeepCompletedPose() { shownPose.assign(solver->bones.begin(), solver->bones.end()); }

void IKAim::OnLateUpdate() {
    if (priority != Unmanaged) return;
    solver->UpdateTarget();
    LateUpdateStep();
}

void IKAim::LateUpdateStep() {
    if (rebuildWanted && !solver->IsPending()) Rebuild();
    if (!built) return;
    AimSolver& s = *solver;
    const Transform* frame = s.basis.Get();
    if (!frame) return;
    // Must precede InitializeVirtualSatate, which overwrites the solved bones with the scene's
    // pose. While a solve is pending, the previous pose is shown again.
    if (!s.IsPending()) KeepCompletedPose();
    for (const VirtualTransform& bone : shownPose)
        if (bone.realObject) bone.Apply(*frame);
    if (s.IsReady() && s.Target) {
        s.UpdateTarget();
        // Reads the bones after the shown pose was applied, so the next solve starts from the last
        // result.
        s.InitializeVirtualSatate();
        Scheduler::AddSolver(s);
    }
}

void IKModel::Describe(Engine::Fields& fields) {
    fields.Add("BoneTransforms", &IKModel::BoneTransforms).Add("solver", &IKModel::solver);
}

void IKModel::SetTarget(Transform* target) {
    if (!target) {
        Owner().SetActive(false);
        return;
    }
    solver->Target = target;
}

void IKModel::SetUp() {
    ready = FixZeroAxes(BoneTransforms) && solver->Init(BoneTransforms);
    if (ready) solver->SetIsReady(true);
}

void IKModel::LateUpdateStep() {
    if (!setUp) {
        // Set before the attempt, so a failed set-up is not tried again.
        setUp = true;
        SetUp();
    }
    if (!ready) return;
    Solver& s = *solver;
    if (!s.IsReady() || !s.Target) return;
    // Written before the solver is queued, while this thread still owns the bones. They are not
    // reset from the scene, so the next solve goes on from these positions.
    s.ApplyBones();
    s.UpdateTarget();
    Scheduler::AddSolver(s);
}

} // namespace Game::TessavarIK
