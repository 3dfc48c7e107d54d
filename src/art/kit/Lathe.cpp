/*
 * Turns each profile point into a ring about the y axis, or a single point on it, for StitchRings
 * to join.
 */
#include "art/kit/Lathe.h"

#include "art/kit/Rings.h"

#include <cmath>

namespace Art {

MeshData Lathe(const std::vector<Vec2>& profile, const LatheOptions& options) {
    std::vector<Ring> rings;
    int segments = std::max(options.Segments, 3);
    for (Vec2 p : profile) {
        if (p.x <= 0) {
            rings.push_back({Vec3(0, p.y, 0)});
            continue;
        }
        Ring ring;
        for (int i = 0; i < segments; ++i) {
            // Four segments give 0, 90, 180 and 270 degrees; the first point is not repeated.
            float a = 2 * Math::Pi * float(i) / float(segments);
            ring.push_back({p.x * std::sin(a), p.y, p.x * std::cos(a)});
        }
        rings.push_back(std::move(ring));
    }
    RingOptions ringOptions;
    ringOptions.Loop = options.ClosedProfile;
    // A closed profile has no ends to cap.
    ringOptions.CapFirst = ringOptions.CapLast = options.Caps && !options.ClosedProfile;
    ringOptions.CreaseDegrees = options.CreaseDegrees;
    return StitchRings(rings, ringOptions);
}

} // namespace Art
