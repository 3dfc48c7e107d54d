/*
 * A box kept as its lowest and highest corners, which starts inside out so that it can be grown
 * point by point. The first point encapsulated becomes both corners.
 */
#pragma once
// An axis-aligned box.

#include "engine/core/Math.h"

namespace Engine {

struct Bounds {
    Vec3 Min{Math::Infinity};
    Vec3 Max{-Math::Infinity};

    static Bounds FromCenter(Vec3 center, Vec3 size) { return {center - size * 0.5f, center + size * 0.5f}; }
    // One axis is enough to recognise the default box, which is inverted on all three.
    bool Empty() const { return Min.x > Max.x; }
    Vec3 Center() const { return (Min + Max) * 0.5f; }
    Vec3 Size() const { return Max - Min; }
    Vec3 Extents() const { return (Max - Min) * 0.5f; }
    void Encapsulate(Vec3 point) {
        Min = glm::min(Min, point);
        Max = glm::max(Max, point);
    }
    void Encapsulate(const Bounds& other) {
        // An empty box has infinite corners, and taking them in would make this box infinite.
        if (other.Empty()) return;
        Encapsulate(other.Min);
        Encapsulate(other.Max);
    }
    void Expand(float amount) {
        Min -= Vec3(amount);
        Max += Vec3(amount);
    }
    bool Contains(Vec3 p) const {
        return p.x >= Min.x && p.y >= Min.y && p.z >= Min.z && p.x <= Max.x && p.y <= Max.y && p.z <= Max.z;
    }
    bool Intersects(const Bounds& o) const {
        // Boxes that merely touch count as intersecting.
        return Min.x <= o.Max.x && Max.x >= o.Min.x && Min.y <= o.Max.y && Max.y >= o.Min.y && Min.z <= o.Max.z &&
               Max.z >= o.Min.z;
    }
    Vec3 ClosestPoint(Vec3 p) const { return glm::clamp(p, Min, Max); }
    /// The box that holds this one after a transform.
    Bounds Transformed(const Mat4& m) const;
};

} // namespace Engine
