#pragma once
// Conversions between the engine's types and the navigation library's, and how area indices map onto
// its area ids and polygon flags. Inside the navigation layer only.

#include "engine/core/Math.h"
#include "engine/navigation/NavAreas.h"

#include <algorithm>

#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace Engine::NavDetour {

// Area id 0 is the library's "not walkable", so area index i is stored as id i + 1, and its polygons
// carry flag bit i so that area masks filter them.
inline unsigned char AreaId(int area) {
    return area == NavAreas::NotWalkable || area < 0 || area >= NavAreas::Count ? RC_NULL_AREA
                                                                                : static_cast<unsigned char>(area + 1);
}
inline int AreaIndex(unsigned char id) { return id == RC_NULL_AREA ? -1 : int(id) - 1; }
inline unsigned short PolyFlags(unsigned char id) {
    return id == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1u << (id - 1));
}

/// A filter that lets through the areas of the mask and weighs each by its current cost, or by the
/// traveller's own where it has one.
inline void Configure(dtQueryFilter& filter, NavAreaMask mask, const NavAreaCosts& own = {}) {
    filter.setIncludeFlags(static_cast<unsigned short>(mask & NavAreas::All));
    filter.setExcludeFlags(0);
    for (int area = 0; area < NavAreas::Count; ++area) {
        const float cost = own[size_t(area)] > 0 ? std::max(own[size_t(area)], 1.0f) : NavAreas::Cost(area);
        filter.setAreaCost(area + 1, cost);
    }
}

inline const float* Ptr(const Vec3& v) { return &v.x; }
inline float* Ptr(Vec3& v) { return &v.x; }
inline Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace Engine::NavDetour
