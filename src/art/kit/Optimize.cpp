/*
 * Reorders meshes for faster drawing and makes lighter versions of them, through meshoptimizer.
 * Both entry points weld first, work on one sub-mesh range at a time so that no triangle leaves
 * its material, and finish with ReorderVertices, which depends on the final index order.
 */
#include "art/kit/Optimize.h"

#include "art/kit/MeshOps.h"

#include <meshoptimizer.h>

namespace Art {
namespace {

// The sub-meshes as ranges, one over everything when there are none.
std::vector<MeshData::SubMesh> Ranges(const MeshData& mesh) {
    if (!mesh.SubMeshes.empty()) return mesh.SubMeshes;
    // The values are first index, index count and material.
    return {{0, uint32_t(mesh.Indices.size()), 0}};
}

template <typename T>
void Reorder(std::vector<T>& values, const std::vector<uint32_t>& remap, size_t count) {
    if (values.empty()) return;
    std::vector<T> out(count);
    // Slots of ~0u belong to vertices that no index uses; they are dropped here, which is how
    // Simplified sheds the vertices its removed triangles leave behind.
    for (size_t i = 0; i < remap.size(); ++i)
        if (remap[i] != ~0u) out[remap[i]] = values[i];
    values = std::move(out);
}

void ReorderVertices(MeshData& mesh) {
    std::vector<uint32_t> remap(mesh.Positions.size());
    size_t count =
        meshopt_optimizeVertexFetchRemap(remap.data(), mesh.Indices.data(), mesh.Indices.size(), mesh.Positions.size());
    Reorder(mesh.Positions, remap, count);
    Reorder(mesh.Normals, remap, count);
    Reorder(mesh.UVs, remap, count);
    Reorder(mesh.Colors, remap, count);
    Reorder(mesh.Bones, remap, count);
    Reorder(mesh.Weights, remap, count);
    // Every attribute array has moved by now, so the indices must follow through the same table.
    meshopt_remapIndexBuffer(mesh.Indices.data(), mesh.Indices.data(), mesh.Indices.size(), remap.data());
}

} // namespace

void Optimize(MeshData& mesh) {
    // Without indices there may be no vertex either, and Positions[0] is read below.
    if (mesh.Indices.empty()) return;
    WeldIdentical(mesh);
    // Overdraw sorting may cost this much more cache misses (1.05 is the usual balance).
    const float overdrawThreshold = 1.05f;
    for (auto& range : Ranges(mesh)) {
        uint32_t* indices = mesh.Indices.data() + range.FirstIndex;
        // The cache order comes first because the overdraw pass starts from it and gives up a
        // little of it. Both passes write back into the range they read.
        meshopt_optimizeVertexCache(indices, indices, range.IndexCount, mesh.Positions.size());
        meshopt_optimizeOverdraw(indices, indices, range.IndexCount, &mesh.Positions[0].x, mesh.Positions.size(),
                                 sizeof(Vec3), overdrawThreshold);
    }
    ReorderVertices(mesh);
}

MeshData Simplified(const MeshData& mesh, float ratio, float maxError) {
    MeshData out = mesh;
    if (out.Indices.empty()) return out;
    WeldIdentical(out);
    std::vector<uint32_t> indices;
    std::vector<MeshData::SubMesh> subs;
    for (auto& range : Ranges(out)) {
        // Sized for the whole range, since the simplifier needs room for the full input, not just
        // for the target.
        std::vector<uint32_t> part(range.IndexCount);
        // Counts whole triangles and rounds down: 30 indices at a ratio of 0.25 are 10 triangles,
        // 2.5 becomes 2, and the target is 6 indices. The error limit may stop the simplifier
        // before it gets there.
        size_t target = size_t(float(range.IndexCount / 3) * ratio) * 3;
        size_t kept =
            meshopt_simplify(part.data(), out.Indices.data() + range.FirstIndex, range.IndexCount, &out.Positions[0].x,
                             out.Positions.size(), sizeof(Vec3), target, maxError, 0, nullptr);
        // The start is the length so far, so this has to come before the insert.
        subs.push_back({uint32_t(indices.size()), uint32_t(kept), range.Material});
        indices.insert(indices.end(), part.begin(), part.begin() + long(kept));
    }
    out.Indices = std::move(indices);
    if (!mesh.SubMeshes.empty()) out.SubMeshes = std::move(subs);
    ReorderVertices(out);
    return out;
}

} // namespace Art
