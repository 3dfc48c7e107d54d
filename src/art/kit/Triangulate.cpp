/*
 * Turns an outline with holes into triangles by ear clipping. Triangulate gathers all points into
 * one list and works on rings of indices into it, wound counter-clockwise for the outline and
 * clockwise for holes. MergeHole then splices the holes into the outline's ring one at a time, and
 * ClipEars cuts corners off the single ring that results. The winding has to be settled before
 * either step, because the ear test takes a left turn to be a convex corner.
 */
#include "art/kit/Triangulate.h"

#include <algorithm>
#include <numeric>

namespace Art {
namespace {

// Twice the signed area of abc, positive when c lies left of the line from a to b: (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects abc counter-clockwise; a point on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Strict signs mean that segments which only touch or share an end do not cross, so a bridge may
// end on a ring corner.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

struct Polygon {
    const std::vector<Vec2>& points;
    std::vector<uint32_t> ring; // indices into points, counter-clockwise

    // Wraps round, so callers reach the corner before i as i + n - 1 without going below zero.
    Vec2 At(size_t i) const { return points[ring[i % ring.size()]]; }
};

bool BridgeIsClear(const Polygon& poly, const std::vector<std::vector<uint32_t>>& holes, Vec2 from, Vec2 to) {
    auto clearOf = [&](const std::vector<uint32_t>& loop) {
        for (size_t i = 0; i < loop.size(); ++i)
            if (SegmentsCross(from, to, poly.points[loop[i]], poly.points[loop[(i + 1) % loop.size()]])) return false;
        return true;
    };
    if (!clearOf(poly.ring)) return false;
    for (auto& hole : holes)
        if (!clearOf(hole)) return false;
    return true;
}

// Joins a hole to the outline by a pair of coincident edges from its right-most point to the nearest visible
// outline point, so that one ring remains to clip.
void MergeHole(Polygon& poly, const std::vector<uint32_t>& hole, const std::vector<std::vector<uint32_t>>& others) {
    size_t start = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (poly.points[hole[i]].x > poly.points[hole[start]].x) start = i;
    Vec2 m = poly.points[hole[start]];
    std::vector<size_t> order(poly.ring.size());
    std::iota(order.begin(), order.end(), 0);
    // Points level with m or to its right get a bonus of 1e6 and are tried first: one 3 away on
    // the right scores -999997 and beats one 1 away on the left.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        float da = glm::length(poly.At(a) - m) - (poly.At(a).x >= m.x ? 1e6f : 0.0f);
        float db = glm::length(poly.At(b) - m) - (poly.At(b).x >= m.x ? 1e6f : 0.0f);
        return da < db;
    });
    // Stays in use if no candidate is clear, so the hole is joined in any case.
    size_t bridge = order.front();
    for (size_t candidate : order) {
        if (BridgeIsClear(poly, others, m, poly.At(candidate))) {
            bridge = candidate;
            break;
        }
    }
    std::vector<uint32_t> merged(poly.ring.begin(), poly.ring.begin() + long(bridge) + 1);
    // The <= repeats the hole's start, and the insert below repeats the bridge corner. Ring 0 1 2
    // 3 with hole 4 5 6, joined from 4 to 1, becomes 0 1 4 5 6 4 1 2 3.
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(start + k) % hole.size()]);
    merged.insert(merged.end(), poly.ring.begin() + long(bridge), poly.ring.end());
    poly.ring = std::move(merged);
}

bool IsEar(const Polygon& poly, size_t i) {
    size_t n = poly.ring.size();
    Vec2 a = poly.At(i + n - 1), b = poly.At(i), c = poly.At(i + 1);
    if (Cross(a, b, c) <= 0) return false;
    for (size_t k = 0; k < n; ++k) {
        Vec2 p = poly.At(k);
        // Bridge edges repeat points; a repeat of a corner never blocks the ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) return false;
    }
    return true;
}

// Each pass removes one corner, so a ring of n gives n - 2 triangles, and one of fewer than 3
// gives none.
void ClipEars(Polygon& poly, std::vector<uint32_t>& out) {
    while (poly.ring.size() > 3) {
        size_t n = poly.ring.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i)
            if (IsEar(poly, i)) ear = i;
        if (ear == n) {
            // Nothing clean is left (touching or degenerate input): take the least bad corner so that we finish.
            ear = 0;
            float best = -Math::Infinity;
            for (size_t i = 0; i < n; ++i) {
                float c = Cross(poly.At(i + n - 1), poly.At(i), poly.At(i + 1));
                if (c > best) best = c, ear = i;
            }
        }
        out.insert(out.end(), {poly.ring[(ear + n - 1) % n], poly.ring[ear], poly.ring[(ear + 1) % n]});
        poly.ring.erase(poly.ring.begin() + long(ear));
    }
    if (poly.ring.size() == 3) out.insert(out.end(), poly.ring.begin(), poly.ring.end());
}

} // namespace

std::vector<uint32_t> Triangulate(const Shape& shape) {
    std::vector<Vec2> points(shape.Outer.begin(), shape.Outer.end());
    // Polygon holds a reference to the vector itself, so it also sees the hole points appended
    // below.
    Polygon poly{points, {}};
    poly.ring.resize(shape.Outer.size());
    std::iota(poly.ring.begin(), poly.ring.end(), 0u);
    // Reversing the indices rather than the points keeps the caller's numbering.
    if (SignedArea(shape.Outer) < 0) std::reverse(poly.ring.begin(), poly.ring.end());

    std::vector<std::vector<uint32_t>> holes;
    for (const Outline& hole : shape.Holes) {
        std::vector<uint32_t> loop(hole.size());
        // Must run before the hole's points are appended: after an outline of 4, the first hole
        // starts at number 4.
        std::iota(loop.begin(), loop.end(), uint32_t(points.size()));
        if (SignedArea(hole) > 0) std::reverse(loop.begin(), loop.end());
        points.insert(points.end(), hole.begin(), hole.end());
        holes.push_back(std::move(loop));
    }
    auto rightMost = [&](const std::vector<uint32_t>& loop) {
        float x = -Math::Infinity;
        for (uint32_t i : loop) x = std::max(x, points[i].x);
        return x;
    };
    // The right-most hole goes first, so that later ones can bridge to it as part of the ring.
    std::sort(holes.begin(), holes.end(), [&](auto& a, auto& b) { return rightMost(a) > rightMost(b); });
    while (!holes.empty()) {
        std::vector<uint32_t> hole = std::move(holes.front());
        holes.erase(holes.begin());
        MergeHole(poly, hole, holes);
    }
    std::vector<uint32_t> out;
    ClipEars(poly, out);
    return out;
}

std::vector<uint32_t> Triangulate(std::span<const Vec2> outline) {
    return Triangulate(Shape{Outline(outline.begin(), outline.end()), {}});
}

} // namespace Art
