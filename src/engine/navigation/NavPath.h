#pragma once
// What path and point queries on the navigation mesh answer. Plain values; any thread may hold them.

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

enum class NavPathStatus {
    Complete, ///< reaches the (snapped) destination
    Partial,  ///< ends at the reachable point nearest the destination
    Invalid,  ///< no path: an end is off every mesh, or the start is on none
};

/// A path as the corners of the shortest line through its polygons, start and end included.
struct NavPath {
    NavPathStatus Status = NavPathStatus::Invalid;
    std::vector<Vec3> Corners;

    bool Found() const { return Status != NavPathStatus::Invalid; }
    /// Metres along the corners.
    float Length() const {
        float length = 0;
        for (size_t i = 1; i < Corners.size(); ++i) length += Math::Distance(Corners[i - 1], Corners[i]);
        return length;
    }
};

/// Where a query met the mesh: a sampled point, the end of a raycast, a stop along a path.
struct NavHit {
    bool Hit = false;       ///< raycasts and path samples: stopped short; point samples: found a point
    Vec3 Position{0, 0, 0}; ///< on the mesh
    Vec3 Normal{0, 0, 0};   ///< raycasts: of the edge that stopped it, flat
    float Distance = 0;     ///< metres from where the query started
    int Area = -1;          ///< area index at Position, -1 off the mesh
};

} // namespace Engine
