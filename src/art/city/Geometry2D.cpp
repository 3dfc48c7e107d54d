/*
 * Answers the generator's plane questions: inside or outside, how far, where lines cross, and
 * whether turned rectangles meet. Polygons are plain vertex lists whose last point joins back to
 * the first, in either winding. ClipSegment builds on the crossing and inside tests, and the edge
 * distance on the segment distance. Nothing here keeps state between calls.
 */
#include "art/city/Geometry2D.h"

#include <algorithm>

namespace Art::City {

bool PointInPolygon(Vec2 p, const std::vector<Vec2>& polygon) {
    bool inside = false;
    // With no vertices j wraps round, but the loop body never runs, so the answer is false.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        Vec2 a = polygon[i], b = polygon[j];
        // Counting one end of the edge but not the other makes a ray through a shared vertex count
        // once, and skips level edges, so the divisor is never zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b, float* along) {
    Vec2 ab = b - a;
    float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // A segment of zero length is treated as its point a.
    float t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f) : 0;
    if (along) *along = t;
    return Length2(p - (a + ab * t));
}

float DistanceToPolygonEdge(Vec2 p, const std::vector<Vec2>& polygon) {
    // Stays infinite for an empty polygon.
    float best = Engine::Math::Infinity;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        best = std::min(best, DistanceToSegment(p, polygon[j], polygon[i]));
    return best;
}

std::optional<Vec2> SegmentIntersection(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, float* t, float* u) {
    Vec2 r = a2 - a1, s = b2 - b1;
    float d = Cross2(r, s);
    if (std::fabs(d) < 1e-9f) return std::nullopt;
    // Crossing both sides of a1 + r·tt = b1 + s·uu with s removes uu, and with r removes tt.
    float tt = Cross2(b1 - a1, s) / d, uu = Cross2(b1 - a1, r) / d;
    if (tt < 0 || tt > 1 || uu < 0 || uu > 1) return std::nullopt;
    if (t) *t = tt;
    if (u) *u = uu;
    return a1 + r * tt;
}

std::optional<Vec2> LineIntersection(Vec2 p, Vec2 d, Vec2 q, Vec2 e) {
    float denominator = Cross2(d, e);
    // Scales with the lengths of d and e; for unit directions it is the sine of their angle.
    if (std::fabs(denominator) < 1e-4f) return std::nullopt;
    return p + d * (Cross2(q - p, e) / denominator);
}

std::vector<std::pair<float, float>> ClipSegment(Vec2 a, Vec2 b, const std::vector<Vec2>& polygon) {
    std::vector<float> cuts{0, 1};
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        float t;
        if (SegmentIntersection(a, b, polygon[j], polygon[i], &t)) cuts.push_back(t);
    }
    // Between neighbouring cuts the segment cannot change sides, so one midpoint decides each
    // piece: cuts 0, 0.25, 0.75, 1 are tested at 0.125, 0.5 and 0.875.
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<float, float>> inside;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        float t0 = cuts[i], t1 = cuts[i + 1];
        if (t1 - t0 < 1e-5f) continue;
        if (PointInPolygon(a + (b - a) * ((t0 + t1) / 2), polygon)) {
            // A cut that only touches a corner from inside must not split the run in two.
            if (!inside.empty() && std::fabs(inside.back().second - t0) < 1e-5f)
                inside.back().second = t1;
            else
                inside.emplace_back(t0, t1);
        }
    }
    return inside;
}

std::vector<Vec2> OrientedRect::Corners() const {
    Vec2 u = Axis * Half.x, v = LeftOf(Axis) * Half.y;
    return {Center - u - v, Center + u - v, Center + u + v, Center - u + v};
}

bool OrientedRect::Contains(Vec2 p, float margin) const {
    Vec2 d = p - Center;
    Vec2 v = LeftOf(Axis);
    return std::fabs(d.x * Axis.x + d.y * Axis.y) <= Half.x + margin &&
           std::fabs(d.x * v.x + d.y * v.y) <= Half.y + margin;
}

bool OrientedRect::Overlaps(const OrientedRect& other, float margin) const {
    // Separating axes: the two axes of each rectangle.
    Vec2 axes[4] = {Axis, LeftOf(Axis), other.Axis, LeftOf(other.Axis)};
    auto a = Corners(), b = other.Corners();
    for (Vec2 axis : axes) {
        float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
        for (Vec2 p : a) {
            float d = p.x * axis.x + p.y * axis.y;
            minA = std::min(minA, d);
            maxA = std::max(maxA, d);
        }
        for (Vec2 p : b) {
            float d = p.x * axis.x + p.y * axis.y;
            minB = std::min(minB, d);
            maxB = std::max(maxB, d);
        }
        // One axis with a gap wider than margin proves them apart; rectangles that just touch
        // overlap.
        if (maxA + margin < minB || maxB + margin < minA) return false;
    }
    return true;
}

} // namespace Art::City
