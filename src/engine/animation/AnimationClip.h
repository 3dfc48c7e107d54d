#pragma once
// A clip of motion for a person: per-bone rotation and position keys with easing, root motion, named events
// and curves that drive component fields. Authored as key poses or made by the gait generator (walk, run and
// sprint cycles that keep the feet planted); shared by every animator that plays it. Lives in assets/clips:
//
//     { "type": "AnimationClip", "Length": 0.7, "Loop": false,
//       "Poses": [ { "Time": 0.25, "Ease": "Out", "Bones": { "RightUpperArm": [25, 0, 15] },
//                    "Move": { "Hips": [0, -0.07, 0] }, "Root": [0, 0, 0.1] } ],
//       "Events": [ { "Time": 0.34, "Call": "MeleeHit", "Argument": 1 } ],
//       "Properties": [ { "Object": "Hips/Trail", "Component": "Trail", "Field": "Enabled", "Values": [[0, 0], [0.3,
//       1]] } ] }
//     { "type": "AnimationClip", "Gait": { "Stride": 0.7, "Cadence": 1.9, "ArmSwing": 22 } }
//     { "type": "AnimationClip", "Mirror": "clips/hero/PunchLeft1" }
//
// A pose lists only the bones it moves; each bone eases from its previous key into this one. Rotations are
// Euler degrees on top of the rest pose, whose bones hang straight (legs and arms down, spine up): positive x
// swings a limb back, negative forward. A mirror clip plays another clip with left and right swapped: the same
// length, loop and events, every turn reflected across the body's middle.

#include "engine/animation/ClipParts.h"
#include "engine/assets/Assets.h"

#include <string>
#include <vector>

namespace Engine {

class AnimationClip final : public Asset {
public:
    static void Describe(Fields& fields);

    // Authored data; Build() turns it into the tracks below.
    float Length = 1; ///< seconds; a gait clip takes its cycle time
    bool Loop = false;
    bool RootFromHips = false; ///< take the hips' horizontal travel and turn as root motion
    std::vector<PoseKey> Poses;
    GaitSettings Gait;
    std::vector<ClipEvent> Events;
    std::vector<PropertyCurve> Properties;
    std::string Mirror; ///< a clip to play mirrored, in place of Poses and Gait

    /// Rebuilds the tracks from the authored data; returns the faults found.
    std::vector<std::string> Build();

    const std::vector<BoneTrack>& Tracks() const { return tracks_; }
    Quat SampleRotation(const BoneTrack& track, float seconds) const;
    Vec3 SamplePosition(const BoneTrack& track, float seconds) const;
    /// The root's offset from the clip's start at a time.
    RootKey SampleRoot(float seconds) const;
    /// Root travel in the body's frame between two normalised times, with whole loops counted.
    void RootDelta(float fromNormalised, float toNormalised, Vec3& position, float& yaw) const;

    /// Calls `fire` for each event passed going from one normalised time to another, in playing order, once
    /// per pass even when the step covers several loops. A clip that does not loop fires each event once.
    template <class Fire>
    void ForEachEventBetween(float fromNormalised, float toNormalised, Fire&& fire) const;

    /// The time in seconds at a normalised time: wrapped when the clip loops, else clamped.
    float ClipTime(float normalised) const;
    /// Last path component, the name that overrides refer to ("DummyAction").
    std::string Name() const;

private:
    void OnLoaded(LoadContext& context) override;
    void BuildFromPoses(std::vector<std::string>& faults);
    void BuildGait();
    void TakeRootFromHips();
    void MirrorFrom(const AnimationClip& source);
    template <class Key>
    float Segment(const std::vector<Key>& keys, float seconds, size_t& from, size_t& to) const;

    std::vector<BoneTrack> tracks_;
    std::vector<RootKey> root_;
    const AnimationClip* mirrored_ = nullptr;
};

template <class Fire>
void AnimationClip::ForEachEventBetween(float from, float to, Fire&& fire) const {
    if (Events.empty() || from == to || Length <= 0) return;
    auto at = [&](const ClipEvent& e) { return e.Time / Length; };
    if (!Loop) {
        float a = Math::Clamp01(from), b = Math::Clamp01(to);
        if (a == b) return;
        // Forwards the range is [a, b), backwards (b, a]; an event on the far end fires as the clip reaches it.
        if (a < b) {
            for (auto& e : Events)
                if (at(e) >= a && (at(e) < b || b >= 1)) fire(e);
        } else {
            for (auto it = Events.rbegin(); it != Events.rend(); ++it)
                if (at(*it) <= a && (at(*it) > b || b <= 0)) fire(*it);
        }
        return;
    }
    if (from < to) {
        for (float cycle = std::floor(from); cycle < to; cycle += 1)
            for (auto& e : Events) {
                float t = cycle + at(e);
                if (t >= from && t < to) fire(e);
            }
    } else {
        for (float cycle = std::floor(from); cycle + 1 > to; cycle -= 1)
            for (auto it = Events.rbegin(); it != Events.rend(); ++it) {
                float t = cycle + at(*it);
                if (t <= from && t > to) fire(*it);
            }
    }
}

} // namespace Engine
