#pragma once
// 2D outlines for extrusions, sweeps and loft sections: circles, rounded rectangles and polygons with filleted
// corners, plus the few measurements the builders need. Lengths are metres, angles degrees.

#include "art/kit/Types.h"

#include <span>

namespace Art {

/// A filled 2D region: one outer outline and any number of holes.
struct Shape {
    Outline Outer;
    std::vector<Outline> Holes;
};

/// Positive when counter-clockwise.
float SignedArea(std::span<const Vec2> outline);
Outline Reversed(Outline outline);
/// The same outline wound counter-clockwise (or clockwise when `clockwise`).
Outline Wound(Outline outline, bool clockwise = false);

Outline Circle(float radius, int segments);
Outline Rectangle(Vec2 size);
/// A rectangle centred on the origin whose corners are quarter circles of `radius`, each of `cornerSegments` edges.
Outline RoundedRectangle(Vec2 size, float radius, int cornerSegments);
/// Each corner of a polygon replaced by an arc of `radius` (clamped to half the shorter neighbouring edge).
Outline Filleted(std::span<const Vec2> corners, float radius, int segmentsPerCorner);
/// Moves every edge outwards by `distance` (inwards when negative), mitred at the corners.
Outline Offset(std::span<const Vec2> outline, float distance);

} // namespace Art
