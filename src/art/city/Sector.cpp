/*
 * Divides the square world into a grid of square sectors and cuts meshes to them. A ground point
 * maps to a sector id, and the id maps back to the corners of its square, which bound the
 * clipping. Clipping takes a mesh triangle by triangle, trims each against the four sides in turn
 * and rebuilds what remains as new triangles under the same material. A separate step pulls the
 * triangles of one material out into a mesh of their own. Ground coordinates are Vec2, so their y
 * is the world's z throughout.
 */
#include "art/city/Sector.h"

#include <algorithm>
#include <cmath>

namespace Art::City {

SectorId SectorOf(Vec2 p) {
    // Flooring puts a point on a shared edge into the higher sector. The clamp gives points beyond
    // the world to the nearest border sector, so the id is always a valid one.
    auto cell = [](float v) {
        return std::clamp(int(std::floor((v + WorldHalfSize) / SectorSize)), 0, SectorsAcross - 1);
    };
    return {cell(p.x), cell(p.y)};
}

Vec2 SectorMin(SectorId id) {
    return {float(id.X) * SectorSize - WorldHalfSize, float(id.Z) * SectorSize - WorldHalfSize};
}

Vec2 SectorMax(SectorId id) { return SectorMin(id) + Vec2(SectorSize); }

namespace {

struct Corner {
    Vec3 Position, Normal;
    Vec2 UV;
    Vec4 Colour;
};

Corner Blend(const Corner& a, const Corner& b, float t) {
    return {a.Position + (b.Position - a.Position) * t, Math::Normalize(a.Normal + (b.Normal - a.Normal) * t),
            a.UV + (b.UV - a.UV) * t, a.Colour + (b.Colour - a.Colour) * t};
}

// One side of the square: keeps the part of the polygon where `coordinate` is on the inner side of `limit`.
std::vector<Corner> ClipAgainst(const std::vector<Corner>& polygon, int axis, float limit, bool keepBelow) {
    std::vector<Corner> out;
    auto inside = [&](const Corner& c) { return keepBelow ? c.Position[axis] <= limit : c.Position[axis] >= limit; };
    // Walks the edges, the last one closing back to the first corner. With x at 0, 4, 4 and an
    // upper limit of 2, the first corner stays and the edges 0-4 and 4-0 are each cut at t = 0.5,
    // leaving three corners.
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            // The ends lie on different sides of the limit, so their coordinates differ and the
            // divisor isn't zero.
            float t = (limit - a.Position[axis]) / (b.Position[axis] - a.Position[axis]);
            Corner cut = Blend(a, b, t);
            cut.Position[axis] = limit; // exactly on the edge, so neighbouring sectors meet without a crack
            out.push_back(cut);
        }
    }
    return out;
}

} // namespace

