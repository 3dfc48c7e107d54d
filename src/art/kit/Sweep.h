#pragma once
// A 2D profile carried along a path: kerbs, railings, pipes, cables, and limbs when the profile grows and shrinks.

#include "art/kit/Outline.h"
#include "art/kit/Path.h"

namespace Art {

struct SweepOptions {
    bool ClosedPath = false;   ///< the path's end joins its start (a ring of kerb round a roundabout)
    bool Caps = true;          ///< flat ends on an open path
    Vec3 Up = Math::Up;        ///< where the profile's +y points at the start; carried along without twist after
    std::vector<float> Scales; ///< optional profile scale at each path point
    float CreaseDegrees = 40;
};

/// The profile lies in the plane across the path: x to the right of travel, y up. Corners of the path are mitred,
/// so a tube keeps its thickness through a bend. A closed path that climbs and turns at once can come back
/// twisted where it meets its start; flat loops (kerbs, roundabouts) always close cleanly.
MeshData Sweep(const Outline& profile, const Path& path, const SweepOptions& options = {});

} // namespace Art
