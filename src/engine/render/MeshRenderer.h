#pragma once
// Draws a mesh at its object's transform, one material per sub-mesh. A static renderer (buildings,
// roads, props that never move) is merged into its sector's batch when drawing starts; renderers that
// share a mesh and materials are drawn as instances, one call per sub-mesh, each instance in its own tint
// (cars of one model in their several paints).

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    static void Describe(Fields& fields);

    std::shared_ptr<Mesh> SharedMesh;
    bool Static = false; ///< never moves: may be merged into a sector batch

    Bounds WorldBounds() const override;
    /// Only the materials its sub-meshes draw with count: a car body shares its list with the glass it leaves
    /// to a renderer of its own.
    bool Transparent() const override;
    void Draw(DrawContext& context) override;
    /// Draws several renderers that share this one's mesh and materials in one call per sub-mesh, in their
    /// order (far to near, for see-through ones).
    static void DrawInstanced(DrawContext& context, std::span<MeshRenderer* const> group);
    /// Can be drawn as an instance with others that it draws with.
    bool Instanceable() const;
    /// One instanced call can draw both: the same mesh in the same materials. Opaque ones may differ in tint
    /// (each instance carries its own); see-through ones may not, since their tint can change their blending.
    bool DrawsWith(const MeshRenderer& other) const;

private:
    const Material* SubMeshMaterial(size_t index) const;

    mutable Bounds worldBounds_;
    mutable uint64_t boundsVersion_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;
};

} // namespace Engine