MeshData ClippedToSector(const MeshData& mesh, SectorId id) {
    Vec2 lo = SectorMin(id), hi = SectorMax(id);
    MeshData out;
    out.Name = mesh.Name;
    bool normals = !mesh.Normals.empty(), uvs = !mesh.UVs.empty(), colours = !mesh.Colors.empty();
    // Missing attributes get defaults so that Blend has something to work on; emit leaves them out
    // again.
    auto corner = [&](uint32_t i) {
        return Corner{mesh.Positions[i], normals ? mesh.Normals[i] : Math::Up, uvs ? mesh.UVs[i] : Vec2(0),
                      colours ? mesh.Colors[i].ToVec4() : Vec4(1)};
    };
    // Adds a new vertex on every call, so triangles in the result don't share vertices. Attribute
    // arrays stay either empty or as long as Positions.
    auto emit = [&](const Corner& c) {
        out.Positions.push_back(c.Position);
        if (normals) out.Normals.push_back(c.Normal);
        if (uvs) out.UVs.push_back(c.UV);
        if (colours) out.Colors.push_back({c.Colour.x, c.Colour.y, c.Colour.z, c.Colour.w});
        return uint32_t(out.Positions.size() - 1);
    };
    // A mesh without ranges counts as one range of material 0, as in MaterialPart.
    std::vector<MeshData::SubMesh> ranges = mesh.SubMeshes;
    if (ranges.empty()) ranges.push_back({0, uint32_t(mesh.Indices.size()), 0});
    for (const MeshData::SubMesh& range : ranges) {
        MeshData::SubMesh cut{uint32_t(out.Indices.size()), 0, range.Material};
        for (uint32_t t = range.FirstIndex; t + 2 < range.FirstIndex + range.IndexCount; t += 3) {
            Vec3 p0 = mesh.Positions[mesh.Indices[t]], p1 = mesh.Positions[mesh.Indices[t + 1]],
                 p2 = mesh.Positions[mesh.Indices[t + 2]];
            // Cheap rejection by bounding box. A triangle that passes may still miss the square at
            // a corner, and then clipping empties it.
            if (std::max({p0.x, p1.x, p2.x}) < lo.x || std::min({p0.x, p1.x, p2.x}) > hi.x ||
                std::max({p0.z, p1.z, p2.z}) < lo.y || std::min({p0.z, p1.z, p2.z}) > hi.y)
                continue;
            std::vector<Corner> polygon{corner(mesh.Indices[t]), corner(mesh.Indices[t + 1]),
                                        corner(mesh.Indices[t + 2])};
            bool whollyInside = true;
            for (const Corner& c : polygon)
                whollyInside &=
                    c.Position.x >= lo.x && c.Position.x <= hi.x && c.Position.z >= lo.y && c.Position.z <= hi.y;
            if (!whollyInside) {
                // Each pass trims the result of the one before and can add a corner, so a triangle
                // may end with up to seven. Axis 2 is z, held in lo.y and hi.y.
                polygon = ClipAgainst(polygon, 0, lo.x, false);
                if (!polygon.empty()) polygon = ClipAgainst(polygon, 0, hi.x, true);
                if (!polygon.empty()) polygon = ClipAgainst(polygon, 2, lo.y, false);
                if (!polygon.empty()) polygon = ClipAgainst(polygon, 2, hi.y, true);
            }
            if (polygon.size() < 3) continue;
            uint32_t first = emit(polygon[0]);
            uint32_t previous = emit(polygon[1]);
            // Fans out from the first corner, which suits a convex polygon and keeps the winding:
            // four corners give 0,1,2 and 0,2,3.
            for (size_t k = 2; k < polygon.size(); ++k) {
                uint32_t next = emit(polygon[k]);
                out.Indices.insert(out.Indices.end(), {first, previous, next});
                previous = next;
            }
        }
        cut.IndexCount = uint32_t(out.Indices.size()) - cut.FirstIndex;
        // Ranges with nothing left in this sector are dropped.
        if (cut.IndexCount) out.SubMeshes.push_back(cut);
    }
    return out;
}

MeshData MaterialPart(const MeshData& mesh, int material) {
    MeshData out;
    // New index of each source vertex, UINT32_MAX until it is first used. Indices 7, 9, 7 become
    // 0, 1, 0, so shared vertices stay shared and unused ones are left behind.
    std::vector<uint32_t> remap(mesh.Positions.size(), UINT32_MAX);
    auto take = [&](uint32_t first, uint32_t count) {
        for (uint32_t k = first; k < first + count; ++k) {
            uint32_t v = mesh.Indices[k];
            if (remap[v] == UINT32_MAX) {
                remap[v] = uint32_t(out.Positions.size());
                out.Positions.push_back(mesh.Positions[v]);
                if (!mesh.Normals.empty()) out.Normals.push_back(mesh.Normals[v]);
                if (!mesh.UVs.empty()) out.UVs.push_back(mesh.UVs[v]);
                if (!mesh.Colors.empty()) out.Colors.push_back(mesh.Colors[v]);
            }
            out.Indices.push_back(remap[v]);
        }
    };
    if (mesh.SubMeshes.empty()) {
        if (material == 0) take(0, uint32_t(mesh.Indices.size()));
    } else {
        for (const MeshData::SubMesh& range : mesh.SubMeshes)
            if (range.Material == material) take(range.FirstIndex, range.IndexCount);
    }
    return out;
}

} // namespace Art::City
