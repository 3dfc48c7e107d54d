#include "art/city/GroundMesh.h"

#include "art/city/SurfaceBuilder.h"
#include "art/kit/Palette.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Art::City {

namespace {

constexpr float QuayWallFoot = -6.5f; ///< metres: below the sea bed at the wall, so no gap shows
constexpr float CopingWidth = 1.2f;   ///< metres of stone along the quay's edge
constexpr float SlipwayLength = 16;   ///< metres out from the quay edge
constexpr float SlipwayWidth = 6;
constexpr float SlipwayDrop = 3.2f; ///< metres from the quay top to the ramp's far end, under the water

// Bare ground by the style of the district it lies in; open spaces (squares, parks, yards) get their own.
struct GroundLook {
    BuildingStyle Style;
    Color Ground, Open;
};
const GroundLook Looks[] = {
    {BuildingStyle::Tower, Color::Hex(0x8C857A), Color::Hex(0x978B78)},     // paving, the plaza
    {BuildingStyle::Brick, Color::Hex(0xB39677), Color::Hex(0xBEA27F)},     // cobbles
    {BuildingStyle::Warehouse, Color::Hex(0x9F9885), Color::Hex(0x958F7E)}, // warm concrete aprons
    {BuildingStyle::Hotel, Color::Hex(0x8DBF72), Color::Hex(0xD6C49A)},     // lawns, the promenade
    {BuildingStyle::House, Color::Hex(0x7FB069), Color::Hex(0x86BA6C)},     // gardens, the park
    {BuildingStyle::Shed, Color::Hex(0xA39C7F), Color::Hex(0x858A84)},      // gravel, the depot's asphalt yard
};

constexpr float PlazaBorder = 4.5f; ///< metres of darker stone along the edge of a square
constexpr float Mottling = 0.05f;   ///< share of brightness that wanders across open ground

// A faint, fixed unevenness in the ground's brightness, so that a wide yard or lawn is not one flat tone.
Color Mottled(Color c, Vec2 p) {
    uint32_t h =
        uint32_t(int32_t(std::floor(p.x * 0.25f))) * 73856093u ^ uint32_t(int32_t(std::floor(p.y * 0.25f))) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    float f = 1 + Mottling * (float(h & 1023) / 511.5f - 1);
    return {c.r * f, c.g * f, c.b * f, c.a};
}

} // namespace

Color GroundColour(const CityLayout& layout, Vec2 p, float height) {
    const CityDescription& city = layout.Description;
    if (height < city.SeaLevel - 0.4f) {
        float depth = std::clamp((city.SeaLevel - height) / 12.0f, 0.0f, 1.0f);
        return Lerp(Color::Hex(0xD8C49A), Color::Hex(0x5E7F7A), depth);
    }
    if (height < -0.02f) return Palette::Sand;
    int district = layout.DistrictAt(p);
    if (district < 0) return Palette::Grass;
    BuildingStyle style = city.Districts[size_t(district)].Style;
    const std::vector<Vec2>* open = nullptr;
    for (const auto& space : city.OpenSpaces)
        if (PointInPolygon(p, space)) open = &space;
    // A square's paving has a border of darker stone round it.
    if (open && style == BuildingStyle::Tower && DistanceToPolygonEdge(p, *open) < PlazaBorder)
        return Color::Hex(0x857B6D);
    for (const GroundLook& look : Looks)
        if (look.Style == style) return open ? look.Open : look.Ground;
    return Palette::Grass;
}

MeshData GroundSurface(const CityLayout& layout, SectorId id, float cell, float lift) {
    Vec2 lo = SectorMin(id);
    int n = int(std::round(SectorSize / cell));
    MeshData mesh;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            Vec2 p = lo + Vec2(float(i), float(j)) * cell;
            float h = layout.GroundHeight(p);
            mesh.Positions.push_back(At(p, h + lift));
            mesh.Colors.push_back(Mottled(GroundColour(layout, p, h), p));
        }
    auto index = [&](int i, int j) { return uint32_t(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The metro's stairwells are open holes in the ground; their own walls and floors close them.
            if (layout.InMetroPit(lo + (Vec2(float(i), float(j)) + 0.5f) * cell)) continue;
            uint32_t a = index(i, j), b = index(i, j + 1), c = index(i + 1, j + 1), d = index(i + 1, j);
            // Seen from above (x right, z up) a → b → c runs clockwise: the front faces up.
            mesh.Indices.insert(mesh.Indices.end(), {a, b, c, a, c, d});
        }
    mesh.ComputeNormals();
    return mesh;
}

