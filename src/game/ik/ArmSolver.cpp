/*
 * Solves a three-bone limb analytically, in one pass per update. Set-up records each bone's
 * rotation relative to an aim frame, together with its bend normal, so the solve can work with
 * directions and convert back to bone rotations. An update clamps the weights, reads the target,
 * lets the chosen modifier adjust the bend normal, and finds the direction of the first bone. It
 * then turns the bones from the root outward, since each turn moves the ones below it. The
 * modified normal lasts for one solve, and the stored one returns afterwards.
 */
#include "game/ik/ArmSolver.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/framework/tools/InterpolationHelper.h"
#include "game/ik/IKMath.h"
#include "game/ik/RotationLimits.h"

namespace Game::OstravelinIK {

using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;
namespace Math = Engine::Math;

// Stores the bone's rotation as an offset from the frame that looks at the child with the bend
// normal as up. GetRotation multiplies a new look frame by that offset, so an unchanged direction
// and normal give back the rotation the bone had here. The normal is also kept in bone space, so
// that it can be recovered from a later rotation.
void TrigonometricBone::Initiate(Vec3 childPosition, Vec3 bendNormal) {
    Quat rotation = transform->Rotation();
    targetToLocalSpace = Math::Inverse(IK::Look(childPosition - transform->Position(), bendNormal)) * rotation;
    defaultLocalBendNormal = Math::Inverse(rotation) * bendNormal;
}

Quat TrigonometricBone::GetRotation(Vec3 direction, Vec3 bendNormal) const {
    return IK::Look(direction, bendNormal) * targetToLocalSpace;
}

Vec3 TrigonometricBone::GetBendNormalFromCurrentRotation() const {
    return transform->Rotation() * defaultLocalBendNormal;
}

Vec3 TrigonometricBone::GetBendNormalFromSpecificRotation(Quat rotation) const {
    return rotation * defaultLocalBendNormal;
}

AxisDirection::AxisDirection(Vec3 dir, Vec3 ax) : direction(Math::Normalize(dir)), axis(Math::Normalize(ax)) {}

void TwoBoneLimb::Describe(Engine::Fields& fields) {
    using L = TwoBoneLimb;
    fields.Add("target", &L::target)
        .Add("IKPositionWeight", &L::IKPositionWeight)
        .Add("IKRotationWeight", &L::IKRotationWeight)
        .Add("bendNormal", &L::bendNormal)
        .Add("bone1", &L::bone1)
        .Add("bone2", &L::bone2)
        .Add("bone3", &L::bone3)
        .Add("goal", &L::goal)
        .Add("bendModifier", &L::bendModifier)
        .Add("bendModifierWeight", &L::bendModifierWeight)
        .Add("bendGoal", &L::bendGoal);
}

// The null checks come first because the later tests read positions. On failure the message names
// the first problem found.
bool TwoBoneLimb::IsValid(std::string& message) {
    if (!bone1.transform || !bone2.transform || !bone3.transform) {
        message = "Please assign all Bones to the IK solver.";
        return false;
    }
    Transform* bones[] = {bone1.transform.Get(), bone2.transform.Get(), bone3.transform.Get()};
    if (Transform* duplicate = TransformHierarchyHelper::ContainsDuplicate<Transform>(bones)) {
        message = duplicate->Owner().Name() + " is represented multiple times in the Bones.";
        return false;
    }
    // Two bones at one point leave no direction to aim along and no bend plane.
    if (IK::Same(bones[0]->Position(), bones[1]->Position())) {
        message = "first bone position is the same as second bone position.";
        return false;
    }
    if (IK::Same(bones[1]->Position(), bones[2]->Position())) {
        message = "second bone position is the same as third bone position.";
        return false;
    }
    return true;
}

void TwoBoneLimb::FixateTransforms() {
    if (!isInitiated()) return;
    bone1.ResetTransform();
    bone2.ResetTransform();
    bone3.ResetTransform();
}

void TwoBoneLimb::StoreBoneDefaultLocalState() {
    bone1.StoreDefaultLocalState();
    bone2.StoreDefaultLocalState();
    bone3.StoreDefaultLocalState();
}

// The order matters: OnInitiateVirtual settles the bend normal from the current pose, and
// InitiateBones then builds the bone frames on it. The fallback axis covers a limb that is
// straight and has no normal set.
void TwoBoneLimb::InitiateLimb(Quat& rotation) {
    if (IK::IsZero(bendNormal)) bendNormal = Math::Right;
    OnInitiateVirtual();
    IKPosition = bone3.transform->Position();
    rotation = bone3.transform->Rotation();
    InitiateBones();
    directHierarchy = IsDirectHierarchy();
}

void TwoBoneLimb::OnInitiateVirtual() {
    defaultRootRotation = root->Rotation();
    // Kept relative to the root, so the parent and arm modifiers can tell how far the parent has
    // turned since set-up. Without a parent the field keeps its value, and both modifiers return
    // early.
    if (Transform* parent = bone1.transform->Parent())
        parentDefaultRotation = Math::Inverse(defaultRootRotation) * parent->Rotation();
    if (RotationLimit* limit = bone3.rotationLimit()) limit->Disable();
    bone3DefaultRotation = bone3.transform->Rotation();
    Vec3 n = Math::Cross(bone2.transform->Position() - bone1.transform->Position(),
                         bone3.transform->Position() - bone2.transform->Position());
    // A straight limb has parallel segments and a zero cross product, so the normal already set is
    // kept.
    if (!IK::IsZero(n)) bendNormal = n;
    animationNormal = bendNormal;
    StoreAxisDirections();
}

void TwoBoneLimb::InitiateBones() {
    bone1.Initiate(bone2.transform->Position(), bendNormal);
    bone2.Initiate(bone3.transform->Position(), bendNormal);
    SetBendPlaneToCurrent();
}

bool TwoBoneLimb::IsDirectHierarchy() const {
    return bone3.transform->Parent() == bone2.transform.Get() && bone2.transform->Parent() == bone1.transform.Get();
}

void TwoBoneLimb::StoreAxisDirections() {
    // Both arms share one table; the left arm reads it mirrored.
    const std::array<AxisDirection, 4> table = {{{{0, 0, 0}, {-1, 0, 0}},
                                                 {{0.5f, 0, -0.2f}, {-0.5f, -1, 1}},
                                                 {{-0.5f, -1, -0.2f}, {0, 0.5f, -1}},
                                                 {{-0.5f, -0.5f, 1}, {-1, -1, -1}}}};
    axisDirectionsLeft = table;
    axisDirectionsRight = table;
}

const std::array<AxisDirection, 4>& TwoBoneLimb::axisDirections() const {
    return goal == Engine::IKGoal::LeftHand ? axisDirectionsLeft : axisDirectionsRight;
}

void TwoBoneLimb::SetBendPlaneToCurrent() {
    if (!isInitiated()) return;
    Vec3 n = Math::Cross(bone2.transform->Position() - bone1.transform->Position(),
                         bone3.transform->Position() - bone2.transform->Position());
    if (!IK::IsZero(n)) bendNormal = n;
}

// Must run while bone 1 still has its animated rotation, because the normal is derived from that.
// The flag tells the animation modifier that a sample is ready, so it does not take another.
void TwoBoneLimb::MaintainBend() {
    if (!isInitiated()) return;
    animationNormal = bone1.GetBendNormalFromCurrentRotation();
    maintainBendFor1Frame = true;
}

// Returns the offset from bone 1 to the middle joint, or zero when the target lies on bone 1. The
// cross product used as up points to the side on which the joint bends.
Vec3 TwoBoneLimb::GetBendDirection(Vec3 ikPosition, Vec3 normal, Vec3 bone1Position) const {
    Vec3 direction = ikPosition - bone1Position;
    if (IK::IsZero(direction)) return Math::Zero;
    float s = Math::LengthSquared(direction);
    float d = std::sqrt(s);
    // Law of cosines: x is the joint's distance along the line to the target and y its distance
    // off it. Lengths 3 and 4 with a target 5 away give x = (25 + 9 - 16) / 10 = 1.8 and y =
    // sqrt(9 - 3.24) = 2.4.
    float x = (s + bone1.sqrMagnitude - bone2.sqrMagnitude) * 0.5f / d;
    // A target out of reach would make the root negative. Lengths 1 and 1 with a target 3 away
    // give x = 1.5, so y becomes 0 and the limb points straight at the target.
    float y = std::sqrt(std::max(0.0f, bone1.sqrMagnitude - x * x));
    return IK::Look(direction, Math::Cross(direction, normal)) * Vec3(0, y, x);
}

// Returns the normal for the coming solve without storing it; the callers assign it and keep the
// old one. A modifier that lacks what it needs falls back to the plain bend normal.
Vec3 TwoBoneLimb::GetModifiedBendNormal(Quat ikRotation) {
    float w = bendModifierWeight;
    if (w <= 0) return bendNormal;
    Transform* parent = bone1.transform->Parent();
    switch (bendModifier) {
    case BendModifier::Animation:
        if (!maintainBendFor1Frame) MaintainBend();
        // Cleared on use, so a sample taken through MaintainBend serves a single solve.
        maintainBendFor1Frame = false;
        return Math::Lerp(bendNormal, animationNormal, w);
    case BendModifier::Target:
        // Turns the normal by the target's rotation away from the end bone's rotation at set-up,
        // scaled by the weight.
        return Math::Slerp(Math::Identity, ikRotation * Math::Inverse(bone3DefaultRotation), w) * bendNormal;
    case BendModifier::Parent:
        if (!parent) return bendNormal;
        // The product reduces to the parent's current rotation times the inverse of its rotation
        // at set-up, which is its turn in world space.
        return Math::Slerp(
                   Math::Identity,
                   parent->Rotation() * Math::Inverse(parentDefaultRotation) * Math::Inverse(defaultRootRotation), w) *
               bendNormal;
    case BendModifier::Arm: {
        if (!parent) return bendNormal;
        if (goal == Engine::IKGoal::LeftFoot || goal == Engine::IKGoal::RightFoot) {
            Engine::Log::Warning("Trying to use the 'Arm' bend modifier on a leg.");
            return bendNormal;
        }
        // This is the root's set-up rotation carried along by the parent. The reach direction is
        // taken into that frame, compared with the table there, and the chosen axis is brought
        // back with the same rotation.
        Quat p = parent->Rotation() * Math::Inverse(parentDefaultRotation);
        Vec3 dir = Math::Inverse(p) * Math::Normalize(IKPosition - bone1.transform->Position());
        bool left = goal == Engine::IKGoal::LeftHand;
        std::array<AxisDirection, 4>& table = left ? axisDirectionsLeft : axisDirectionsRight;
        if (left) dir.x = -dir.x;
        // Row 0 is the starting axis and takes no part in the comparison. The clamp gives a row no
        // share when the arm points more than 90 degrees away from it.
        for (size_t i = 1; i < table.size(); ++i)
            table[i].dot = Tools::InterpolationHelper::Float(
                Math::Clamp(Math::Dot(dir, table[i].direction), 0.0f, 1.0f), Tools::InterpolationMode::InOutQuintic);
        Vec3 a = table[0].axis;
        // The blends are applied in sequence, so the row order matters: a later row with a full
        // share replaces what the earlier ones gave.
        for (size_t i = 1; i < table.size(); ++i) a = Math::Slerp(a, table[i].axis, table[i].dot);
        // An axis of rotation mirrored across the x plane keeps x and flips y and z, the opposite
        // of what the direction needed above.
        if (left) {
            a.y = -a.y;
            a.z = -a.z;
        }
        Vec3 n = p * a;
        return w >= 1 ? n : Math::Lerp(bendNormal, n, w);
    }
    case BendModifier::Goal: {
        if (!bendGoal) {
            Engine::Log::Warning("Trying to use the 'Goal' Bend Modifier, but the Bend Goal is unassigned.");
            return bendNormal;
        }
        Vec3 b1 = bone1.transform->Position();
        // The bend goal stands where the middle joint would be in the set-up cross product, so the
        // limb bends toward it. A goal in line with the target defines no plane.
        Vec3 n = Math::Cross(bendGoal->Position() - b1, IKPosition - b1);
        if (IK::IsZero(n)) return bendNormal;
        return w >= 1 ? n : Math::Lerp(bendNormal, n, w);
    }
    }
    return bendNormal;
}

void TwoBoneLimb::WarnOfZeroNormal() const { Engine::Log::Warning("The bend normal of a limb is zero."); }

bool ArmSolver::SetChain(Transform* upper, Transform* lower, Transform* end, Transform* rootTransform) {
    bone1.transform = upper;
    bone2.transform = lower;
    bone3.transform = end;
    Initiate(rootTransform);
    return isInitiated();
}

// Changes the stored bend normal itself, so the effect outlasts the next solve, and repeated calls
// with a partial weight keep moving it closer to the goal's plane.
void ArmSolver::SetBendGoalPosition(Vec3 goalPosition, float weight) {
    if (weight <= 0 || !isInitiated()) return;
    Vec3 b1 = bone1.transform->Position();
    Vec3 n = Math::Cross(goalPosition - b1, IKPosition - b1);
    if (IK::IsZero(n)) return;
    bendNormal = weight >= 1 ? n : Math::Lerp(bendNormal, n, weight);
}

void ArmSolver::OnUpdateVirtual() {
    if (IKPositionWeight <= 0) return;
    bendModifierWeight = Math::Clamp01(bendModifierWeight);
    _bendNormal = bendNormal;
    bendNormal = GetModifiedBendNormal(IKRotation);
}

// Uses the same weight test as OnUpdateVirtual, so the normal is restored only when one was saved.
void ArmSolver::OnPostSolveVirtual() {
    if (IKPositionWeight > 0) bendNormal = _bendNormal;
}

void ArmSolver::OnUpdate() {
    IKPositionWeight = Math::Clamp01(IKPositionWeight);
    IKRotationWeight = Math::Clamp01(IKRotationWeight);
    if (Transform* t = target.Get()) {
        IKPosition = t->Position();
        IKRotation = t->Rotation();
    }
    OnUpdateVirtual();
    const float w = IKPositionWeight;
    Transform& b1 = *bone1.transform;
    Transform& b2 = *bone2.transform;
    Transform& b3 = *bone3.transform;
    if (w > 0) {
        if (!directHierarchy) {
            bone1.Initiate(b2.Position(), bendNormal);
            bone2.Initiate(b3.Position(), bendNormal);
        }
        // Lengths are measured anew for each solve, so the triangle follows bones whose spacing
        // has changed.
        bone1.sqrMagnitude = Math::LengthSquared(b2.Position() - b1.Position());
        bone2.sqrMagnitude = Math::LengthSquared(b3.Position() - b2.Position());
        if (IK::IsZero(bendNormal)) WarnOfZeroNormal();
        // A partial weight moves the goal, not just the result: at 0.25 the limb aims a quarter of
        // the way from the animated end position to the target.
        weightIKPosition = IK::LerpVector(b3.Position(), IKPosition, w);
        Vec3 bn = IK::LerpVector(bone1.GetBendNormalFromCurrentRotation(), bendNormal, w);
        Vec3 d =
            IK::LerpVector(b2.Position() - b1.Position(), GetBendDirection(weightIKPosition, bn, b1.Position()), w);
        // A target on bone 1 at full weight yields no direction, so the bone keeps its current
        // one.
        if (IK::IsZero(d)) d = b2.Position() - b1.Position();
        b1.SetRotation(bone1.GetRotation(d, bn));
        // Position is read again here because turning bone 1 has moved bone 2; an earlier value
        // would aim the second bone from the wrong place.
        b2.SetRotation(bone2.GetRotation(weightIKPosition - b2.Position(), bone2.GetBendNormalFromCurrentRotation()));
    }
    // Comes last because the turns above carry the end bone with them, and it runs even when the
    // position weight is zero.
    if (IKRotationWeight > 0) b3.SetRotation(Math::Slerp(b3.Rotation(), IKRotation, IKRotationWeight));
    OnPostSolveVirtual();
}

} // namespace Game::OstravelinIK
