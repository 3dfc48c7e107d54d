#pragma once
// The shape of a rope in flight: a helix around the rope's own z axis that narrows to nothing at the far end,
// and the same helix pulled straight as it tightens. Points are in the rope object's local frame.

#include "engine/core/Math.h"

#include <vector>

namespace Game::Character::RopeNamespace {

/// A point in cylinder coordinates around the rope's axis.
struct CPoint {
    float r = 0, phi = 0, z = 0;

    CPoint() = default;
    CPoint(float r, float phi, float z) : r(r), phi(phi), z(z) {}
    float x() const;
    float y() const;
    /// The same point with its radius scaled by 1 − progress.
    CPoint decreaseR(float progress) const { return {r * (1 - progress), phi, z}; }
    Engine::Vec3 ToVector3() const { return {x(), y(), z}; }
};

class RopePointsMaker {
public:
    RopePointsMaker(float phiSpeed, float maxR, float maxL, float dz);

    /// The coiled rope of `distance`: a narrowing helix over at most maxL, then the point at the far end.
    const std::vector<Engine::Vec3>& CreateCurve(float distance);
    /// The stored helix with every radius scaled by 1 − progress.
    const std::vector<Engine::Vec3>& straighteningPoints(float progress);
    const std::vector<Engine::Vec3>& Points() const { return points; }

private:
    float phiSpeed, maxR, maxL, dz; ///< radians per point; metres
    std::vector<CPoint> curve;
    std::vector<Engine::Vec3> points;
};

} // namespace Game::Character::RopeNamespace
