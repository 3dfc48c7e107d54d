#pragma once
// The six planes of a camera's view volume, for culling boxes before they are drawn.

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

#include <array>

namespace Engine {

struct Frustum {
    /// Planes as (normal, distance) with normals pointing inwards: a point p is inside when dot(n, p) + d >= 0.
    std::array<Vec4, 6> Planes{};

    /// From a view-projection matrix whose clip depth runs -w..w.
    static Frustum FromMatrix(const Mat4& viewProjection);
    /// True when some of the box may be inside (boxes near corners can pass; that only costs a draw).
    bool Intersects(const Bounds& bounds) const;
    bool Contains(Vec3 point) const;
};

} // namespace Engine
