/*
 * Turns a chain of bones so that an axis of the aimed transform points at a target.
 * HeuristicSolver keeps the chain, checks it, measures it and detects the straight pose that
 * cannot bend by itself; AimSolver adds the aiming. OnInitiate has to come before OnUpdate,
 * because it sets the step that shares the turn among the bones. OnUpdate reads the targets,
 * limits and weights the aim point, then repeats Solve, which passes the bones to RotateToTarget
 * from first to last. Every turn moves the aimed transform, so its axis is read again each time.
 */
#include "game/ik/AimSolver.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/ik/IKMath.h"
#include "game/ik/RotationLimits.h"

namespace Game::OstravelinIK {

using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;

// Kept for its initialiser, which registers the controller while static objects are set up;
// removing it as unused would drop the registration.
static const bool aimSolverRegistered = Engine::Register<AimIKController>();

void HeuristicSolver::Describe(Engine::Fields& fields) {
    using H = HeuristicSolver;
    fields.Add("target", &H::target)
        .Add("IKPositionWeight", &H::IKPositionWeight)
        .Add("tolerance", &H::tolerance)
        .Add("maxIterations", &H::maxIterations)
        .Add("useRotationLimits", &H::useRotationLimits)
        .Add("XY", &H::XY)
        .Add("bones", &H::bones);
}

bool HeuristicSolver::SetChain(std::span<Transform* const> transforms, Transform* rootTransform) {
    // A chain of the same length keeps its Bone entries and their settings, and only the
    // transforms are exchanged. Another length starts with new entries.
    if (bones.size() != transforms.size()) bones.assign(transforms.size(), Bone());
    for (size_t i = 0; i < transforms.size(); ++i) bones[i].transform = transforms[i];
    Initiate(rootTransform);
    return isInitiated();
}

void HeuristicSolver::AddBone(Transform* bone) {
    std::vector<Transform*> transforms;
    for (Bone& b : bones) transforms.push_back(b.transform.Get());
    // The list is now one longer than bones, so SetChain builds every entry anew.
    transforms.push_back(bone);
    SetChain(transforms, root.Get());
}

// The order matters: the null check comes before the duplicate, hierarchy and length checks, which
// use the transforms. The message is written only on failure.
bool HeuristicSolver::IsValid(std::string& message) {
    if (bones.empty()) {
        message = "IK chain has no Bones.";
        return false;
    }
    if (int(bones.size()) < minBones()) {
        message = "IK chain has less than " + std::to_string(minBones()) + " Bones.";
        return false;
    }
    std::vector<Bone*> pointers;
    for (Bone& bone : bones) {
        if (!bone.transform) {
            message = "One of the Bones is null.";
            return false;
        }
        pointers.push_back(&bone);
    }
    if (Transform* duplicate = ContainsDuplicateBone(pointers)) {
        message = duplicate->Owner().Name() + " is represented multiple times in the Bones.";
        return false;
    }
    if (!allowCommonParent() && !HierarchyIsValid(pointers)) {
        message = "Invalid bone hierarchy detected. IK requires for it's bones to be parented to each other in "
                  "descending order.";
        return false;
    }
    // The last bone has no successor, so its length is not checked.
    if (!boneLengthCanBeZero())
        for (size_t i = 0; i + 1 < bones.size(); ++i)
            if (IK::Same(bones[i].transform->Position(), bones[i + 1].transform->Position())) {
                message = "Bone " + std::to_string(i) + " length is zero.";
                return false;
            }
    return true;
}

std::vector<Point*> HeuristicSolver::GetAllPoints() {
    std::vector<Point*> points;
    for (Bone& bone : bones) points.push_back(&bone);
    return points;
}

void HeuristicSolver::StoreBoneDefaultLocalState() {
    for (Bone& bone : bones) bone.StoreDefaultLocalState();
}

void HeuristicSolver::FixateTransforms() {
    // At zero weight the solver has no say over the pose, so the bones are left alone.
    if (!isInitiated() || IKPositionWeight <= 0) return;
    for (Bone& bone : bones) bone.ResetTransform();
}

void HeuristicSolver::InitiateBones() {
    // Reset first, because the lengths are added up again on each run: bones at heights 0, 1 and 3
    // give lengths 1 and 2 and a chain length of 3.
    chainLength = 0;
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        Transform& t = *bone.transform;
        if (i + 1 < bones.size()) {
            Vec3 next = bones[i + 1].transform->Position();
            bone.length = Math::Distance(t.Position(), next);
            chainLength += bone.length;
            // Stored in the bone's own space, so multiplying by its current rotation later gives
            // the direction in the world.
            bone.axis = Math::Inverse(t.Rotation()) * (next - t.Position());
            if (RotationLimit* limit = bone.rotationLimit()) {
                if (XY && !dynamic_cast<RotationLimitHinge*>(limit))
                    Engine::Log::Error("Only Hinge Rotation Limits should be used on 2D IK solvers.");
                else
                    limit->Disable();
            }
        } else {
            // With no next bone to point to, the last one stores the direction from the first bone
            // to itself.
            bone.axis = Math::Inverse(t.Rotation()) * (t.Position() - bones[0].transform->Position());
        }
    }
}

