#pragma once
// Surfaces through a series of cross-sections: vehicle bodies, hulls, a character's torso and limbs.

#include "art/kit/Rings.h"

namespace Art {

struct LoftOptions {
    bool Caps = true;         ///< flat ends
    float CreaseDegrees = 40; ///< smooth below this bend between faces, hard above
};

/// Sections are rings of equal point count (or single-point poles), in order along the body.
MeshData Loft(const std::vector<Ring>& sections, const LoftOptions& options = {});
/// A 2D outline placed in space: its x along `right`, its y along `up`, centred on `centre`.
Ring PlaceOutline(const Outline& outline, Vec3 centre, Vec3 right = Math::Right, Vec3 up = Math::Up);

/// A body seen from the side and from above, lofted through rounded sections across its length (z).
struct BodyProfile {
    std::vector<Vec2> Top;       ///< side view, (z, y) of the roof line, sorted by z
    std::vector<Vec2> Bottom;    ///< side view, (z, y) of the underside; wheel arches are bumps in it
    std::vector<Vec2> HalfWidth; ///< top view, (z, half width)
    float CornerRadius = 0.2f;   ///< metres, rounding of the section's four corners
    int CornerSegments = 2;
    float Tumblehome = 0.1f; ///< how much narrower the top of a section is than its bottom, as a fraction
    float EndRadius = 0;     ///< metres; rounds the nose and tail instead of ending them flat
    int EndSegments = 2;
    float CreaseDegrees = 35;
};

/// The underside of a body from `zMin` to `zMax` at `height`, lifted into a half-round arch of `radius` over each
/// wheel centre (z) in `wheels`; `arcSegments` pieces to each arch.
std::vector<Vec2> UndersideWithArches(float zMin, float zMax, float height, const std::vector<float>& wheels,
                                      float radius, int arcSegments = 6);
MeshData LoftBody(const BodyProfile& profile);

} // namespace Art
