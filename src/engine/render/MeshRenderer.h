#pragma once
// Draws a mesh at its object's transform, one material per sub-mesh. A static renderer (buildings,
// roads, props that never move) is merged into its sector's batch when drawing starts; renderers that
// share a mesh and materials and have no overrides are drawn as instances, one call per sub-mesh.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    static void Describe(Fields& fields);

    std::shared_ptr<Mesh> SharedMesh;
    bool Static = false; ///< never moves: may be merged into a sector batch

    Bounds WorldBounds() const override;
    void Draw(DrawContext& context) override;
    /// Draws several renderers that share this one's mesh and materials in one call per sub-mesh.
    static void DrawInstanced(DrawContext& context, std::span<MeshRenderer* const> group);
    /// Can be drawn as an instance with others of the same mesh and material.
    bool Instanceable() const;

private:
    mutable Bounds worldBounds_;
    mutable uint64_t boundsVersion_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;
};

} // namespace Engine
