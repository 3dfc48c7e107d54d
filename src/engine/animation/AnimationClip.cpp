/*
 * Turns a clip's authored data (poses, a gait or a mirrored clip) into key tracks per bone plus a
 * root track, and samples them. OnLoaded resolves the mirror and calls Build, which refills
 * tracks_ and root_; the sampling methods read only those, with Length and Loop. Keys must lie in
 * time order because sampling finds them by binary search. ClipTime turns normalised time into the
 * seconds that the Sample methods take, while RootDelta takes normalised times directly and may
 * span several passes of a loop.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/Humanoid.h"

#include <algorithm>
#include <set>

namespace Engine {

// Registration happens as a side effect of initialising this constant, before main runs.
static const bool animationClipRegistered = RegisterAsset<AnimationClip>();

// Reshapes a blend fraction and leaves 0 and 1 where they are. At 0.5, In gives 0.125, Out 0.875,
// InOut 0.5 and Step 0. The input is not clamped here.
float ApplyEase(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::In:
        return t * t * t;
    case Ease::Out:
        return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOut:
        return t * t * (3 - 2 * t);
    case Ease::Step:
        return t < 1 ? 0.0f : 1.0f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

// The built tracks and the resolved mirror are not listed, since OnLoaded and Build derive them
// from these fields.
void AnimationClip::Describe(Fields& fields) {
    fields.Add("Length", &AnimationClip::Length)
        .Add("Loop", &AnimationClip::Loop)
        .Add("RootFromHips", &AnimationClip::RootFromHips)
        .Add("Poses", &AnimationClip::Poses)
        .Add("Gait", &AnimationClip::Gait)
        .Add("Events", &AnimationClip::Events)
        .Add("Properties", &AnimationClip::Properties)
        .Add("Mirror", &AnimationClip::Mirror);
}

void AnimationClip::OnLoaded(LoadContext& context) {
    if (!Mirror.empty()) {
        mirrored_ = Assets::Load<AnimationClip>(Mirror);
        // Chains are refused as well as self-reference, so a mirror's source always has keys of
        // its own making. Clearing the pointer makes Build treat the clip as an ordinary one.
        if (mirrored_ == this || (mirrored_ && !mirrored_->Mirror.empty())) {
            context.Error("a clip mirrors a clip of poses or a gait, not itself or another mirror");
            mirrored_ = nullptr;
        } else if (!mirrored_) {
            context.Error("the clip to mirror, " + Mirror + ", does not load");
        }
    }
    for (auto& fault : Build()) context.Error(fault);
}

// Collects faults instead of stopping at the first, so one load reports them together. Clearing
// the tracks first keeps keys of an earlier call from piling up.
std::vector<std::string> AnimationClip::Build() {
    std::vector<std::string> faults;
    tracks_.clear();
    root_.clear();
    // A mirror takes its content from the source, so its own poses and gait are ignored and the
    // checks below are skipped.
    if (mirrored_) {
        MirrorFrom(*mirrored_);
        return faults;
    }
    if (Gait.Stride > 0) {
        if (Gait.Cadence <= 0)
            faults.push_back("a gait needs a cadence above 0");
        else
            BuildGait();
    }
    BuildFromPoses(faults);
    // Must come after the poses are built, because it takes its keys from the finished Hips track.
    if (RootFromHips) TakeRootFromHips();
    // Stable, so events at the same time keep the order they were written in.
    std::stable_sort(Events.begin(), Events.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
    // Written as a negation so that NaN is caught too.
    if (!(Length > 0)) faults.push_back("a clip's Length is above 0");
    for (auto& e : Events) {
        if (e.Time < 0 || e.Time > Length) faults.push_back("the event " + e.Call + " lies outside the clip");
        if (e.Call.empty()) faults.push_back("an event names the operation it calls");
    }
    for (auto& track : tracks_)
        if (track.Bone.rfind("path:", 0) != 0 && !BoneRoleFromName(track.Bone))
            faults.push_back("\"" + track.Bone + "\" is no bone role (a bone by path is written \"path:A/B\")");
    return faults;
}

void AnimationClip::BuildFromPoses(std::vector<std::string>& faults) {
    // Sorts pointers, which gives keys in time order while Poses itself keeps its authored order.
    std::vector<PoseKey*> sorted;
    for (auto& pose : Poses) sorted.push_back(&pose);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->Time < b->Time; });
    // The reference points into tracks_ and is good only until the next new bone is added, so
    // callers use it at once.
    auto trackFor = [&](const std::string& bone) -> BoneTrack& {
        for (auto& track : tracks_)
            if (track.Bone == bone) return track;
        tracks_.push_back({bone, {}, {}});
        return tracks_.back();
    };
    for (PoseKey* pose : sorted) {
        if (pose->Time < 0 || pose->Time > Length) faults.push_back("a pose lies outside the clip");
        // A bone that a pose leaves out gets no key there: keyed at 0 s and 1 s but not at 0.5 s,
        // it blends straight across.
        for (auto& [bone, euler] : pose->Bones)
            trackFor(bone).Rotations.push_back({pose->Time, Math::Euler(euler), pose->Shape});
        for (auto& [bone, move] : pose->Move) trackFor(bone).Positions.push_back({pose->Time, move, pose->Shape});
        if (!pose->Root.empty()) {
            if (pose->Root.size() != 3 && pose->Root.size() != 4) {
                faults.push_back("a pose's Root is [x, y, z] or [x, y, z, yaw]");
                continue;
            }
            root_.push_back({pose->Time,
                             {pose->Root[0], pose->Root[1], pose->Root[2]},
                             pose->Root.size() == 4 ? pose->Root[3] : 0.0f,
                             pose->Shape});
        }
    }
}

// Moves the hips' ground travel and heading into the root track, replacing any root keys the poses
// gave. Without a Hips track, root_ stays as it was.
void AnimationClip::TakeRootFromHips() {
    for (auto& track : tracks_) {
        if (track.Bone != "Hips") continue;
        root_.clear();
        for (auto& key : track.Positions) {
            // A hips key of (0.1, 0.9, 1.2) becomes root (0.1, 0, 1.2) and hips (0, 0.9, 0), so
            // the height stays with the body.
            root_.push_back({key.Time, {key.Value.x, 0, key.Value.z}, 0, key.Shape});
            key.Value.x = key.Value.z = 0;
        }
        // The turn goes to the root too; the hips keep their lean and roll.
        for (auto& key : track.Rotations) {
            // Heading is read from where the hips' forward axis points: +z is 0 degrees and +x is
            // 90. Turning back by that yaw leaves only the lean and roll.
            Vec3 forward = key.Value * Math::Forward;
            float yaw = std::atan2(forward.x, forward.z) * Math::Rad2Deg;
            key.Value = Math::AngleAxis(-yaw, Math::Up) * key.Value;
            // Exact comparison works because both keys copied their time from the same pose.
            auto same = std::find_if(root_.begin(), root_.end(), [&](auto& r) { return r.Time == key.Time; });
            if (same != root_.end())
                same->Yaw = yaw;
            else
                root_.push_back({key.Time, {0, 0, 0}, yaw, key.Shape});
        }
        // Keys added for turns went to the end, so the time order SampleRoot needs is restored
        // here.
        std::stable_sort(root_.begin(), root_.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
    }
}

void AnimationClip::MirrorFrom(const AnimationClip& source) {
    // "LeftHand" becomes "RightHand" and the reverse. Other names, "path:" ones included, stay the
    // same, though their keys are still reflected.
    auto swapSide = [](const std::string& bone) {
        if (bone.rfind("Left", 0) == 0) return "Right" + bone.substr(4);
        if (bone.rfind("Right", 0) == 0) return "Left" + bone.substr(5);
        return bone;
    };
    // Reflecting across the body's middle (x -> -x) keeps turns about x and reverses those about y and z.
    auto reflect = [](Quat q) { return Quat(q.w, q.x, -q.y, -q.z); };
    // Timing, events and property curves carry over unchanged; only bones and root are reflected.
    Length = source.Length;
    Loop = source.Loop;
    Events = source.Events;
    Properties = source.Properties;
    for (const BoneTrack& track : source.tracks_) {
        BoneTrack& mirrored = tracks_.emplace_back(BoneTrack{swapSide(track.Bone), {}, {}});
        for (const RotationKey& key : track.Rotations)
            mirrored.Rotations.push_back({key.Time, reflect(key.Value), key.Shape});
        for (const PositionKey& key : track.Positions)
            mirrored.Positions.push_back({key.Time, {-key.Value.x, key.Value.y, key.Value.z}, key.Shape});
    }
    for (const RootKey& key : source.root_)
        root_.push_back({key.Time, {-key.Position.x, key.Position.y, key.Position.z}, -key.Yaw, key.Shape});
}

// For a 2 s clip, 1.25 gives 0.5 s when looping and 2 s when not. A looping clip maps exactly 1
// back to 0 s.
float AnimationClip::ClipTime(float normalised) const {
    if (Loop) return Math::Repeat(normalised, 1.0f) * Length;
    return Math::Clamp01(normalised) * Length;
}

// The last part of the asset path: "clips/hero/Walk" gives "Walk".
std::string AnimationClip::Name() const {
    const std::string& path = Path();
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Finds the keys around a time and the eased blend between them; a looping clip blends its last key into
// its first across the end.
template <class Key>
float AnimationClip::Segment(const std::vector<Key>& keys, float t, size_t& from, size_t& to) const {
    // Needs at least one key, since n - 1 would wrap round on an empty list; both callers test for
    // that first.
    size_t n = keys.size();
    // Finds the first key strictly later than t, so a time exactly on a key starts the segment
    // leaving it.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.Time; });
    size_t i = size_t(next - keys.begin());
    if (i == 0 || i == n) {
        if (!Loop || n == 1) {
            from = to = (i == 0 ? 0 : n - 1);
            return 0;
        }
        from = n - 1;
        to = 0;
        float start = keys[from].Time, end = keys[to].Time + Length;
        // With Length 1 and keys at 0.2 and 0.8, the wrapped segment runs from 0.8 to 1.2. A time
        // of 0.1 counts as 1.1 and lies 0.75 of the way along.
        float at = t < keys[0].Time ? t + Length : t;
        // A key at 0 and another at Length leave no gap to cross, so the first key is taken
        // outright instead of dividing by zero.
        return end > start ? ApplyEase(keys[to].Shape, (at - start) / (end - start)) : 1.0f;
    }
    from = i - 1;
    to = i;
    float span = keys[to].Time - keys[from].Time;
    return span > 0 ? ApplyEase(keys[to].Shape, (t - keys[from].Time) / span) : 1.0f;
}

Quat AnimationClip::SampleRotation(const BoneTrack& track, float seconds) const {
    if (track.Rotations.empty()) return Math::Identity;
    size_t a, b;
    float u = Segment(track.Rotations, seconds, a, b);
    return Math::Slerp(track.Rotations[a].Value, track.Rotations[b].Value, u);
}

Vec3 AnimationClip::SamplePosition(const BoneTrack& track, float seconds) const {
    if (track.Positions.empty()) return Math::Zero;
    size_t a, b;
    float u = Segment(track.Positions, seconds, a, b);
    return Math::LerpUnclamped(track.Positions[a].Value, track.Positions[b].Value, u);
}

RootKey AnimationClip::SampleRoot(float seconds) const {
    if (root_.empty()) return {};
    // Root travel accumulates, so it never wraps inside one pass: before the first key and after the last it holds.
    auto next = std::upper_bound(root_.begin(), root_.end(), seconds, [](float v, auto& k) { return v < k.Time; });
    if (next == root_.begin()) return root_.front();
    if (next == root_.end()) return root_.back();
    const RootKey& a = *(next - 1);
    const RootKey& b = *next;
    // As in Segment, the key being approached supplies the ease.
    float u = ApplyEase(b.Shape, (seconds - a.Time) / std::max(b.Time - a.Time, Math::Epsilon));
    return {seconds, Math::LerpUnclamped(a.Position, b.Position, u), Math::LerpUnclamped(a.Yaw, b.Yaw, u), b.Shape};
}

// Travel and turn between two normalised times, which may lie beyond 1 or run backwards. A clip
// that does not loop clamps both, so it adds nothing past its end.
void AnimationClip::RootDelta(float from, float to, Vec3& position, float& yaw) const {
    position = Math::Zero;
    yaw = 0;
    if (root_.empty() || from == to) return;
    auto at = [&](float normalised) { return SampleRoot(normalised * Length); };
    if (!Loop) {
        RootKey a = at(Math::Clamp01(from)), b = at(Math::Clamp01(to));
        position = b.Position - a.Position;
        yaw = b.Yaw - a.Yaw;
        return;
    }
    // Step pass by pass: each pass's travel is turned by the yaw gathered before it, so a turning loop
    // walks a curve however long the step.
    float direction = to > from ? 1.0f : -1.0f;
    float t = from;
    while (t != to) {
        float pass = std::floor(t);
        // Going backwards from a whole number belongs to the pass below. Without this, stop would
        // equal t and the loop would never advance.
        if (direction < 0 && t == pass) pass -= 1;
        float stop = direction > 0 ? std::min(to, pass + 1) : std::max(to, pass);
        // Going from 0.75 to 1.25 samples 0.75 to 1, then 0 to 0.25. ClipTime is avoided here
        // because it would wrap the 1 to 0 and lose the end of the pass.
        RootKey a = at(t - pass), b = at(stop - pass);
        // Uses the yaw from before this pass, so it must precede the next line. Two passes of 1 m
        // forward with a 90 degree turn give (0, 0, 1), then (1, 0, 1).
        position += Math::AngleAxis(yaw, Math::Up) * (b.Position - a.Position);
        yaw += b.Yaw - a.Yaw;
        t = stop;
    }
}

} // namespace Engine
