/*
 * Builds and edits closed 2D polygons. The last point joins the first without being repeated, so
 * neighbours are found modulo the point count. SignedArea gives the winding, and Wound, Filleted
 * and Offset rely on its sign, which lets the latter two accept outlines of either direction.
 */
#include "art/kit/Outline.h"

#include <algorithm>
#include <cmath>

namespace Art {

float SignedArea(std::span<const Vec2> outline) {
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Twice the signed area of the triangle between this edge and the origin. For a unit
        // square starting at the origin the four terms are 0, 1, 1 and 0, which halve to an area
        // of 1.
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

Outline Reversed(Outline outline) {
    std::reverse(outline.begin(), outline.end());
    return outline;
}

Outline Wound(Outline outline, bool clockwise) {
    // An outline of zero area counts as counter-clockwise.
    bool isClockwise = SignedArea(outline) < 0;
    return isClockwise == clockwise ? outline : Reversed(std::move(outline));
}

Outline Circle(float radius, int segments) {
    Outline out;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * Math::Pi * float(i) / float(segments);
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

Outline Rectangle(Vec2 size) {
    Vec2 h = size * 0.5f;
    // Counter-clockwise from the lower left.
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

Outline RoundedRectangle(Vec2 size, float radius, int cornerSegments) {
    return Filleted(Rectangle(size), radius, cornerSegments);
}

// Cuts each corner back along both edges and joins the cuts with an arc of segmentsPerCorner + 1
// points. A radius or segment count that allows no arc returns the corners unchanged.
Outline Filleted(std::span<const Vec2> corners, float radius, int segmentsPerCorner) {
    size_t n = corners.size();
    if (radius <= 0 || segmentsPerCorner < 1 || n < 3) return Outline(corners.begin(), corners.end());
    float turnSign = SignedArea(corners) >= 0 ? 1.0f : -1.0f;
    Outline out;
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = corners[(i + n - 1) % n], p = corners[i], next = corners[(i + 1) % n];
        Vec2 toPrev = prev - p, toNext = next - p;
        float lenPrev = glm::length(toPrev), lenNext = glm::length(toNext);
        if (lenPrev < Math::Epsilon || lenNext < Math::Epsilon) continue;
        Vec2 u = toPrev / lenPrev, v = toNext / lenNext;
        float angle = std::acos(Math::Clamp(glm::dot(u, v), -1.0f, 1.0f)); // interior angle at the corner
        // On a nearly straight run u and v cancel out and give no bisector for the centre, so the
        // point is kept as it is.
        if (angle > Math::Pi - 1e-3f) {
            out.push_back(p);
            continue;
        }
        // The arc touches both edges at `tangent` from the corner; keep it on the shorter half of each edge.
        float r = radius;
        float tangent = r / std::tan(angle * 0.5f);
        // Half an edge each keeps the arcs of neighbouring corners from overlapping. In a
        // rectangle 2 by 0.2, a radius of 0.2 needs a tangent of 0.2 at its right angles; the
        // limit is 0.1, and the radius shrinks to 0.1 with it.
        float limit = 0.5f * std::min(lenPrev, lenNext);
        if (tangent > limit) {
            tangent = limit;
            r = tangent * std::tan(angle * 0.5f);
        }
        Vec2 start = p + u * tangent, end = p + v * tangent;
        // The centre lies on the bisector, at radius / sin(half angle) from the corner: 1.41 for a
        // right angle and radius 1.
        Vec2 center = p + glm::normalize(u + v) * (r / std::sin(angle * 0.5f));
        float a0 = std::atan2(start.y - center.y, start.x - center.x);
        float a1 = std::atan2(end.y - center.y, end.x - center.x);
        // atan2 jumps at 180 degrees, so the raw difference can be a full turn off. At the lower
        // left corner of a counter-clockwise rectangle the arc runs from 180 to -90, a difference
        // of -270, which the loop below turns into 90.
        float sweep = a1 - a0;
        // Convex corners turn with the outline, reflex ones against it.
        Vec2 in = p - prev;
        bool convex = turnSign * (in.x * toNext.y - in.y * toNext.x) > 0;
        float wanted = convex ? turnSign : -turnSign;
        while (sweep * wanted < 0) sweep += wanted * 2 * Math::Pi;
        // A fillet turns by 180 degrees less the corner's angle, so a sweep of more than half a
        // turn is swapped for the other way round.
        if (std::abs(sweep) > Math::Pi) sweep -= wanted * 2 * Math::Pi;
        for (int s = 0; s <= segmentsPerCorner; ++s) {
            float a = a0 + sweep * float(s) / float(segmentsPerCorner);
            out.push_back(center + r * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

// Returns one point for each input point, in the same order.
Outline Offset(std::span<const Vec2> outline, float distance) {
    size_t n = outline.size();
    float sign = SignedArea(outline) >= 0 ? 1.0f : -1.0f;
    Outline out;
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = outline[(i + n - 1) % n], p = outline[i], next = outline[(i + 1) % n];
        // Outward normal of an edge of a counter-clockwise outline is its direction turned clockwise.
        auto outward = [&](Vec2 a, Vec2 b) {
            Vec2 d = Math::Normalize(b - a);
            return Vec2(d.y, -d.x) * sign;
        };
        Vec2 n0 = outward(prev, p), n1 = outward(p, next);
        Vec2 miter = Math::Normalize(n0 + n1);
        // Moving along the mitre by distance / cosHalf shifts both edges by the full distance: a
        // right angle with distance 0.1 moves its corner 0.141. The floor of 0.25 limits the move
        // to four times the distance.
        float cosHalf = std::max(glm::dot(miter, n0), 0.25f); // caps the spike at very sharp corners
        out.push_back(p + miter * (distance / cosHalf));
    }
    return out;
}

} // namespace Art
