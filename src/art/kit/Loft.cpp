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

namespace {

// The body's section at z: a rounded trapezoid standing on the underside, shrunk by `inset` metres all round.
Ring BodySection(const BodyProfile& profile, float z, float inset) {
    float top = Sample(profile.Top, z), bottom = Sample(profile.Bottom, z);
    float halfWidth = std::max(Sample(profile.HalfWidth, z), 0.01f); // a zero width would lose corners
    float height = std::max(top - bottom, 0.01f);
    float topHalf = halfWidth * (1 - profile.Tumblehome);
    Outline corners{{-halfWidth, 0}, {halfWidth, 0}, {topHalf, height}, {-topHalf, height}};
    float radius = std::min(profile.CornerRadius, 0.45f * std::min(height, 2 * topHalf));
    // Shrink the sharp corners, then round them by what is left of the radius: offsetting the arcs themselves
    // would turn them inside out once the inset passes their radius. A millimetre keeps the point count.
    inset = std::min(inset, 0.45f * std::min(height, 2 * topHalf));
    if (inset > 0) corners = Offset(corners, -inset);
    Outline section = Filleted(corners, std::max(radius - inset, 1e-3f), profile.CornerSegments);
    return PlaceOutline(section, {0, bottom, z});
}

} // namespace

MeshData LoftBody(const BodyProfile& profile) {
    // One section wherever any of the three lines has a point, so that every arch and crease is kept.
    std::vector<float> stations;
    for (auto* line : {&profile.Top, &profile.Bottom, &profile.HalfWidth})
        for (Vec2 p : *line) stations.push_back(p.x);
    if (stations.empty()) return {};
    std::sort(stations.begin(), stations.end());
    float zMin = stations.front(), zMax = stations.back();
    float end = Math::Clamp(profile.EndRadius, 0.0f, 0.45f * (zMax - zMin));
    if (end > 0) {
        // The rounded ends take the stations within their reach.
        std::erase_if(stations, [&](float z) { return z < zMin + end || z > zMax - end; });
        stations.insert(stations.begin(), zMin + end);
        stations.push_back(zMax - end);
    }
    stations.erase(
        std::unique(stations.begin(), stations.end(), [](float a, float b) { return std::abs(a - b) < 1e-4f; }),
        stations.end());

    // Each end is a quarter round: from the tip, shrunk by the radius, out to the full section.
    int steps = std::max(profile.EndSegments, 1);
    auto rounding = [&](int k, float tipZ, float direction) {
        float a = 0.5f * Math::Pi * (1 - float(k) / float(steps));
        return BodySection(profile, tipZ + direction * end * (1 - std::sin(a)), end * (1 - std::cos(a)));
    };
    std::vector<Ring> sections;
    for (int k = 0; k < steps && end > 0; ++k) sections.push_back(rounding(k, zMin, 1));
    for (float z : stations) sections.push_back(BodySection(profile, z, 0));
    for (int k = steps - 1; k >= 0 && end > 0; --k) sections.push_back(rounding(k, zMax, -1));
    return Loft(sections, {.Caps = true, .CreaseDegrees = profile.CreaseDegrees});
}

} // namespace Art
