/*
 * Groups points by hashing them into a grid of cells as wide as the tolerance and comparing each
 * with the first point of the groups nearby. Points are taken in order, and each joins the first
 * group found in the 27 cells around it or starts a new one.
 */
#include "art/kit/PositionIndex.h"

#include <cmath>
#include <unordered_map>

namespace Art {
namespace {

struct CellHash {
    size_t operator()(const glm::ivec3& c) const {
        return size_t(uint32_t(c.x) * 73856093u ^ uint32_t(c.y) * 19349663u ^ uint32_t(c.z) * 83492791u);
    }
};

} // namespace

std::vector<uint32_t> GroupPositions(const std::vector<Vec3>& positions, float tolerance) {
    // Cells as wide as the tolerance: a match is in the point's own cell or a neighbour.
    std::unordered_map<glm::ivec3, std::vector<uint32_t>, CellHash> cells;
    std::vector<uint32_t> group(positions.size());
    std::vector<Vec3> firsts;
    float tolerance2 = tolerance * tolerance;
    for (size_t i = 0; i < positions.size(); ++i) {
        Vec3 p = positions[i];
        // Floor keeps cells equally wide below zero, where truncation would merge two. The
        // tolerance is a divisor here, so it must be above zero.
        glm::ivec3 cell(glm::floor(p / tolerance));
        uint32_t found = UINT32_MAX;
        for (int dx = -1; dx <= 1 && found == UINT32_MAX; ++dx)
            for (int dy = -1; dy <= 1 && found == UINT32_MAX; ++dy)
                for (int dz = -1; dz <= 1 && found == UINT32_MAX; ++dz) {
                    auto it = cells.find(cell + glm::ivec3(dx, dy, dz));
                    if (it == cells.end()) continue;
                    for (uint32_t g : it->second)
                        if (Math::LengthSquared(firsts[g] - p) <= tolerance2) {
                            found = g;
                            break;
                        }
                }
        if (found == UINT32_MAX) {
            found = uint32_t(firsts.size());
            firsts.push_back(p);
            // Only a group's first point is filed, so groups do not chain: with tolerance 1, x =
            // 0, 0.8 and 1.6 give groups 0, 0 and 1.
            cells[cell].push_back(found);
        }
        group[i] = found;
    }
    return group;
}

} // namespace Art
