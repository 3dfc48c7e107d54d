#pragma once
// Static meshes merged per sector (100 m squares on the ground) and material, so that a city block costs
// a handful of draw calls. Rebuilt when static renderers come, go, are moved (a sector placed after
// loading) or change their draw distances (a new quality level); a batched renderer is not drawn on its
// own. Members share their draw distances. Renderers with overrides or transparent materials stay out.
// A rebuild merges only the batches whose members changed and takes the others over as they are, so a new
// quality level merges nothing; a member whose mesh can make its geometry again lets it go once merged.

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
    /// How many batches were merged from their members' geometry, in all the rebuilds.
    size_t Merges() const { return merges_; }

private:
    /// One member's sub-mesh as a batch was merged from it: the same renderer, geometry and place give the
    /// same vertices.
    struct MergedPart {
        uint32_t Renderer = 0, Generation = 0;
        uint64_t Geometry = 0, Placed = 0;
        size_t SubMesh = 0;
        auto operator<=>(const MergedPart&) const = default;
    };

    void Rebuild(const std::vector<MeshRenderer*>& renderers);

    std::vector<Batch> batches_;
    std::vector<std::vector<MergedPart>> madeFrom_; ///< of each batch
    std::unordered_set<const MeshRenderer*> members_;
    std::vector<MeshRenderer*> lastSet_;
    std::vector<uint64_t> lastVersions_; ///< transform versions of lastSet_, to spot moves
    std::vector<Vec2> lastRanges_;       ///< draw distances of lastSet_
    size_t rebuilds_ = 0, merges_ = 0;
};

} // namespace Engine
