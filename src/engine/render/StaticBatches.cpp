#include "engine/render/StaticBatches.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace Engine {

IVec2 StaticBatches::SectorOf(Vec3 p) {
    return {Math::FloorToInt(p.x / SectorSize), Math::FloorToInt(p.z / SectorSize)};
}

void StaticBatches::Update() {
    std::vector<MeshRenderer*> current;
    for (Renderer* renderer : Renderer::AllEnabled())
        if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer);
            mesh && mesh->Static && mesh->SharedMesh && mesh->Overrides().Empty() && !mesh->Transparent())
            current.push_back(mesh);
    std::sort(current.begin(), current.end());
    std::vector<uint64_t> versions;
    std::vector<Vec2> ranges;
    versions.reserve(current.size());
    ranges.reserve(current.size());
    for (MeshRenderer* renderer : current) {
        versions.push_back(renderer->GetTransform().Version());
        ranges.push_back(renderer->DrawDistance);
    }
    if (current != lastSet_ || versions != lastVersions_ || ranges != lastRanges_) {
        Rebuild(current);
        lastVersions_ = std::move(versions);
        lastRanges_ = std::move(ranges);
    }
}

namespace {

/// Numbers the vertices the sub-mesh's triangles use in the order they are first used: `remap` gives each
/// vertex its new number, `used` lists the vertices by their new number.
void NumberUsedVertices(const MeshData& mesh, const MeshData::SubMesh& sub, std::vector<uint32_t>& remap,
                        std::vector<uint32_t>& used) {
    constexpr uint32_t Unused = ~0u;
    remap.assign(mesh.Positions.size(), Unused);
    used.clear();
    for (size_t i = sub.FirstIndex; i < size_t(sub.FirstIndex) + sub.IndexCount; ++i) {
        uint32_t& number = remap[mesh.Indices[i]];
        if (number != Unused) continue;
        number = uint32_t(used.size());
        used.push_back(mesh.Indices[i]);
    }
}

/// The sub-mesh's triangles with only the vertices they use, after NumberUsedVertices.
MeshData SubMeshAlone(const MeshData& mesh, const MeshData::SubMesh& sub, const std::vector<uint32_t>& remap,
                      const std::vector<uint32_t>& used) {
    MeshData part;
    auto pick = [&](const auto& from, auto& to) {
        if (from.empty()) return;
        to.reserve(used.size());
        for (uint32_t vertex : used) to.push_back(from[vertex]);
    };
    pick(mesh.Positions, part.Positions);
    pick(mesh.Normals, part.Normals);
    pick(mesh.UVs, part.UVs);
    pick(mesh.Colors, part.Colors);
    part.Indices.reserve(sub.IndexCount);
    for (size_t i = sub.FirstIndex; i < size_t(sub.FirstIndex) + sub.IndexCount; ++i)
        part.Indices.push_back(remap[mesh.Indices[i]]);
    return part;
}

} // namespace

