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
    float Thigh, Shin, Foot;  ///< pitch in degrees; positive swings back
};

/// Hip and knee that put the ankle `forward` metres in front of the hip and `drop` metres below it.
LegPose SolveLeg(const GaitSettings& g, float forward, float drop) {
    float reach = (g.Thigh + g.Shin) * 0.999f;
    float distance = std::min(std::sqrt(forward * forward + drop * drop), reach);
    float towardFoot = std::atan2(forward, drop);
    float atHip = std::acos(Math::Clamp((g.Thigh * g.Thigh + distance * distance - g.Shin * g.Shin) /
                                            (2 * g.Thigh * distance), -1.0f, 1.0f));
    float atKnee = std::acos(Math::Clamp((g.Thigh * g.Thigh + g.Shin * g.Shin - distance * distance) /
                                             (2 * g.Thigh * g.Shin), -1.0f, 1.0f));
    float thigh = -(towardFoot + atHip) * Math::Rad2Deg;
    float shin = (Math::Pi - atKnee) * Math::Rad2Deg;
    return {thigh, shin, -(thigh + shin)};  // the foot stays level with the ground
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
        for (int side = 0; side < 2; ++side) {
            LegPose leg = SolveLeg(g, feet[side].Forward, height - g.Ankle - feet[side].Lift);
            legs[side][0]->Rotations.push_back({t, Math::Euler(leg.Thigh, 0, 0), Ease::Linear});
            legs[side][1]->Rotations.push_back({t, Math::Euler(leg.Shin, 0, 0), Ease::Linear});
            legs[side][2]->Rotations.push_back({t, Math::Euler(leg.Foot, 0, 0), Ease::Linear});
        }
        float swing = std::cos(2 * Math::Pi * phase);  // 1 when the left foot is furthest forward
        float sway = -g.Sway * std::cos(2 * Math::Pi * (phase - g.Stance * 0.5f));
        body[0]->Positions.push_back({t, {sway, height - restHips, 0}, Ease::Linear});
        body[0]->Rotations.push_back({t, Math::Euler(0, g.HipTwist * swing, 0), Ease::Linear});
        body[1]->Rotations.push_back({t, Math::Euler(g.Lean, -g.HipTwist * swing * 0.5f, 0), Ease::Linear});
        body[2]->Rotations.push_back({t, Math::Euler(0, -(g.HipTwist * 0.5f + g.ShoulderTwist) * swing, 0),
                                      Ease::Linear});
        body[3]->Rotations.push_back({t, Math::Euler(-g.Lean, 0, 0), Ease::Linear});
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
