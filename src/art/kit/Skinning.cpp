/*
 * Weights each vertex by its distance to every bone segment, raised to a negative power, then
 * sorts the shares, keeps the largest few and scales them to sum to one. Vertices are handled
 * independently, so the cost grows as vertices times bones.
 */
#include "art/kit/Skinning.h"

#include <algorithm>
#include <cmath>

namespace Art {

float DistanceToSegment(Vec3 point, Vec3 start, Vec3 end) {
    Vec3 along = end - start;
    float length2 = Math::LengthSquared(along);
    // A bone of no length is treated as a point, which avoids dividing by zero.
    float t = length2 > 0 ? Math::Clamp01(Math::Dot(point - start, along) / length2) : 0.0f;
    return Math::Distance(point, start + along * t);
}

void SkinToBones(MeshData& mesh, std::span<const BoneSegment> bones, const SkinOptions& options) {
    int influences = Math::Clamp(options.MaxInfluences, 1, 4);
    mesh.Bones.assign(mesh.Positions.size(), glm::u8vec4(0));
    // With no bones given, every vertex stays wholly on bone 0.
    mesh.Weights.assign(mesh.Positions.size(), Vec4(1, 0, 0, 0));
    if (bones.empty()) return;
    std::vector<std::pair<float, int>> shares(bones.size());
    for (size_t v = 0; v < mesh.Positions.size(); ++v) {
        for (size_t b = 0; b < bones.size(); ++b) {
            // A millimetre floor keeps a vertex on the bone itself finite and wholly that bone's.
            float d = std::max(DistanceToSegment(mesh.Positions[v], bones[b].Start, bones[b].End), 1e-3f);
            // With a falloff of 4, bones 0.1 and 0.2 away score 10000 and 625, which become
            // weights of about 0.94 and 0.06.
            shares[b] = {std::pow(d, -options.Falloff), bones[b].Index};
        }
        // Ties go to the lower bone number, so the result never depends on the sort's whims.
        std::sort(shares.begin(), shares.end(),
                  [](auto& a, auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        int kept = std::min<int>(influences, int(shares.size()));
        float total = 0;
        for (int k = 0; k < kept; ++k) total += shares[k].first;
        float floor = options.MinWeight * total;
        float keptTotal = 0;
        int used = 0;
        // The heaviest share is kept whatever the floor, so at least one bone remains. The order
        // lets the loop stop at the first share that is too small.
        for (int k = 0; k < kept && (k == 0 || shares[k].first >= floor); ++k, ++used) keptTotal += shares[k].first;
        for (int k = 0; k < used; ++k) {
            // Bone numbers are stored in a byte, so they must lie within 0 to 255.
            mesh.Bones[v][k] = uint8_t(shares[k].second);
            mesh.Weights[v][k] = shares[k].first / keptTotal;
        }
        for (int k = used; k < 4; ++k) mesh.Weights[v][k] = 0;
    }
}

} // namespace Art
