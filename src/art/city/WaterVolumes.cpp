#include "art/city/WaterVolumes.h"

#include "art/city/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Art::City {

namespace {

constexpr float WaterCell = 8; ///< metres: the grid the volumes are laid out on

/// Whether a cell centred at `c` may hold any of the body's water. A cell is kept when its centre is nearer the
/// water than half its diagonal, so no wet point is left out.
bool CellMayBeWet(const WaterBody& body, Vec2 c) {
    const float halfDiagonal = WaterCell * std::sqrt(0.5f);
    const bool inside = PointInPolygon(c, body.Outline);
    const float toEdge = DistanceToPolygonEdge(c, body.Outline);
    // The sea lies outside the coast and runs up the beaches' slope inside it.
    if (body.Sea) return !inside || toEdge < body.Shore + halfDiagonal;
    return inside || toEdge < halfDiagonal;
}

} // namespace

std::vector<Engine::Bounds> WaterVolumes(const WaterBody& body) {
    if (body.Outline.empty()) return {};
    Vec2 low{-SeaVolumeReach, -SeaVolumeReach}, high{SeaVolumeReach, SeaVolumeReach};
    if (!body.Sea) {
        low = high = body.Outline.front();
        for (Vec2 p : body.Outline) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    const int across = int(std::ceil((high.x - low.x) / WaterCell)) + 1;
    const int along = int(std::ceil((high.y - low.y) / WaterCell)) + 1;
    const Vec2 origin = (low + high) * 0.5f - Vec2(float(across), float(along)) * (WaterCell * 0.5f);

    // Runs of wet cells along each row, and a run that repeats row after row grows into one box.
    std::vector<Engine::Bounds> boxes;
    std::map<std::pair<int, int>, int> open; // run (first, last cell) -> its box, grown to the row before
    auto extent = [&](int first, int last, int row) {
        return Engine::Bounds{
            {origin.x + float(first) * WaterCell, body.Level - WaterVolumeDepth, origin.y + float(row) * WaterCell},
            {origin.x + float(last + 1) * WaterCell, body.Level, origin.y + float(row + 1) * WaterCell}};
    };
    for (int row = 0; row < along; ++row) {
        std::map<std::pair<int, int>, int> runs;
        for (int x = 0; x < across;) {
            auto wet = [&](int cell) {
                return CellMayBeWet(body, origin + Vec2(float(cell) + 0.5f, float(row) + 0.5f) * WaterCell);
            };
            if (!wet(x)) {
                ++x;
                continue;
            }
            int last = x;
            while (last + 1 < across && wet(last + 1)) ++last;
            auto grown = open.find({x, last});
            if (grown != open.end()) {
                boxes[size_t(grown->second)].Max.z = origin.y + float(row + 1) * WaterCell;
                runs.insert(*grown);
            } else {
                runs[{x, last}] = int(boxes.size());
                boxes.push_back(extent(x, last, row));
            }
            x = last + 1;
        }
        open = std::move(runs);
    }
    return boxes;
}

} // namespace Art::City
