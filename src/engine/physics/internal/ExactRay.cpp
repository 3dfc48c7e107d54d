/*
 * Recomputes where a segment enters a box or ball collider by solving the shape's formula in its
 * own axes. RefineRayHit picks the formula by shape type, carries the segment into the shape's
 * space and turns the resulting normal back to world axes. Both formulas measure in fractions of
 * the segment, from 0 to 1, and refuse a start inside the shape.
 */
#include "engine/physics/internal/ExactRay.h"

namespace Engine {

namespace {

bool RayBox(const btVector3& half, const btVector3& origin, const btVector3& direction, btScalar& fraction,
            btVector3& normal) {
    btScalar enter = 0, leave = 1;
    int axis = -1;
    float side = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < 1e-12f) {
            if (std::abs(origin[i]) > half[i]) return false;
            continue;
        }
        // Where the segment crosses this axis's two faces: with half 1, origin -3 and direction 4,
        // a is 0.5 and b is 1, so it enters by the negative face.
        btScalar a = (-half[i] - origin[i]) / direction[i], b = (half[i] - origin[i]) / direction[i];
        float faceSide = -1;
        if (a > b) {
            std::swap(a, b);
            faceSide = 1;
        }
        if (a > enter) {
            enter = a;
            axis = i;
            side = faceSide;
        }
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    if (axis < 0) return false; // starts inside
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    return true;
}

bool RaySphere(btScalar radius, const btVector3& origin, const btVector3& direction, btScalar& fraction) {
    btScalar a = direction.length2(), b = origin.dot(direction), c = origin.length2() - radius * radius;
    // b is half the usual linear term, so the factors 4 and 2 drop out of the quadratic.
    btScalar discriminant = b * b - a * c;
    if (a <= 0 || c <= 0 || discriminant < 0) return false;
    btScalar t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > 1) return false;
    fraction = t;
    return true;
}

} // namespace

bool RefineRayHit(const ColliderState& state, const btVector3& from, const btVector3& to, btScalar& fraction,
                  btVector3& normal) {
    if (!state.Shape) return false;
    int type = state.Shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
    btTransform pose = state.Own ? state.Own->getWorldTransform() : state.WorldTransform();
    btVector3 origin = pose.invXform(from);
    // Rotated but not normalised, so a fraction of the local segment is the same fraction of the
    // world one.
    btVector3 direction = pose.getBasis().transpose() * (to - from);
    btScalar f;
    if (type == BOX_SHAPE_PROXYTYPE) {
        btVector3 local;
        if (!RayBox(static_cast<const btBoxShape&>(*state.Shape).getHalfExtentsWithMargin(), origin, direction, f,
                    local))
            return false;
        normal = pose.getBasis() * local;
    } else {
        if (!RaySphere(static_cast<const btSphereShape&>(*state.Shape).getRadius(), origin, direction, f)) return false;
        normal = pose.getBasis() * (origin + direction * f).normalized();
    }
    fraction = f;
    return true;
}

} // namespace Engine
