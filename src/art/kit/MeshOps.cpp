/*
 * Moves, mirrors and welds meshes, and clears away what welding leaves over. WithMirror builds on
 * Mirrored, which builds on Transformed, and finishes with Weld; Weld ends in RemoveDegenerate,
 * which ends in RemoveUnusedVertices. The functions that merge or drop vertices share one scheme:
 * they fill a table from old vertex number to new, and ApplyRemap packs the attributes and
 * rewrites the indices with it. WeldIdentical keeps the index count, so sub-mesh ranges stay
 * valid; RemoveDegenerate shortens the index buffer and has to move the ranges along.
 */
#include "art/kit/MeshOps.h"

#include "art/kit/PositionIndex.h"

#include <meshoptimizer.h>

#include <cmath>
#include <map>

namespace Art {
namespace {

// Packs one attribute array into `count` slots; UINT32_MAX marks a vertex to drop. Where several
// old vertices share a new slot, the last one's value stays. An absent attribute stays empty
// instead of becoming an array of defaults.
template <typename T>
void Remap(std::vector<T>& values, const std::vector<uint32_t>& remap, size_t count) {
    if (values.empty()) return;
    std::vector<T> out(count);
    for (size_t i = 0; i < remap.size(); ++i)
        if (remap[i] != UINT32_MAX) out[remap[i]] = values[i];
    values = std::move(out);
}

void ApplyRemap(MeshData& mesh, const std::vector<uint32_t>& remap, size_t count) {
    Remap(mesh.Positions, remap, count);
    Remap(mesh.Normals, remap, count);
    Remap(mesh.UVs, remap, count);
    Remap(mesh.Colors, remap, count);
    Remap(mesh.Bones, remap, count);
    Remap(mesh.Weights, remap, count);
    // Indices have no check for UINT32_MAX, so the table must give each vertex that a triangle
    // uses a real slot.
    for (uint32_t& i : mesh.Indices) i = remap[i];
}

} // namespace

MeshData Transformed(MeshData mesh, const Mat4& transform) {
    MeshData out;
    out.Name = mesh.Name;
    out.Append(mesh, transform);
    // Puts the caller's ranges back, none included, in place of those Append made.
    out.SubMeshes = mesh.SubMeshes;
    // A mirroring transform reverses the winding; swapping two corners of each triangle restores
    // it.
    if (glm::determinant(Engine::Mat3(transform)) < 0)
        for (size_t t = 0; t + 2 < out.Indices.size(); t += 3) std::swap(out.Indices[t + 1], out.Indices[t + 2]);
    return out;
}

MeshData Translated(MeshData mesh, Vec3 offset) {
    for (Vec3& p : mesh.Positions) p += offset;
    return mesh;
}

MeshData Mirrored(MeshData mesh, Axis axis) {
    Vec3 scale(1);
    // One negative axis makes the determinant -1, which triggers the winding swap in Transformed.
    scale[int(axis)] = -1;
    return Transformed(std::move(mesh), glm::scale(Mat4(1), scale));
}

MeshData WithMirror(const MeshData& half, Axis axis, float creaseDegrees) {
    MeshData whole = half;
    whole.Append(Mirrored(half, axis));
    // Appending splits an unsplit mesh in two ranges of the same material; keep it one.
    if (half.SubMeshes.empty()) whole.SubMeshes.clear();
    // On the plane each half's normal leans its own way; where the two meet at less than the crease angle, both
    // take their average (in the plane), so that they weld into one smooth vertex.
    int a = int(axis);
    // A normal and its mirror image differ by twice the angle whose sine is their component along
    // the axis, hence the half angle. At 40 degrees the limit is sin 20 = 0.342: a component of
    // 0.2 is smoothed, while 0.5, a fold of 60 degrees, stays hard.
    float limit = std::sin(0.5f * creaseDegrees * Math::Deg2Rad);
    for (size_t i = 0; i < whole.Positions.size() && !whole.Normals.empty(); ++i) {
        Vec3& n = whole.Normals[i];
        if (std::abs(whole.Positions[i][a]) > 1e-5f || std::abs(n[a]) >= limit) continue;
        n[a] = 0;
        n = Math::Normalize(n);
    }
    Weld(whole);
    return whole;
}

void WeldIdentical(MeshData& mesh) {
    std::vector<meshopt_Stream> streams;
    auto add = [&](auto& values) {
        // Each stream is tightly packed, so size and stride are the same; absent attributes take
        // no part in the comparison.
        if (!values.empty()) streams.push_back({values.data(), sizeof(values[0]), sizeof(values[0])});
    };
    add(mesh.Positions), add(mesh.Normals), add(mesh.UVs), add(mesh.Colors), add(mesh.Bones), add(mesh.Weights);
    if (mesh.Positions.empty()) return;
    std::vector<uint32_t> remap(mesh.Positions.size());
    size_t count = meshopt_generateVertexRemapMulti(remap.data(), mesh.Indices.data(), mesh.Indices.size(),
                                                    mesh.Positions.size(), streams.data(), streams.size());
    ApplyRemap(mesh, remap, count);
}

// Gives each vertex a key of position group and rounded attributes; equal keys share a new number,
// handed out in order of first appearance. Normals, colours and weights round to 0.001 and UVs to
// 0.0001, so normal components 0.7071 and 0.7074 both become 707 and match. Bone numbers must
// agree exactly, and a mesh with Bones must have as many Weights.
void Weld(MeshData& mesh, float tolerance) {
    std::vector<uint32_t> group = GroupPositions(mesh.Positions, tolerance);
    // Within one position, vertices merge when their other attributes round to the same values.
    auto q = [](float v, float step) { return long(std::lround(v / step)); };
    std::map<std::vector<long>, uint32_t> seen;
    std::vector<uint32_t> remap(mesh.Positions.size());
    std::vector<uint32_t> firstOf;
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        std::vector<long> key{long(group[i])};
        if (!mesh.Normals.empty()) {
            Vec3 n = mesh.Normals[i];
            key.insert(key.end(), {q(n.x, 1e-3f), q(n.y, 1e-3f), q(n.z, 1e-3f)});
        }
        if (!mesh.UVs.empty()) key.insert(key.end(), {q(mesh.UVs[i].x, 1e-4f), q(mesh.UVs[i].y, 1e-4f)});
        if (!mesh.Colors.empty()) {
            Color c = mesh.Colors[i];
            key.insert(key.end(), {q(c.r, 1e-3f), q(c.g, 1e-3f), q(c.b, 1e-3f), q(c.a, 1e-3f)});
        }
        if (!mesh.Bones.empty()) {
            auto b = mesh.Bones[i];
            Vec4 w = mesh.Weights[i];
            key.insert(key.end(), {b.x, b.y, b.z, b.w, q(w.x, 1e-3f), q(w.y, 1e-3f), q(w.z, 1e-3f), q(w.w, 1e-3f)});
        }
        auto [it, added] = seen.emplace(std::move(key), uint32_t(firstOf.size()));
        if (added) firstOf.push_back(uint32_t(i));
        remap[i] = it->second;
    }
    ApplyRemap(mesh, remap, firstOf.size());
    RemoveDegenerate(mesh);
}

