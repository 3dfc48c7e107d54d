#pragma once
// Static meshes merged per sector (100 m squares on the ground) and material, so that a city block costs
// a handful of draw calls. Rebuilt when static renderers come, go, are moved (a sector placed after
// loading) or change their draw distances (a new quality level); a batched renderer is not drawn on its
// own. Members share their draw distances. Renderers with overrides or transparent materials stay out.

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace Engine {

class MeshRenderer;

class StaticBatches {
public:
    static constexpr float SectorSize = 100; ///< metres

    struct Batch {
        IVec2 Sector;
        std::shared_ptr<Material> SharedMaterial;
        std::shared_ptr<Mesh> Merged; ///< in world space
        Bounds WorldBounds;
        bool CastShadows = true;
        int Layer = 0;
        Vec2 DrawDistance{0, Math::Infinity}; ///< shared by every member
    };

    /// Brings the batches up to date with the enabled static renderers; cheap when nothing changed.
    void Update();
    const std::vector<Batch>& Batches() const { return batches_; }
    bool Contains(const MeshRenderer* renderer) const { return members_.contains(renderer); }
    static IVec2 SectorOf(Vec3 position);
    /// How often the batches were remade; a rising count in steady play means a "static" object moves.
    size_t Rebuilds() const { return rebuilds_; }

private:
    void Rebuild(const std::vector<MeshRenderer*>& renderers);

    std::vector<Batch> batches_;
    std::unordered_set<const MeshRenderer*> members_;
    std::vector<MeshRenderer*> lastSet_;
    std::vector<uint64_t> lastVersions_; ///< transform versions of lastSet_, to spot moves
    std::vector<Vec2> lastRanges_;       ///< draw distances of lastSet_
    size_t rebuilds_ = 0;
};

} // namespace Engine
