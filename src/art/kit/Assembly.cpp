/*
 * Keeps a transformed copy of each added part, then merges them in Build with one pass over the
 * parts per material, so that a material's indices lie in one unbroken range.
 */
#include "art/kit/Assembly.h"

#include "art/kit/MeshOps.h"

#include <algorithm>

namespace Art {

Assembly& Assembly::Add(const MeshData& part, int material, const Mat4& transform) {
    MeshData placed = Transformed(part, transform);
    placed.SubMeshes.clear();
    parts_.push_back({std::move(placed), material});
    return *this;
}

Assembly& Assembly::Add(const MeshData& part, int material, Vec3 position, Quat rotation, Vec3 scale) {
    return Add(part, material, Math::TRS(position, rotation, scale));
}

MeshData Assembly::Build(std::string name) const {
    std::vector<int> materials;
    for (auto& part : parts_)
        if (std::find(materials.begin(), materials.end(), part.Material) == materials.end())
            materials.push_back(part.Material);
    MeshData out;
    out.Name = std::move(name);
    std::vector<MeshData::SubMesh> ranges;
    // Parts added with materials 2, 0, 2 give two ranges: the first and third parts under 2, then
    // the second under 0.
    for (int material : materials) {
        uint32_t first = uint32_t(out.Indices.size());
        for (auto& part : parts_)
            if (part.Material == material) out.Append(part.Mesh);
        ranges.push_back({first, uint32_t(out.Indices.size()) - first, material});
    }
    // Set after the last Append, so the list holds these ranges alone.
    out.SubMeshes = std::move(ranges);
    return out;
}

} // namespace Art
