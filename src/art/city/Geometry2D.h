#pragma once
// Plane geometry on the ground (x, z as a 2D vector) that the city generator is built from.

#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace Art::City {

using Engine::Vec2;

inline float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length2(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline Vec2 Unit2(Vec2 v) {
    float l = Length2(v);
    return l > 1e-6f ? v / l : Vec2(0);
}
/// The left-hand normal seen from above with z north: (x, z) → (−z, x).
inline Vec2 LeftOf(Vec2 d) { return {-d.y, d.x}; }

bool PointInPolygon(Vec2 p, const std::vector<Vec2>& polygon);
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b, float* along = nullptr);
float DistanceToPolygonEdge(Vec2 p, const std::vector<Vec2>& polygon);
/// Where two segments cross (ends included); t and u are the fractions along each.
std::optional<Vec2> SegmentIntersection(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, float* t = nullptr, float* u = nullptr);
/// Where two infinite lines cross; nothing when they are parallel.
std::optional<Vec2> LineIntersection(Vec2 p, Vec2 d, Vec2 q, Vec2 e);
/// The parts of a segment inside a polygon, as (start, end) fractions.
std::vector<std::pair<float, float>> ClipSegment(Vec2 a, Vec2 b, const std::vector<Vec2>& polygon);

/// A rectangle turned on the ground: centre, half sizes along its own axes, and its direction.
struct OrientedRect {
    Vec2 Center{0};
    Vec2 Half{1};
    Vec2 Axis{1, 0}; ///< unit; the second axis is LeftOf(Axis)
    std::vector<Vec2> Corners() const;
    bool Contains(Vec2 p, float margin = 0) const;
    bool Overlaps(const OrientedRect& other, float margin = 0) const;
};

} // namespace Art::City
