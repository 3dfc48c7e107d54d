#pragma once
// Draws a mesh bent by bones on the GPU. Bones are ordinary transforms that animation (or code) moves;
// they are read when drawing, after the late update. The mesh can be swapped at run time (clothes,
// bodies) as long as it was bound to the same bones.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    static void Describe(Fields& fields);
    /// The bone count the shaders hold; bones past it are ignored (logged once).
    static constexpr size_t MaxBones = 64;

    std::shared_ptr<Mesh> SharedMesh;
    std::vector<Ref<Transform>> Bones; ///< index i moves the vertices whose bone index is i
    std::vector<Mat4> BindPoses;       ///< per bone: mesh space to the bone's space in the rest pose
    float BoundsPadding = 0.5f;        ///< metres added around the bones for the culling box
    /// Metres: not drawn while the camera is nearer than this to one of its bones (0: drawn however near). A
    /// body brushing past the lens would otherwise fill a corner of the picture.
    float HideNearerThan = 0;

    void SetMesh(std::shared_ptr<Mesh> mesh) { SharedMesh = std::move(mesh); }
    /// Bind poses from the bones where they stand now, relative to this renderer's transform.
    void BindToCurrentPose();
    /// The skinning matrices for the current bone poses (mesh space to world space).
    std::vector<Mat4> SkinMatrices() const;

    Bounds WorldBounds() const override;
    bool HiddenFrom(Vec3 eye) const override;
    void Draw(DrawContext& context) override;

private:
    bool warnedBones_ = false;
};

} // namespace Engine