Vec3 HeuristicSolver::localDirection() const {
    const Transform& first = *bones.front().transform;
    return first.InverseTransformDirection(bones.back().transform->Position() - first.Position());
}

// A squared distance, so it has to be compared with a squared limit.
float HeuristicSolver::positionOffset() const { return Math::LengthSquared(localDirection() - lastLocalDirection); }

bool HeuristicSolver::SingularityDetected() const {
    if (!isInitiated() || bones.size() < 2) return false;
    Vec3 first = bones.front().transform->Position();
    Vec3 toLast = bones.back().transform->Position() - first;
    Vec3 toTarget = IKPosition - first;
    float d1 = Math::Length(toLast), d2 = Math::Length(toTarget);
    // A target beyond the chain's end needs a straight chain, so that is no singularity. The zero
    // checks protect the divisions below.
    if (d1 < d2 || d1 <= 0 || d2 <= 0) return false;
    // A chain this much shorter than its full length is already bent: with two lengths of 1 the
    // limit is 1.9.
    if (d1 < chainLength - bones[bones.size() - 2].length * 0.1f) return false;
    // 0.999 is the cosine of about 2.6 degrees, so the target must lie almost exactly on the
    // chain's line.
    return Math::Dot(toLast / d1, toTarget / d2) >= 0.999f;
}

Vec3 HeuristicSolver::GetSingularityOffset() const {
    if (!SingularityDetected()) return Math::Zero;
    Vec3 u = Math::Normalize(IKPosition - bones.front().transform->Position());
    // Shifting the components gives a second direction to cross with u. For u = (0,1,0), s is
    // (1,0,0) and the cross product (0,0,-1) points sideways, which gives the chain a way to bend.
    Vec3 s{u.y, u.z, u.x};
    const Bone& bend = bones[bones.size() - 2];
    if (useRotationLimits && bend.transform) {
        // A hinge can bend only across its own axis, so the offset is taken at right angles to
        // that axis.
        if (auto* hinge = dynamic_cast<RotationLimitHinge*>(bend.transform->Owner().Get<RotationLimit>()))
            s = bend.transform->Rotation() * hinge->axis;
    }
    return Math::Cross(u, s) * bend.length * 0.5f;
}

void AimSolver::Describe(Engine::Fields& fields) {
    HeuristicSolver::Describe(fields);
    using A = AimSolver;
    fields.Add("transform", &A::transform)
        .Add("axis", &A::axis)
        .Add("poleAxis", &A::poleAxis)
        .Add("poleWeight", &A::poleWeight)
        .Add("poleTarget", &A::poleTarget)
        .Add("clampWeight", &A::clampWeight)
        .Add("clampSmoothing", &A::clampSmoothing);
}

Vec3 AimSolver::WorldAxis() const { return transform->Rotation() * axis; }

float AimSolver::GetAngle() const { return Math::Angle(WorldAxis(), IKPosition - transform->Position()); }

// Follows the last bone's forward direction, as aiming changes where the chain points.
Vec3 AimSolver::localDirection() const {
    return bones.front().transform->InverseTransformDirection(bones.back().transform->Forward());
}

void AimSolver::OnInitiate() {
    // The starting targets lie straight along the current axes, so nothing turns until a target is
    // set. A later initiation keeps the positions in use.
    if (firstInitiation && transform) {
        IKPosition = transform->Position() + WorldAxis() * 3.0f;
        polePosition = transform->Position() + transform->Rotation() * poleAxis * 3.0f;
    }
    // The limits are switched off here because RotateToTarget applies them itself after each turn.
    for (Bone& bone : bones)
        if (RotationLimit* limit = bone.rotationLimit()) limit->Disable();
    step = 1.0f / float(bones.size());
    axis = Math::Normalize(axis);
}

