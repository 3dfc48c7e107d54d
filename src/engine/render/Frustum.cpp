/*
 * Turns a view-projection matrix into six inward planes and tests boxes and points against them,
 * one plane at a time.
 */
#include "engine/render/Frustum.h"

namespace Engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix combined per clip-plane (left, right, bottom, top, near, far).
    Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    Frustum f;
    f.Planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& plane : f.Planes) {
        float length = glm::length(Vec3(plane));
        // Unit normals make the plane tests measure in world units.
        if (length > 0) plane /= length;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    if (bounds.Empty()) return false;
    Vec3 center = bounds.Center(), extents = bounds.Extents();
    for (const Vec4& plane : Planes) {
        Vec3 n(plane);
        // Half the box's size along the normal: extents (1, 2, 3) and normal (0, 1, 0) give 2, so
        // the centre may lie up to 2 behind the plane.
        float radius = glm::dot(extents, glm::abs(n));
        if (glm::dot(n, center) + plane.w < -radius) return false;
    }
    return true;
}

bool Frustum::Contains(Vec3 point) const {
    for (const Vec4& plane : Planes)
        if (glm::dot(Vec3(plane), point) + plane.w < 0) return false;
    return true;
}

} // namespace Engine
