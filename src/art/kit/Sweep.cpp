/*
 * Sets a copy of the profile across the path at each point and hands the resulting rings to
 * StitchRings. Each frame is turned from the one before it, so the points must be visited in
 * order.
 */
#include "art/kit/Sweep.h"

#include "art/kit/Rings.h"

#include <cmath>

namespace Art {
namespace {

Vec3 SideFor(Vec3 tangent, Vec3 up) {
    Vec3 side = Math::Normalize(Math::Cross(up, tangent));
    // A tangent parallel to up gives no side, so a path that starts vertically takes it from
    // Forward.
    if (side == Vec3(0)) side = Math::Normalize(Math::Cross(Math::Forward, tangent));
    return side;
}

} // namespace

MeshData Sweep(const Outline& profile, const Path& path, const SweepOptions& options) {
    size_t n = path.size();
    if (n < 2 || profile.size() < 2) return {};
    bool closed = options.ClosedPath;
    // Wraps in both directions: with 4 points, index -1 is point 3.
    auto point = [&](long i) { return path[size_t((i % long(n) + long(n)) % long(n))]; };
    auto segmentDir = [&](long i) { return Math::Normalize(point(i + 1) - point(i)); }; // from i to i + 1

    std::vector<Ring> rings;
    Vec3 side(0), previousTangent(0);
    for (size_t i = 0; i < n; ++i) {
        bool first = i == 0, last = i == n - 1;
        // An open end uses its single segment for both directions, so it is cut square.
        Vec3 in = (first && !closed) ? segmentDir(0) : segmentDir(long(i) - 1);
        Vec3 out = (last && !closed) ? segmentDir(long(n) - 2) : segmentDir(long(i));
        Vec3 tangent = Math::Normalize(in + out);
        // If the path doubles straight back, the two directions cancel and the outgoing one is
        // used.
        if (tangent == Vec3(0)) tangent = out;
        // Parallel transport: turn the previous frame by the least rotation that follows the tangent.
        if (first)
            side = SideFor(tangent, options.Up);
        else
            side = Math::Normalize(Math::FromToRotation(previousTangent, tangent) * side);
        previousTangent = tangent;
        Vec3 up = Math::Cross(tangent, side);

        // The floor limits the mitre stretch to five times on very sharp bends.
        float cosHalf = std::max(Math::Dot(in, tangent), 0.2f);
        Vec3 bend = Math::Normalize(Math::ProjectOnPlane(out - in, tangent));
        float scale = i < options.Scales.size() ? options.Scales[i] : 1.0f;
        Ring ring;
        for (Vec2 p : profile) {
            Vec3 offset = (side * p.x + up * p.y) * scale;
            // Stretches only the part of the offset lying along the bend: at a right angle cosHalf
            // is 0.707, so that part grows 1.414 times.
            offset += bend * (Math::Dot(offset, bend) * (1.0f / cosHalf - 1.0f));
            ring.push_back(path[i] + offset);
        }
        rings.push_back(std::move(ring));
    }
    RingOptions ringOptions;
    ringOptions.Loop = closed;
    ringOptions.CapFirst = ringOptions.CapLast = options.Caps && !closed;
    ringOptions.CreaseDegrees = options.CreaseDegrees;
    return StitchRings(rings, ringOptions);
}

} // namespace Art
