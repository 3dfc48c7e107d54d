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
/// in front and the foot level with the ground however the hips are turned (`hips`), or toes down by `toePitch`.
LegPose SolveLeg(const GaitSettings& g, Vec3 ankle, Quat hips, float toePitch) {
    float reach = (g.Thigh + g.Shin) * 0.999f;
    float drop = std::sqrt(ankle.x * ankle.x + ankle.y * ankle.y);
    float distance = std::min(std::sqrt(ankle.z * ankle.z + drop * drop), reach);
    float towardFoot = std::atan2(ankle.z, drop);
    float atHip = std::acos(Math::Clamp(
        (g.Thigh * g.Thigh + distance * distance - g.Shin * g.Shin) / (2 * g.Thigh * distance), -1.0f, 1.0f));
    float atKnee = std::acos(
        Math::Clamp((g.Thigh * g.Thigh + g.Shin * g.Shin - distance * distance) / (2 * g.Thigh * g.Shin), -1.0f, 1.0f));
    // Swing forward in the leg's plane (negative pitch), then tilt that plane out to the side.
    float roll = std::atan2(ankle.x, -ankle.y) * Math::Rad2Deg;
    Quat thigh =
        Math::AngleAxis(roll, Math::Forward) * Math::AngleAxis(-(towardFoot + atHip) * Math::Rad2Deg, Math::Right);
    Quat shin = Math::AngleAxis((Math::Pi - atKnee) * Math::Rad2Deg, Math::Right);
    Quat foot = Math::Inverse(hips * thigh * shin) * Math::AngleAxis(toePitch, Math::Right);
    return {thigh, shin, foot};
}

struct FootPath {
    float Forward, Lift;
    float ToePitch; ///< degrees the foot turns toes-down while its heel is off the ground
};

/// The shape of one cycle: where the hips and each foot are at a phase (0: the left heel strikes).
struct GaitShape {
    const GaitSettings& g;
    float Travel; ///< how far a planted foot goes back while the body passes over it
    float RestHips, Reach;

    /// The bounce, held low enough for a front foot on the ground to reach the hips with its heel.
    float HipHeight(float phase) const {
        float wave = std::cos(4 * Math::Pi * (phase - g.Stance * 0.5f));
        // Walking vaults over the standing leg (high at mid-stance); running sinks into it.
        float height = RestHips - g.Bounce - 0.02f + (g.Stance < 0.5f ? -wave : wave) * g.Bounce;
        for (int side = 0; side < 2; ++side) {
            float own = Wrap(phase + 0.5f * float(side));
            float forward = Travel * (0.5f - own / g.Stance);
            if (own < g.Stance && forward > 0)
                height = std::min(height, g.Ankle + std::sqrt(Reach * Reach - forward * forward));
        }
        return height;
    }
    /// A foot behind the hips stays down on its toes: the heel rises as far as the leg needs.
    float HeelLift(float height, float forward) const {
        float below = std::sqrt(std::max(Reach * Reach - forward * forward, 0.0f));
        return std::max(height - below - g.Ankle, 0.0f);
    }
    float ToePitch(float lift) const {
        return std::asin(Math::Clamp(lift / std::max(g.Toe, 0.01f), 0.0f, 0.95f)) * Math::Rad2Deg;
    }
    FootPath Foot(float phase, int side) const {
        float own = Wrap(phase + 0.5f * float(side));
        if (own < g.Stance) {
            float forward = Travel * (0.5f - own / g.Stance);
            float lift = forward < 0 ? HeelLift(HipHeight(phase), forward) : 0.0f;
            return {forward, lift, ToePitch(lift)};
        }
        // The swing leaves from where the stance ended, heel up and toes down, and lets that go.
        float s = (own - g.Stance) / (1 - g.Stance);
        float offLift = HeelLift(HipHeight(Wrap(phase - (own - g.Stance))), -Travel * 0.5f);
        float fade = (1 - s) * (1 - s);
        return {Travel * (ApplyEase(Ease::InOut, s) - 0.5f), g.StepHeight * std::sin(Math::Pi * s) + offLift * fade,
                ToePitch(offLift) * fade};
    }
    static float Wrap(float phase) { return phase - std::floor(phase); }
};

} // namespace