void RemoveDegenerate(MeshData& mesh) {
    std::vector<uint32_t> group = GroupPositions(mesh.Positions, 1e-7f);
    std::vector<uint32_t> kept;
    // One slot more than there are indices, so that a range ending at the very end can be looked
    // up too. With three triangles of which the middle one collapses, the slots hold 0 0 0 3 3 3 3
    // 3 3 6; a range of first 3 and count 6 becomes first 3 and count 3.
    std::vector<uint32_t> keptBefore(mesh.Indices.size() + 1); // where each old index slot lands
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        for (size_t k = 0; k < 3; ++k) keptBefore[t + k] = uint32_t(kept.size());
        uint32_t a = mesh.Indices[t], b = mesh.Indices[t + 1], c = mesh.Indices[t + 2];
        if (group[a] != group[b] && group[b] != group[c] && group[a] != group[c]) kept.insert(kept.end(), {a, b, c});
    }
    keptBefore[mesh.Indices.size()] = uint32_t(kept.size());
    for (auto& sub : mesh.SubMeshes) {
        // The end must be read before FirstIndex is overwritten. A range that loses all its
        // triangles stays in the list with a count of 0.
        uint32_t end = keptBefore[sub.FirstIndex + sub.IndexCount];
        sub.FirstIndex = keptBefore[sub.FirstIndex];
        sub.IndexCount = end - sub.FirstIndex;
    }
    mesh.Indices = std::move(kept);
    RemoveUnusedVertices(mesh);
}

// Numbers vertices in the order the indices first reach them: indices 5, 2, 5 give vertex 5 number
// 0 and vertex 2 number 1. The rest keep UINT32_MAX and are dropped.
void RemoveUnusedVertices(MeshData& mesh) {
    std::vector<uint32_t> remap(mesh.Positions.size(), UINT32_MAX);
    uint32_t count = 0;
    for (uint32_t i : mesh.Indices)
        if (remap[i] == UINT32_MAX) remap[i] = count++;
    ApplyRemap(mesh, remap, count);
}

} // namespace Art
