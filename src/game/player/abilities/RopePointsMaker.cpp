/*
 * Builds the coil once per throw and flattens it on demand. The cylinder coordinates stay
 * unchanged in curve while both builders overwrite the one points buffer, so a returned reference
 * shows whatever was built last, and straighteningPoints needs CreateCurve first.
 */
#include "game/player/abilities/RopePointsMaker.h"

#include <cmath>

namespace Game::Character::RopeNamespace {

float CPoint::x() const { return r * std::cos(phi); }
float CPoint::y() const { return r * std::sin(phi); }

RopePointsMaker::RopePointsMaker(float phiSpeed, float maxR, float maxL, float dz)
    : phiSpeed(phiSpeed), maxR(maxR), maxL(maxL), dz(dz) {}

const std::vector<Engine::Vec3>& RopePointsMaker::CreateCurve(float distance) {
    const float length = std::min(distance, maxL);
    const int count = dz > 0 ? int(length / dz) : 0;
    const float slope = std::tan(maxR / maxL);
    curve.clear();
    curve.emplace_back(0.0f, 0.0f, 0.0f);
    CPoint at;
    for (int i = 0; i < count; ++i) {
        at.phi += phiSpeed;
        at.z += dz;
        // With maxR 0.1, maxL 20 and distance 5, the first radius is about 0.005 × 4.9 = 0.0245;
        // at distance 30 the coil ends near 20 and a straight piece covers the rest.
        at.r = slope * (length - at.z);
        curve.push_back(at);
    }
    curve.emplace_back(0.0f, 0.0f, distance);
    points.clear();
    for (const CPoint& p : curve) points.push_back(p.ToVector3());
    return points;
}

const std::vector<Engine::Vec3>& RopePointsMaker::straighteningPoints(float progress) {
    points.clear();
    for (const CPoint& p : curve) points.push_back(p.decreaseR(progress).ToVector3());
    return points;
}

} // namespace Game::Character::RopeNamespace
