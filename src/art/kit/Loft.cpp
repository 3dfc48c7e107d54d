#include "art/kit/Loft.h"

#include "art/kit/Outline.h"

#include <algorithm>
#include <cmath>

namespace Art {
namespace {

// Piecewise-linear value of a (z, value) line at z, held flat past its ends.
float Sample(const std::vector<Vec2>& line, float z) {
    if (line.empty()) return 0;
    if (z <= line.front().x) return line.front().y;
    for (size_t i = 1; i < line.size(); ++i)
        if (z <= line[i].x) {
            float span = line[i].x - line[i - 1].x;
            float t = span > 0 ? (z - line[i - 1].x) / span : 1.0f;
            return line[i - 1].y + (line[i].y - line[i - 1].y) * t;
        }
    return line.back().y;
}

} // namespace

MeshData Loft(const std::vector<Ring>& sections, const LoftOptions& options) {
    RingOptions ringOptions;
    ringOptions.CapFirst = ringOptions.CapLast = options.Caps;
    ringOptions.CreaseDegrees = options.CreaseDegrees;
    return StitchRings(sections, ringOptions);
}

Ring PlaceOutline(const Outline& outline, Vec3 centre, Vec3 right, Vec3 up) {
    Ring ring;
    for (Vec2 p : outline) ring.push_back(centre + right * p.x + up * p.y);
    return ring;
}

std::vector<Vec2> UndersideWithArches(float zMin, float zMax, float height, const std::vector<float>& wheels,
                                      float radius, int arcSegments) {
    std::vector<Vec2> line{{zMin, height}};
    std::vector<float> sorted = wheels;
    std::sort(sorted.begin(), sorted.end());
    for (float wheel : sorted)
        for (int i = 0; i <= arcSegments; ++i) {
            float a = Math::Pi * float(i) / float(arcSegments); // from the front edge of the arch over the top
            line.push_back({wheel - radius * std::cos(a), height + radius * std::sin(a)});
        }
    line.push_back({zMax, height});
    return line;
}

MeshData LoftBody(const BodyProfile& profile) {
    // One section wherever any of the three lines has a point, so that every arch and crease is kept.
    std::vector<float> stations;
    for (auto* line : {&profile.Top, &profile.Bottom, &profile.HalfWidth})
        for (Vec2 p : *line) stations.push_back(p.x);
    std::sort(stations.begin(), stations.end());
    stations.erase(
        std::unique(stations.begin(), stations.end(), [](float a, float b) { return std::abs(a - b) < 1e-4f; }),
        stations.end());
    std::vector<Ring> sections;
    for (float z : stations) {
        float top = Sample(profile.Top, z), bottom = Sample(profile.Bottom, z);
        float halfWidth = std::max(Sample(profile.HalfWidth, z), 0.01f); // a zero width would lose corners
        float height = std::max(top - bottom, 0.01f);
        float topHalf = halfWidth * (1 - profile.Tumblehome);
        Outline corners{{-halfWidth, 0}, {halfWidth, 0}, {topHalf, height}, {-topHalf, height}};
        float radius = std::min(profile.CornerRadius, 0.45f * std::min(height, 2 * topHalf));
        Outline section = Filleted(corners, radius, profile.CornerSegments);
        sections.push_back(PlaceOutline(section, {0, bottom, z}));
    }
    return Loft(sections, {.Caps = true, .CreaseDegrees = profile.CreaseDegrees});
}

} // namespace Art
