/*
 * Makes 3D polylines, as smooth curves through control points or as horizontal arcs, and measures
 * them. SmoothPath works out which four controls surround each span and lets CatmullRom place the
 * samples between the middle two.
 */
#include "art/kit/Path.h"

#include <cmath>

namespace Art {
namespace {

// Centripetal parameterisation keeps the curve from looping at unevenly spaced points.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    // Knots are spaced by the square root of the distance: gaps of 1, 4 and 1 give knots 0, 1, 3
    // and 4. The minimum keeps the divisions below finite when points coincide.
    auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(Math::Distance(a, b)), 1e-4f); };
    float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // t runs over the middle span, so 0 lands on p1 and 1 on p2.
    float u = t1 + (t2 - t1) * t;
    Vec3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
    Vec3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
    Vec3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
    Vec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    Vec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

} // namespace

Path SmoothPath(const std::vector<Vec3>& controls, int samplesPerSpan, bool closed) {
    size_t n = controls.size();
    // Fewer than three controls come back as they are, without added samples.
    if (n < 3) return controls;
    auto at = [&](long i) {
        // Adding n before the second modulo wraps index -1 to the last control.
        if (closed) return controls[size_t((i % long(n) + long(n)) % long(n))];
        // Open ends continue straight, as if a mirrored point lay beyond them.
        if (i < 0) return controls[0] * 2.0f - controls[1];
        if (i >= long(n)) return controls[n - 1] * 2.0f - controls[n - 2];
        return controls[size_t(i)];
    };
    Path out;
    long spans = closed ? long(n) : long(n) - 1;
    for (long s = 0; s < spans; ++s)
        for (int k = 0; k < samplesPerSpan; ++k)
            out.push_back(CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), float(k) / float(samplesPerSpan)));
    // Each span leaves out its end, which the next one starts with, so an open path still needs
    // its last point. Four controls with 5 samples give 16 points open and 20 closed; a closed
    // path does not repeat its first point.
    if (!closed) out.push_back(controls.back());
    return out;
}

Path ArcPath(Vec3 centre, float radius, float startDegrees, float sweepDegrees, int segments) {
    Path out;
    for (int i = 0; i <= segments; ++i) {
        // Angle 0 points along +z and 90 along +x. `segments` must be at least 1 as it divides
        // here, and a sweep of 360 ends on the starting point again.
        float a = (startDegrees + sweepDegrees * float(i) / float(segments)) * Math::Deg2Rad;
        out.push_back(centre + radius * Vec3(std::sin(a), 0, std::cos(a)));
    }
    return out;
}

float PathLength(const Path& path) {
    float length = 0;
    // Adds no closing edge, so a closed path measures short by the stretch from its last point to
    // its first.
    for (size_t i = 1; i < path.size(); ++i) length += Math::Distance(path[i - 1], path[i]);
    return length;
}

} // namespace Art