void AnimationClip::BuildGait() {
    const GaitSettings& g = Gait;
    Length = 2 / g.Cadence;
    Loop = true;
    float restHips = g.Thigh + g.Shin + g.Ankle;
    GaitShape shape{g, 2 * g.Stride * g.Stance, restHips - g.Sink, (g.Thigh + g.Shin) * 0.995f};
    // Feet travel along the heading; the twist of hips and shoulders and the arms' swing go with the part
    // of it that is forwards or back, so a side-step keeps the body square.
    Vec3 heading = Math::AngleAxis(g.Heading, Math::Up) * Math::Forward;

    tracks_.reserve(tracks_.size() + 14); // the references below must not move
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

    for (int i = 0; i <= SamplesPerCycle; ++i) {
        float phase = float(i) / SamplesPerCycle;
        float t = phase * Length;
        FootPath feet[2] = {shape.Foot(phase, 0), shape.Foot(phase, 1)};
        float height = shape.HipHeight(phase);
        float swing = std::cos(2 * Math::Pi * phase); // 1 when the left foot is furthest forward
        float sway = -g.Sway * std::cos(2 * Math::Pi * (phase - g.Stance * 0.5f));
        Vec3 hipsAt{sway, height, 0};
        Quat hipsTurn = Math::AngleAxis(g.HipTwist * swing * heading.z, Math::Up);
        for (int side = 0; side < 2; ++side) {
            // Feet stay on their own tracks under the hip joints, whatever the hips do above them.
            float across = side == 0 ? -g.HipWidth : g.HipWidth;
            Vec3 joint = hipsAt + hipsTurn * Vec3{across, 0, 0};
            Vec3 foot{across + heading.x * feet[side].Forward, g.Ankle + feet[side].Lift,
                      heading.z * feet[side].Forward};
            LegPose leg = SolveLeg(g, Math::Inverse(hipsTurn) * (foot - joint), hipsTurn, feet[side].ToePitch);
            legs[side][0]->Rotations.push_back({t, leg.Thigh, Ease::Linear});
            legs[side][1]->Rotations.push_back({t, leg.Shin, Ease::Linear});
            legs[side][2]->Rotations.push_back({t, leg.Foot, Ease::Linear});
        }
        body[0]->Positions.push_back({t, {sway, height - restHips, 0}, Ease::Linear});
        body[0]->Rotations.push_back({t, hipsTurn, Ease::Linear});
        // The shoulders turn against the hips; the neck takes the lean back out so the eyes stay level.
        body[1]->Rotations.push_back({t, Math::Euler(g.Lean, -g.HipTwist * swing * heading.z * 0.5f, 0), Ease::Linear});
        body[2]->Rotations.push_back(
            {t, Math::Euler(0, -(g.HipTwist * 0.5f + g.ShoulderTwist) * swing * heading.z, 0), Ease::Linear});
        body[3]->Rotations.push_back({t, Math::Euler(-g.Lean, 0, 0), Ease::Linear});
        // Each arm swings with the opposite leg: the left arm is forward when the right foot is.
        for (int side = 0; side < 2; ++side) {
            float pitch = (side == 0 ? g.ArmSwing : -g.ArmSwing) * swing * heading.z;
            float forwardness = -pitch / std::max(g.ArmSwing, 1.0f);
            float elbow = -g.ElbowBend * (1 + 0.5f * (forwardness + 1));
            float outward = side == 0 ? -6.0f : 6.0f;
            arms[side][0]->Rotations.push_back({t, Math::Euler(pitch, 0, outward), Ease::Linear});
            arms[side][1]->Rotations.push_back({t, Math::Euler(elbow, 0, 0), Ease::Linear});
        }
    }
    root_.push_back({0, {0, 0, 0}, 0, Ease::Linear});
    root_.push_back({Length, heading * (2 * g.Stride), 0, Ease::Linear});
}

} // namespace Engine
