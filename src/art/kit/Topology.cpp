/*
 * Takes three separate measurements of a triangle list without changing it: how edges are shared,
 * the volume enclosed, and whether normals agree with winding. CheckEdges merges vertices by
 * position first; the others use the indices as they stand.
 */
#include "art/kit/Topology.h"

#include "art/kit/PositionIndex.h"

#include <map>

namespace Art {

EdgeReport CheckEdges(const MeshData& mesh, float tolerance) {
    std::vector<uint32_t> group = GroupPositions(mesh.Positions, tolerance);
    // Per undirected edge: uses each way round.
    std::map<std::pair<uint32_t, uint32_t>, std::pair<int, int>> edges;
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            uint32_t a = group[mesh.Indices[t + k]], b = group[mesh.Indices[t + (k + 1) % 3]];
            // An edge whose ends fall in one group has no length, as in triangles collapsed at a
            // pole, and is not counted.
            if (a == b) continue;
            auto& uses = edges[{std::min(a, b), std::max(a, b)}];
            (a < b ? uses.first : uses.second)++;
        }
    }
    EdgeReport report;
    for (auto& [edge, uses] : edges) {
        int total = uses.first + uses.second;
        if (total == 1)
            report.Open++;
        else if (total > 2)
            report.Overshared++;
        else if (uses.first != 1)
            report.Misoriented++;
    }
    return report;
}

float SignedVolume(const MeshData& mesh) {
    double volume = 0;
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        Vec3 a = mesh.Positions[mesh.Indices[t]], b = mesh.Positions[mesh.Indices[t + 1]],
             c = mesh.Positions[mesh.Indices[t + 2]];
        // Each term is six times the signed volume of the tetrahedron from the origin to the
        // triangle. In a closed mesh the parts outside cancel, so its position does not matter
        // beyond rounding.
        volume += double(Math::Dot(a, Math::Cross(b, c)));
    }
    return float(volume / 6.0);
}

size_t NormalsAgainstWinding(const MeshData& mesh) {
    if (mesh.Normals.empty()) return 0;
    size_t bad = 0;
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        uint32_t i[3] = {mesh.Indices[t], mesh.Indices[t + 1], mesh.Indices[t + 2]};
        Vec3 face =
            Math::Cross(mesh.Positions[i[1]] - mesh.Positions[i[0]], mesh.Positions[i[2]] - mesh.Positions[i[0]]);
        // Triangles with almost no area have no dependable direction, so they are skipped.
        if (Math::LengthSquared(face) < 1e-14f) continue;
        for (uint32_t v : i)
            if (Math::Dot(face, mesh.Normals[v]) < 0) {
                ++bad;
                // Stops at the first bad corner, so the count is of triangles and not corners.
                break;
            }
    }
    return bad;
}

} // namespace Art
