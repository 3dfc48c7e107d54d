#include "game/traffic/CrossingTurn.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {
float GroundLength(Engine::Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
} // namespace

CrossingTurn::CrossingTurn(Engine::Vec3 end, Engine::Vec3 in, Engine::Vec3 start, Engine::Vec3 out) {
    // Where the two lines meet, seen from above: end + in * u = start - out * v.
    const float det = in.x * out.z - in.z * out.x;
    if (std::abs(det) < 1e-3f) return;
    const Engine::Vec3 gap = start - end;
    const float u = (gap.x * out.z - gap.z * out.x) / det, v = (in.x * gap.z - in.z * gap.x) / det;
    if (u <= 0 || v <= 0) return;
    Engine::Vec3 corner = end + in * u;
    corner.y = (end.y + start.y) / 2;
    // It bends round as tight a circle as touches both lines as far from their meeting as the nearer of the
    // lane's end and the next's start, and keeps to the lines before and after: bent from end to start
    // whatever their distances, the curve cut a corner where a wide street meets a narrow one.
    const float reach = std::min(u, v);
    const Engine::Vec3 leave = corner - in * reach, join = corner + out * reach;
    int k = 0;
    points[size_t(k++)] = end - in * Before;
    points[size_t(k++)] = end;
    for (int step = 0; step <= CurveSteps; ++step) {
        const float t = float(step) / CurveSteps;
        points[size_t(k++)] = leave * ((1 - t) * (1 - t)) + corner * (2 * (1 - t) * t) + join * (t * t);
    }
    points[size_t(k++)] = start;
    points[size_t(k++)] = start + out * After;
    count = k;
    const float turn = std::acos(std::clamp(Engine::Math::Dot(in, out), -1.0f, 1.0f));
    radius = reach * std::tan((Engine::Math::Pi - turn) / 2);
}

Engine::Vec3 CrossingTurn::Aim(Engine::Vec3 position, float ahead, bool& joined) const {
    joined = false;
    if (count < 2) return position;
    // The nearest point of the way, as a piece and a share of it.
    int piece = 0;
    float share = 0, best = 1e30f;
    for (int k = 0; k + 1 < count; ++k) {
        const Engine::Vec3 a = points[size_t(k)], d = points[size_t(k + 1)] - a;
        const float length2 = d.x * d.x + d.z * d.z;
        const float s =
            length2 > 0 ? std::clamp(((position.x - a.x) * d.x + (position.z - a.z) * d.z) / length2, 0.0f, 1.0f) : 0;
        const Engine::Vec3 off = position - (a + d * s);
        const float distance2 = off.x * off.x + off.z * off.z;
        if (distance2 < best) best = distance2, piece = k, share = s;
    }
    joined = piece == count - 2 && share > 0;
    // Then on along the way.
    float left = ahead + GroundLength(points[size_t(piece + 1)] - points[size_t(piece)]) * share;
    for (int k = piece; k + 1 < count; ++k) {
        const Engine::Vec3 a = points[size_t(k)], b = points[size_t(k + 1)];
        const float length = GroundLength(b - a);
        if (left <= length || k + 2 == count) return length > 0 ? a + (b - a) * (left / length) : b;
        left -= length;
    }
    return points[size_t(count - 1)];
}

} // namespace Game
