/*
 * Restricts a joint's local rotation relative to a default pose. GetLimitedLocalRotation removes
 * the default, passes the remainder to the subclass's LimitRotation and puts the default back. The
 * angle limit bounds swing and twist, the hinge keeps one axis of turn, and the twist limit leaves
 * swing free. The hinge carries its last angle and rotation from call to call, so its result
 * depends on the sequence of calls.
 */
#include "game/ik/RotationLimits.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/ik/IKMath.h"

namespace Game::OstravelinIK {

using Engine::Quat;
using Engine::Vec3;
namespace Math = Engine::Math;

static const bool rotationLimitsRegistered =
    Engine::Register<RotationLimitAngle>() && Engine::Register<RotationLimitHinge>() && Engine::Register<TwistLimit>();

namespace {
/// `v` with its part along the unit `normal` taken away, normalised.
Vec3 Orthonormal(Vec3 v, Vec3 normal) { return Math::Normalize(v - normal * Math::Dot(v, normal)); }
} // namespace

void RotationLimit::Initiate() {
    // A default set earlier is kept; otherwise the joint's rotation at this moment becomes the
    // centre of the limit, so the first use should come before the joint is bent.
    if (!defaultLocalRotationSet) SetDefaultLocalRotation();
    if (IK::IsZero(axis)) Engine::Log::Error("{}: the axis of the rotation limit is zero", DebugName());
    initiated = true;
}

void RotationLimit::SetDefaultLocalRotation() {
    defaultLocalRotation = GetTransform().LocalRotation();
    defaultLocalRotationSet = true;
}

Quat RotationLimit::GetLimitedLocalRotation(Quat localRotation, bool& changed) {
    if (!initiated) Initiate();
    Quat r = Math::Inverse(defaultLocalRotation) * localRotation;
    Quat l = LimitRotation(r);
    changed = !IK::Same(l, r);
    // An unchanged rotation is returned exactly as given, which avoids rounding drift from taking
    // the default off and on again.
    return changed ? defaultLocalRotation * l : localRotation;
}

bool RotationLimit::Apply() {
    bool changed = false;
    Quat limited = GetLimitedLocalRotation(GetTransform().LocalRotation(), changed);
    if (changed) GetTransform().SetLocalRotation(limited);
    return changed;
}

void RotationLimit::Disable() {
    // Initiates first so that the default pose is captured even if the component is disabled
    // before its first use.
    if (!initiated) Initiate();
    SetEnabled(false);
}

Quat RotationLimit::Limit1DOF(Quat rotation, Vec3 axis) {
    // Swings the axis back to where it was, which leaves only the turn about it.
    return Math::FromToRotation(rotation * axis, axis) * rotation;
}

Quat RotationLimit::LimitTwist(Quat rotation, Vec3 axis, Vec3 orthoAxis, float twistLimit) {
    twistLimit = Math::Clamp(twistLimit, 0.0f, 180.0f);
    if (twistLimit >= 180) return rotation;
    Vec3 n = Math::Normalize(rotation * axis);
    Vec3 t = Orthonormal(orthoAxis, n);
    Vec3 t2 = Orthonormal(rotation * orthoAxis, n);
    // Both reference directions lie in the plane across the swung axis, so this removes twist and
    // keeps swing. A twist of 50 degrees with a limit of 30 goes to 0 here and is then turned back
    // to 30.
    Quat untwisted = Math::FromToRotation(t2, t) * rotation;
    if (twistLimit <= 0) return untwisted;
    return Math::RotateTowards(untwisted, rotation, twistLimit);
}

float RotationLimit::GetOrthogonalAngle(Vec3 v1, Vec3 v2, Vec3 normal) {
    Vec3 n = Math::Normalize(normal);
    return Math::Angle(Orthonormal(v1, n), Orthonormal(v2, n));
}

void RotationLimitAngle::Describe(Engine::Fields& fields) {
    RotationLimit::Describe(fields);
    fields.Add("limit", &RotationLimitAngle::limit).Add("twistLimit", &RotationLimitAngle::twistLimit);
}

Quat RotationLimitAngle::LimitRotation(Quat rotation) {
    return LimitTwist(LimitSwing(rotation), axis, secondaryAxis(), twistLimit);
}

Quat RotationLimitAngle::LimitSwing(Quat rotation) const {
    if (IK::IsZero(axis) || IK::Same(rotation, Math::Identity) || limit >= 180) return rotation;
    Vec3 swung = rotation * axis;
    Quat swing = Math::RotateTowards(Math::Identity, Math::FromToRotation(axis, swung), limit);
    // Only the excess swing is undone: for a swing of 70 degrees and a limit of 45, the axis is
    // brought back by 25.
    return Math::FromToRotation(swung, swing * axis) * rotation;
}

void RotationLimitHinge::Describe(Engine::Fields& fields) {
    RotationLimit::Describe(fields);
    fields.Add("useLimits", &RotationLimitHinge::useLimits)
        .Add("min", &RotationLimitHinge::min)
        .Add("max", &RotationLimitHinge::max)
        .Add("zeroAxisDisplayOffset", &RotationLimitHinge::zeroAxisDisplayOffset);
}

Quat RotationLimitHinge::LimitRotation(Quat rotation) {
    if (min == 0 && max == 0 && useLimits) return lastRotation = Math::Identity;
    Quat free = Limit1DOF(rotation, axis);
    if (!useLimits) return lastRotation = free;
    // The angle is accumulated from steps since the last result, so it can pass 180 degrees: 170
    // plus a step of 20 gives 190, where a lone quaternion would read as -170. This needs steps
    // shorter than half a turn.
    Quat step = free * Math::Inverse(lastRotation);
    if (step.w < 0) step = -step; // the short way
    float angle = 2 * std::acos(Math::Clamp(step.w, -1.0f, 1.0f)) * Math::Rad2Deg;
    Vec3 s{axis.z, axis.x, axis.y};
    // The step's angle has no sign by itself; which way s moves around the axis supplies it.
    if (Math::Dot(step * s, Math::Cross(s, axis)) > 0) angle = -angle;
    lastAngle = Math::Clamp(lastAngle + angle, min, max);
    return lastRotation = Math::AngleAxis(lastAngle, axis);
}

void TwistLimit::Describe(Engine::Fields& fields) {
    RotationLimit::Describe(fields);
    fields.Add("twistLimit", &TwistLimit::twistLimit);
}

Quat TwistLimit::LimitRotation(Quat rotation) {
    return lastRotation = LimitTwist(rotation, axis, secondaryAxis(), twistLimit);
}

} // namespace Game::OstravelinIK
