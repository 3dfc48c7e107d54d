// The gait generator: a cycle of two steps made from a few numbers. Each foot follows a path on the ground
// that moves back exactly as fast as the body goes forward while it stands, so feet stay planted; the legs
// reach it by solving hip and knee in the side plane, with the knee always in front.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Humanoid.h"

#include <cmath>

namespace Engine {

namespace {

constexpr int SamplesPerCycle = 32;

struct LegPose {
    Quat Thigh, Shin, Foot;
};

/// Thigh, shin and foot that put the ankle at `ankle` (in the hips' frame, from the hip joint), with the knee
/// in front and the foot level with the ground however the hips are turned (`hips`).
LegPose SolveLeg(const GaitSettings& g, Vec3 ankle, Quat hips) {
    float reach = (g.Thigh + g.Shin) * 0.999f;
    float drop = std::sqrt(ankle.x * ankle.x + ankle.y * ankle.y);
    float distance = std::min(std::sqrt(ankle.z * ankle.z + drop * drop), reach);
    float towardFoot = std::atan2(ankle.z, drop);
    float atHip = std::acos(Math::Clamp((g.Thigh * g.Thigh + distance * distance - g.Shin * g.Shin) /
                                            (2 * g.Thigh * distance), -1.0f, 1.0f));
    float atKnee = std::acos(Math::Clamp((g.Thigh * g.Thigh + g.Shin * g.Shin - distance * distance) /
                                             (2 * g.Thigh * g.Shin), -1.0f, 1.0f));
    // Swing forward in the leg's plane (negative pitch), then tilt that plane out to the side.
    float roll = std::atan2(ankle.x, -ankle.y) * Math::Rad2Deg;
    Quat thigh = Math::AngleAxis(roll, Math::Forward) *
                 Math::AngleAxis(-(towardFoot + atHip) * Math::Rad2Deg, Math::Right);
    Quat shin = Math::AngleAxis((Math::Pi - atKnee) * Math::Rad2Deg, Math::Right);
    Quat foot = Math::Inverse(hips * thigh * shin);
    return {thigh, shin, foot};
}

struct FootPath {
    float Forward, Lift;
    bool Planted;
};

/// Where a foot is, relative to the hips over the ground, at a phase of its own cycle (0: heel strike).
FootPath FootAt(const GaitSettings& g, float phase, float travel) {
    phase -= std::floor(phase);
    if (phase < g.Stance) return {travel * (0.5f - phase / g.Stance), 0, true};
    float s = (phase - g.Stance) / (1 - g.Stance);
    return {travel * (ApplyEase(Ease::InOut, s) - 0.5f), g.StepHeight * std::sin(Math::Pi * s), false};
}

} // namespace

void AnimationClip::BuildGait() {
    const GaitSettings& g = Gait;
    Length = 2 / g.Cadence;
    Loop = true;
    float travel = 2 * g.Stride * g.Stance;  // how far a planted foot goes back while the body passes over it
    float restHips = g.Thigh + g.Shin + g.Ankle;
    float reach = (g.Thigh + g.Shin) * 0.995f;

    tracks_.reserve(tracks_.size() + 14);  // the references below must not move
    auto track = [&](BoneRole role) -> BoneTrack& {
        tracks_.push_back({std::string(BoneRoleName(role)), {}, {}});
        return tracks_.back();
    };
    BoneTrack* legs[2][3] = {
        {&track(BoneRole::LeftUpperLeg), &track(BoneRole::LeftLowerLeg), &track(BoneRole::LeftFoot)},
        {&track(BoneRole::RightUpperLeg), &track(BoneRole::RightLowerLeg), &track(BoneRole::RightFoot)}};
    BoneTrack* body[4] = {&track(BoneRole::Hips), &track(BoneRole::Spine), &track(BoneRole::Chest),
                          &track(BoneRole::Neck)};
    BoneTrack* arms[2][2] = {{&track(BoneRole::LeftUpperArm), &track(BoneRole::LeftLowerArm)},
                             {&track(BoneRole::RightUpperArm), &track(BoneRole::RightLowerArm)}};

    bool flight = g.Stance < 0.5f;
    for (int i = 0; i <= SamplesPerCycle; ++i) {
        float phase = float(i) / SamplesPerCycle;
        float t = phase * Length;
        FootPath feet[2] = {FootAt(g, phase, travel), FootAt(g, phase + 0.5f, travel)};
        // Walking vaults over the standing leg (high at mid-stance); running sinks into it.
        float wave = std::cos(4 * Math::Pi * (phase - g.Stance * 0.5f));
        float height = restHips - g.Bounce - 0.02f + (flight ? -wave : wave) * g.Bounce;
        for (auto& foot : feet)
            if (foot.Planted) height = std::min(height, g.Ankle + std::sqrt(reach * reach - foot.Forward * foot.Forward));
        float swing = std::cos(2 * Math::Pi * phase);  // 1 when the left foot is furthest forward
        float sway = -g.Sway * std::cos(2 * Math::Pi * (phase - g.Stance * 0.5f));
        Vec3 hipsAt{sway, height, 0};
        Quat hipsTurn = Math::AngleAxis(g.HipTwist * swing, Math::Up);
        for (int side = 0; side < 2; ++side) {
            // Feet stay on their own tracks under the hip joints, whatever the hips do above them.
            float across = side == 0 ? -g.HipWidth : g.HipWidth;
            Vec3 joint = hipsAt + hipsTurn * Vec3{across, 0, 0};
            Vec3 foot{across, g.Ankle + feet[side].Lift, feet[side].Forward};
            LegPose leg = SolveLeg(g, Math::Inverse(hipsTurn) * (foot - joint), hipsTurn);
            legs[side][0]->Rotations.push_back({t, leg.Thigh, Ease::Linear});
            legs[side][1]->Rotations.push_back({t, leg.Shin, Ease::Linear});
            legs[side][2]->Rotations.push_back({t, leg.Foot, Ease::Linear});
        }
        body[0]->Positions.push_back({t, {sway, height - restHips, 0}, Ease::Linear});
        body[0]->Rotations.push_back({t, hipsTurn, Ease::Linear});
        // Each arm swings with the opposite leg: the left arm is forward when the right foot is.
        for (int side = 0; side < 2; ++side) {
            float pitch = (side == 0 ? g.ArmSwing : -g.ArmSwing) * swing;
            float forwardness = -pitch / std::max(g.ArmSwing, 1.0f);
            float elbow = -g.ElbowBend * (1 + 0.5f * (forwardness + 1));
            float outward = side == 0 ? -6.0f : 6.0f;
            arms[side][0]->Rotations.push_back({t, Math::Euler(pitch, 0, outward), Ease::Linear});
            arms[side][1]->Rotations.push_back({t, Math::Euler(elbow, 0, 0), Ease::Linear});
        }
    }
    root_.push_back({0, {0, 0, 0}, 0, Ease::Linear});
    root_.push_back({Length, {0, 0, 2 * g.Stride}, 0, Ease::Linear});
}

} // namespace Engine
