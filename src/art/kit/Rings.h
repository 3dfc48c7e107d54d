#pragma once
// The surface through a series of rings: lofts, sweeps and lathes all come down to this. Consecutive rings are
// joined by quads; a ring of one point is a pole, joined by a fan; open ends can be capped flat.

#include "art/kit/Types.h"

namespace Art {

struct RingOptions {
    bool CapFirst = false;
    bool CapLast = false;
    bool ClosedRings = true;  ///< the last point of each ring joins its first
    bool Loop = false;        ///< the last ring joins the first (a torus, a closed kerb)
    float CreaseDegrees = 40; ///< faces that bend more than this meet at a hard edge
    /// Left alone, the surface faces away from the line through the rings' centres, as a tube or a solid
    /// would. Set, the winding is kept as given: the surface faces outwards where each ring runs
    /// counter-clockwise as seen from beyond the last ring, looking back at the first.
    bool KeepWinding = false;
};

/// Every ring has the same number of points, except poles. UVs run around each ring (u, by point) and along
/// the rings (v, by distance between ring centres).
MeshData StitchRings(const std::vector<Ring>& rings, const RingOptions& options = {});

} // namespace Art