void LeaveOutWhatTheGroundCovers(MeshData& surface, const CityLayout& layout, SectorId id, float cell) {
    // A millimetre either way is nothing to a body resting on it.
    constexpr float Tolerance = 1e-3f;
    const Vec2 lo = SectorMin(id);
    const int n = int(std::round(SectorSize / cell));
    auto cornerAt = [&](int i, int j) { return lo + Vec2(float(i), float(j)) * cell; };
    std::vector<float> corners(size_t((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) corners[size_t(j * (n + 1) + i)] = layout.GroundHeight(cornerAt(i, j));
    // Each cell's height where all four corners share it and it is no stairwell's hole.
    std::vector<std::optional<float>> level(size_t(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (layout.InMetroPit(cornerAt(i, j) + Vec2(cell * 0.5f))) continue;
            float h = corners[size_t(j * (n + 1) + i)];
            bool flat = true;
            for (auto [di, dj] : {std::pair{1, 0}, {0, 1}, {1, 1}})
                flat = flat && std::abs(corners[size_t((j + dj) * (n + 1) + i + di)] - h) <= Tolerance;
            if (flat) level[size_t(j * n + i)] = h;
        }
    auto cellOf = [&](float v, float origin) { return std::clamp(int(std::floor((v - origin) / cell)), 0, n - 1); };
    // Every cell that the triangle's box reaches must be level at its height: a long carriageway that runs from
    // the level onto a slope or past a stairwell is kept whole.
    auto covered = [&](Vec3 a, Vec3 b, Vec3 c) {
        if (std::abs(b.y - a.y) > Tolerance || std::abs(c.y - a.y) > Tolerance) return false;
        int i0 = cellOf(std::min({a.x, b.x, c.x}), lo.x), i1 = cellOf(std::max({a.x, b.x, c.x}), lo.x);
        int j0 = cellOf(std::min({a.z, b.z, c.z}), lo.y), j1 = cellOf(std::max({a.z, b.z, c.z}), lo.y);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const std::optional<float>& h = level[size_t(j * n + i)];
                if (!h || std::abs(*h - a.y) > Tolerance) return false;
            }
        return true;
    };
    MeshData kept;
    kept.Name = surface.Name;
    std::vector<uint32_t> moved(surface.Positions.size(), UINT32_MAX);
    for (size_t t = 0; t + 2 < surface.Indices.size(); t += 3) {
        const uint32_t* corner = &surface.Indices[t];
        if (covered(surface.Positions[corner[0]], surface.Positions[corner[1]], surface.Positions[corner[2]])) continue;
        for (int k = 0; k < 3; ++k) {
            uint32_t& to = moved[corner[k]];
            if (to == UINT32_MAX) {
                to = uint32_t(kept.Positions.size());
                kept.Positions.push_back(surface.Positions[corner[k]]);
            }
            kept.Indices.push_back(to);
        }
    }
    surface = std::move(kept);
}

MeshData ShoreWorks(const CityLayout& layout) {
    SurfaceBuilder out;
    const Color stone = Color::Hex(0x8C8F8A), coping = Color::Hex(0xC9C3B3), ramp = Color::Hex(0x9A9586);
    for (const Quay& quay : layout.Quays) {
        Vec2 d = Unit2(quay.B - quay.A), sea = LeftOf(d);
        Vec2 a = quay.A, b = quay.B;
        Vec3 facing = At(sea, 0);
        // The wall stands on the coast line, so the land's edge and its face are one line.
        out.Quad(At(a, 0), At(b, 0), At(b, QuayWallFoot), At(a, QuayWallFoot), stone, facing);
        // Its back, where the ground's last cell dips past the wall's top towards the sea bed.
        out.Quad(At(a, 0), At(b, 0), At(b, QuayWallFoot), At(a, QuayWallFoot), stone, -facing);
        out.Quad(At(a, 0.02f), At(b, 0.02f), At(b - sea * CopingWidth, 0.02f), At(a - sea * CopingWidth, 0.02f),
                 coping);
        // A dark band at the waterline.
        float water = layout.Description.SeaLevel;
        out.Quad(At(a + sea * 0.01f, water + 0.4f), At(b + sea * 0.01f, water + 0.4f),
                 At(b + sea * 0.01f, water - 0.3f), At(a + sea * 0.01f, water - 0.3f), Color::Hex(0x4F5A52), facing);
    }
    for (const Slipway& slip : layout.Slipways) {
        Vec2 side = LeftOf(slip.Out) * (SlipwayWidth * 0.5f);
        Vec2 far = slip.At + slip.Out * SlipwayLength;
        Vec3 nearL = At(slip.At - side, 0.03f), nearR = At(slip.At + side, 0.03f);
        Vec3 farL = At(far - side, -SlipwayDrop), farR = At(far + side, -SlipwayDrop);
        out.Quad(nearL, nearR, farR, farL, ramp);
        // Cheek walls down to the sea bed, so the ramp reads as built and nothing is seen through.
        for (float s : {-1.0f, 1.0f}) {
            Vec2 edge = side * s;
            Vec3 facing = At(edge, 0);
            out.Quad(At(slip.At + edge, 0.03f), At(far + edge, -SlipwayDrop), At(far + edge, QuayWallFoot),
                     At(slip.At + edge, QuayWallFoot), stone, facing);
        }
        out.Quad(farL, farR, At(far + side, QuayWallFoot), At(far - side, QuayWallFoot), stone, At(slip.Out, 0));
    }
    return out.Take();
}

} // namespace Art::City