void AimSolver::OnUpdate() {
    if (IK::IsZero(axis)) {
        Engine::Log::Warning("The aim axis is zero.");
        return;
    }
    if (IK::IsZero(poleAxis) && poleWeight > 0) {
        Engine::Log::Warning("The aim's pole axis is zero.");
        return;
    }
    if (target) IKPosition = target->Position();
    if (poleTarget) polePosition = poleTarget->Position();
    // In 2D the target is moved to the depth of the first bone.
    if (XY) IKPosition.z = bones.front().transform->Position().z;
    if (IKPositionWeight <= 0) return;
    IKPositionWeight = Math::Clamp01(IKPositionWeight);
    // The limit is looked up only when the transform changes, not on every update.
    if (transform != lastTransform) {
        transformLimit = transform ? transform->Owner().Get<RotationLimit>() : nullptr;
        if (transformLimit) transformLimit->Disable();
        lastTransform = transform;
    }
    // Applied before the aim is measured, so that the axis read below already respects the limit.
    if (transformLimit) transformLimit->Apply();
    if (!transform) return;
    clampWeight = Math::Clamp01(clampWeight);
    clampedIKPosition = GetClampedIKPosition();
    Vec3 p = transform->Position();
    Vec3 v = clampedIKPosition - p;
    // Both vectors have the same length, so only the direction is blended: at weight 0.5 the aim
    // point lies halfway between the current axis and the target.
    v = Math::Slerp(WorldAxis() * Math::Length(v), v, IKPositionWeight);
    clampedIKPosition = p + v;
    for (int i = 0; i < maxIterations; ++i) {
        // The first pass always runs. A tolerance of 0 turns the early exit off, and all
        // iterations are made.
        if (i >= 1 && tolerance > 0 && GetAngle() < tolerance) break;
        lastLocalDirection = localDirection();
        OnBeforeIteration(i);
        Solve();
    }
    lastLocalDirection = localDirection();
}

Vec3 AimSolver::GetClampedIKPosition() const {
    Vec3 p = transform->Position();
    Vec3 a = WorldAxis();
    if (clampWeight <= 0) return IKPosition;
    // Full clamping puts the aim point straight ahead at the same distance, so no turn is asked
    // for.
    if (clampWeight >= 1) return p + a * Math::Length(IKPosition - p);
    // Maps the angle to 1 straight ahead, 0.5 at 90 degrees and 0 directly behind.
    float dot = 1 - Math::Angle(a, IKPosition - p) / 180;
    // Straight along the axis there is nothing to clamp.
    float t = dot >= 1 ? 1 : Math::Clamp(1 - (clampWeight - dot) / (1 - dot), 0.0f, 1.0f);
    float m = Math::Clamp(dot / clampWeight, 0.0f, 1.0f);
    for (int i = 0; i < clampSmoothing; ++i) m = std::sin(m * Math::Pi / 2);
    // With clampWeight 0.5 and no smoothing, a target at 135 degrees has dot 0.25, t = 0.667 and m
    // = 0.5. A third of the way is 45 degrees; one smoothing pass raises m to 0.707 and the result
    // to about 64. At 90 degrees or less the target is reached in full.
    return p + Math::Slerp(a * 10.0f, IKPosition - p, m * t);
}

void AimSolver::Solve() {
    // Each bone takes a growing share of the error still left. With four bones at full weight,
    // outside XY and with no limits, 90 degrees falls to 67.5, 33.75, 8.4 and then 0.
    for (size_t i = 0; i + 1 < bones.size(); ++i)
        RotateToTarget(clampedIKPosition, bones[i], step * float(i + 1) * IKPositionWeight * bones[i].weight);
    RotateToTarget(clampedIKPosition, bones.back(), IKPositionWeight * bones.back().weight);
}

void AimSolver::RotateToTarget(Vec3 aim, Bone& bone, float weight) {
    Transform& t = *bone.transform;
    Vec3 p = transform->Position();
    if (!XY) {
        if (poleWeight > 0) {
            Vec3 a = Math::Normalize(WorldAxis());
            // Flattened onto the plane across the aim axis, so the pole turn only rolls about that
            // axis. The aim turn follows and has the last word.
            Vec3 d = Math::ProjectOnPlane(polePosition - p, a);
            Quat r = Math::FromToRotation(transform->Rotation() * poleAxis, d);
            t.SetRotation(IK::FromIdentity(r, poleWeight * weight) * t.Rotation());
        }
        if (weight >= 0) {
            Quat r = Math::FromToRotation(WorldAxis(), aim - p);
            t.SetRotation((weight >= 1 ? r : IK::FromIdentity(r, weight)) * t.Rotation());
        }
    } else if (weight >= 0) {
        Vec3 a = WorldAxis(), d = aim - p;
        // Angles are measured from +y toward +x, which is why the turn is about -z: from (0,1) to
        // (1,0) is +90. DeltaAngle takes the short way round.
        float angle = Math::DeltaAngle(std::atan2(a.x, a.y) * Math::Rad2Deg, std::atan2(d.x, d.y) * Math::Rad2Deg);
        t.SetRotation(Math::AngleAxis(angle, {0, 0, -1}) * t.Rotation());
    }
    if (useRotationLimits)
        if (RotationLimit* limit = bone.rotationLimit()) limit->Apply();
}

void AimIKController::Describe(Engine::Fields& fields) {
    IKController::Describe(fields);
    fields.Add("solver", &AimIKController::solver);
}

} // namespace Game::OstravelinIK