void StaticBatches::Rebuild(const std::vector<MeshRenderer*>& renderers) {
    lastSet_ = renderers;
    ++rebuilds_;
    std::map<std::vector<MergedPart>, std::shared_ptr<Mesh>> before;
    for (size_t i = 0; i < batches_.size(); ++i) before.emplace(std::move(madeFrom_[i]), batches_[i].Merged);
    batches_.clear();
    madeFrom_.clear();
    members_.clear();
    // Key: sector, material, shadow casting, layer and draw distances, so that a batch culls and filters as one
    // renderer.
    using Key = std::tuple<int, int, const Material*, bool, int, float, float>;
    std::map<Key, size_t> index;
    struct Part {
        const MeshRenderer* Renderer;
        size_t SubMesh;
    };
    std::vector<std::vector<Part>> parts; // of each batch, in the order they come
    for (MeshRenderer* renderer : renderers) {
        const Mesh& mesh = *renderer->SharedMesh;
        IVec2 sector = SectorOf(renderer->WorldBounds().Center());
        const Handle handle = renderer->GetHandle();
        const uint64_t placed = renderer->GetTransform().Version();
        for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
            const auto& material = renderer->Materials[std::min(size_t(std::max(mesh.SubMesh(s).Material, 0)),
                                                                renderer->Materials.size() - 1)];
            if (!material) continue;
            Vec2 range = renderer->DrawDistance;
            Key key{sector.x, sector.y, material.get(), renderer->CastShadows, renderer->Owner().Layer(),
                    range.x,  range.y};
            auto [at, added] = index.try_emplace(key, batches_.size());
            if (added) {
                batches_.push_back(
                    {sector, material, nullptr, {}, renderer->CastShadows, renderer->Owner().Layer(), range});
                parts.emplace_back();
                madeFrom_.emplace_back();
            }
            parts[at->second].push_back({renderer, s});
            madeFrom_[at->second].push_back({handle.Index, handle.Generation, mesh.GeometryStamp(), placed, s});
        }
        members_.insert(renderer);
    }
    // A batch made of the same parts as one before is that batch, whatever its draw distances now: the merged
    // mesh is kept, on the device already, and its members' geometry is not asked for again.
    std::vector<size_t> toMerge;
    for (size_t i = 0; i < batches_.size(); ++i) {
        auto same = before.find(madeFrom_[i]);
        if (same == before.end()) {
            toMerge.push_back(i);
            continue;
        }
        batches_[i].Merged = same->second;
        batches_[i].WorldBounds = same->second->LocalBounds();
    }
    // A member that can make its geometry again lets it go after the last batch that takes from it, so that the
    // city's sectors are not held twice while their batches are merged.
    std::unordered_map<const Mesh*, size_t> lastUse;
    for (size_t i : toMerge)
        for (const Part& part : parts[i]) lastUse[part.Renderer->SharedMesh.get()] = i;
    // Every batch is held on the CPU until it first draws, so each is merged into room made for it at once, from
    // only the vertices its own triangles use: a mesh's vertices of its other materials, and the slack of
    // growing by doubling, used to make the peak of memory at the start.
    std::vector<uint32_t> remap, used;
    for (size_t i : toMerge) {
        size_t vertices = 0, indices = 0;
        bool normals = false, uvs = false, colours = false;
        for (const Part& part : parts[i]) {
            const MeshData& data = part.Renderer->SharedMesh->Data();
            const MeshData::SubMesh& sub = part.Renderer->SharedMesh->SubMesh(part.SubMesh);
            NumberUsedVertices(data, sub, remap, used);
            vertices += used.size();
            indices += sub.IndexCount;
            normals |= !data.Normals.empty();
            uvs |= !data.UVs.empty();
            colours |= !data.Colors.empty();
        }
        MeshData merged;
        merged.Name = "Sector";
        merged.Positions.reserve(vertices);
        if (normals) merged.Normals.reserve(vertices);
        if (uvs) merged.UVs.reserve(vertices);
        if (colours) merged.Colors.reserve(vertices);
        merged.Indices.reserve(indices);
        for (const Part& part : parts[i]) {
            const MeshData& data = part.Renderer->SharedMesh->Data();
            const MeshData::SubMesh& sub = part.Renderer->SharedMesh->SubMesh(part.SubMesh);
            NumberUsedVertices(data, sub, remap, used);
            merged.Append(SubMeshAlone(data, sub, remap, used), part.Renderer->GetTransform().LocalToWorld());
        }
        for (const Part& part : parts[i])
            if (lastUse[part.Renderer->SharedMesh.get()] == i) part.Renderer->SharedMesh->LetGeometryGo();
        merged.SubMeshes.clear();
        batches_[i].WorldBounds = merged.ComputeBounds();
        batches_[i].Merged = Mesh::Make(std::move(merged));
        // Only ever drawn, and made again by the next graphics: its copy on the CPU would only take room.
        batches_[i].Merged->KeepOnDeviceOnly();
        ++merges_;
    }
}

} // namespace Engine
