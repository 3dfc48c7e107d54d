#include "engine/render/StaticBatches.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

#include <map>
#include <tuple>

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

void StaticBatches::Rebuild(const std::vector<MeshRenderer*>& renderers) {
    lastSet_ = renderers;
    ++rebuilds_;
    batches_.clear();
    members_.clear();
    // Key: sector, material, shadow casting, layer and draw distances, so that a batch culls and filters as one
    // renderer.
    using Key = std::tuple<int, int, const Material*, bool, int, float, float>;
    std::map<Key, size_t> index;
    std::vector<MeshData> merged;
    for (MeshRenderer* renderer : renderers) {
        const Mesh& mesh = *renderer->SharedMesh;
        IVec2 sector = SectorOf(renderer->WorldBounds().Center());
        const Mat4& toWorld = renderer->GetTransform().LocalToWorld();
        for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
            const MeshData::SubMesh& sub = mesh.SubMesh(s);
            const auto& material =
                renderer->Materials[std::min(size_t(std::max(sub.Material, 0)), renderer->Materials.size() - 1)];
            if (!material) continue;
            Vec2 range = renderer->DrawDistance;
            Key key{sector.x, sector.y, material.get(), renderer->CastShadows, renderer->Owner().Layer(),
                    range.x,  range.y};
            auto [at, added] = index.try_emplace(key, batches_.size());
            if (added) {
                batches_.push_back(
                    {sector, material, nullptr, {}, renderer->CastShadows, renderer->Owner().Layer(), range});
                merged.emplace_back().Name = "Sector";
            }
            // Only this sub-mesh's triangles, so that each batch holds one material.
            MeshData part = mesh.Data();
            part.Indices.assign(mesh.Data().Indices.begin() + sub.FirstIndex,
                                mesh.Data().Indices.begin() + sub.FirstIndex + sub.IndexCount);
            part.SubMeshes.clear();
            part.Bones.clear();
            part.Weights.clear();
            merged[at->second].Append(part, toWorld);
        }
        members_.insert(renderer);
    }
    for (size_t i = 0; i < batches_.size(); ++i) {
        merged[i].SubMeshes.clear();
        batches_[i].WorldBounds = merged[i].ComputeBounds();
        batches_[i].Merged = Mesh::Make(std::move(merged[i]));
        // Only ever drawn, and made again by the next graphics: its copy on the CPU would only take room.
        batches_[i].Merged->KeepOnDeviceOnly();
    }
}

} // namespace Engine
