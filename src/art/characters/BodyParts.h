#pragma once
// The pieces a body is made of, each built at the reference height around a skeleton of the body's width and
// coloured by its look, with the bones it may follow. The body builder skins, scales and gathers them by slot.

#include "art/characters/Look.h"
#include "art/characters/Skeleton.h"
#include "art/kit/Skinning.h"

#include <initializer_list>

namespace Art::Characters {

struct BodyPart {
    MeshData Mesh;
    std::vector<BoneSegment> Bones;
    float Falloff = 4; ///< lower blends the bones over a longer stretch
};

/// The bone from its joint to its tail, its start moved `startShift` metres along it (negative: back past the
/// joint), so a part can keep a neighbouring bone's pull away from where it does not belong.
BoneSegment SegmentOf(const Skeleton& skeleton, std::string_view bone, float startShift = 0);
std::vector<BoneSegment> SegmentsOf(const Skeleton& skeleton, std::initializer_list<std::string_view> bones);

// The skull as an ellipsoid at the reference height.
inline constexpr Vec3 HeadCentre = {0, 1.683f, 0.012f};
inline constexpr Vec3 HeadRadii = {0.093f, 0.118f, 0.106f}; // metres, a little large: heads carry a character
/// Where a ray from the head's centre towards (x, y) leaves the face of the reference body, `lift` metres
/// further out: what is worn on the face is laid on it from here.
Vec3 OnFace(float x, float y, float lift = 0.002f);

/// Organic parts are smooth all round; a machine shows its facets.
float CreaseFor(const Look& look);
Color Darker(Color color, float factor);

std::vector<BodyPart> TorsoParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> ArmParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> HandParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> LegParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> FootParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> HeadParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> HairParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> HeadwearParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> ScarfParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> EyewearParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> BackParts(const Look& look, const Skeleton& skeleton);
std::vector<BodyPart> SkirtParts(const Look& look, const Skeleton& skeleton);

} // namespace Art::Characters
