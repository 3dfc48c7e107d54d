#pragma once
// Centre lines for sweeps: smooth curves through control points and arcs, sampled into polylines.

#include "art/kit/Types.h"

namespace Art {

using Path = std::vector<Vec3>;

/// A curve through every control point (centripetal Catmull-Rom), with `samplesPerSpan` pieces between each pair.
Path SmoothPath(const std::vector<Vec3>& controls, int samplesPerSpan, bool closed = false);
/// An arc about `centre` in the horizontal plane, from `startDegrees` through `sweepDegrees` (positive turns
/// right, seen from above), in `segments` pieces. Angle zero points along +z.
Path ArcPath(Vec3 centre, float radius, float startDegrees, float sweepDegrees, int segments);
float PathLength(const Path& path);

} // namespace Art
