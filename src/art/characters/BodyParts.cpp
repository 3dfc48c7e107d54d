/*
 * Helpers shared by the part builders, which find bones by name as segments for skinning and
 * settle creases and shades.
 */
#include "art/characters/BodyParts.h"

namespace Art::Characters {

// The bone must exist in the skeleton and have some length, or there is no direction to shift
// along.
BoneSegment SegmentOf(const Skeleton& skeleton, std::string_view bone, float startShift) {
    const Bone& b = skeleton[*skeleton.Find(bone)];
    Vec3 along = Math::Normalize(b.Tail - b.Head);
    return {*skeleton.Find(bone), b.Head + along * startShift, b.Tail};
}

std::vector<BoneSegment> SegmentsOf(const Skeleton& skeleton, std::initializer_list<std::string_view> bones) {
    std::vector<BoneSegment> segments;
    for (std::string_view bone : bones) segments.push_back(SegmentOf(skeleton, bone));
    return segments;
}

float CreaseFor(const Look& look) { return look.Metallic ? 30.0f : 89.0f; }

// Alpha is kept as it is.
Color Darker(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }

} // namespace Art::Characters
