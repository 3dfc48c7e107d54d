/*
 * Bends a mesh by its bones: SkinMatrices joins each bone's current matrix with its bind pose, and
 * Draw passes the results to the shader for each run of sub-meshes. Culling and near hiding work
 * from bone positions, not from the bent vertices. BindToCurrentPose has to run while the bones
 * stand in the rest pose, since later movement is measured against it.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Shader.h"

namespace Engine {

static const bool skinnedMeshRendererRegistered = Engine::Register<SkinnedMeshRenderer>();

void SkinnedMeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("Bones", &SkinnedMeshRenderer::Bones)
        .Add("BoundsPadding", &SkinnedMeshRenderer::BoundsPadding)
        .Add("HideNearerThan", &SkinnedMeshRenderer::HideNearerThan);
}

void SkinnedMeshRenderer::BindToCurrentPose() {
    const Mat4& meshToWorld = GetTransform().LocalToWorld();
    BindPoses.clear();
    // A missing bone still adds an entry, because BindPoses and Bones share their indices.
    for (const Ref<Transform>& bone : Bones)
        BindPoses.push_back(bone ? bone->WorldToLocal() * meshToWorld : Mat4(1.0f));
}

std::vector<Mat4> SkinnedMeshRenderer::SkinMatrices() const {
    // Entries start as the renderer's own matrix, so vertices of a missing bone follow the
    // renderer. With 70 bones, 64 matrices are returned.
    std::vector<Mat4> matrices(std::min(Bones.size(), MaxBones), GetTransform().LocalToWorld());
    for (size_t i = 0; i < matrices.size(); ++i)
        if (Transform* bone = Bones[i].Get())
            matrices[i] = bone->LocalToWorld() * (i < BindPoses.size() ? BindPoses[i] : Mat4(1.0f));
    return matrices;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!SharedMesh) return {};
    Bounds bounds;
    for (const Ref<Transform>& bone : Bones)
        if (Transform* b = bone.Get()) bounds.Encapsulate(b->Position());
    // Without a single live bone, the mesh's own box is used instead.
    if (bounds.Empty()) return SharedMesh->LocalBounds().Transformed(GetTransform().LocalToWorld());
    // A limb reaches past its bone's origin by up to the mesh's own size.
    Vec3 size = SharedMesh->LocalBounds().Size() * GetTransform().LossyScale();
    // A mesh whose longest scaled side is 2 m, with the default padding, expands by 0.5 + 0.5 * 2
    // = 1.5.
    bounds.Expand(BoundsPadding + 0.5f * std::max({size.x, size.y, size.z}));
    return bounds;
}

bool SkinnedMeshRenderer::HiddenFrom(Vec3 eye) const {
    if (HideNearerThan <= 0) return false;
    const float nearest = HideNearerThan * HideNearerThan;
    for (const Ref<Transform>& bone : Bones)
        if (Transform* b = bone.Get(); b && Math::LengthSquared(b->Position() - eye) < nearest) return true;
    return false;
}

void SkinnedMeshRenderer::Draw(DrawContext& context) {
    if (!SharedMesh || Materials.empty() || !SharedMesh->Bind()) return;
    if (context.Pass == DrawPass::Shadow && !CastShadows) return;
    if (Bones.size() > MaxBones && !warnedBones_) {
        Log::Warning("{} has {} bones; only {} are drawn", DebugName(), Bones.size(), MaxBones);
        warnedBones_ = true;
    }
    // Rows of each affine matrix: three vectors a bone keeps the uniform space within the GL ES minimum.
    std::vector<Vec4> rows;
    rows.reserve(MaxBones * 3);
    for (const Mat4& m : SkinMatrices()) {
        // GLM indexes columns, so the transpose makes t[0] to t[2] the first three rows; the
        // fourth is 0, 0, 0, 1 in an affine matrix and is left out.
        Mat4 t = glm::transpose(m);
        rows.push_back(t[0]);
        rows.push_back(t[1]);
        rows.push_back(t[2]);
    }
    if (rows.empty()) rows = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (size_t i = 0, end; i < SharedMesh->SubMeshCount(); i = end) {
        // Set before the skips below, so a run without a material or shader is still stepped over.
        end = context.SubMeshRun(*SharedMesh, *this, i, &Overrides());
        const Material* material = SlotMaterial(SharedMesh->SubMesh(i).Material);
        if (!material) continue;
        Shader* shader = context.Bind(*material, {.Skinned = true}, &Overrides());
        if (!shader) continue;
        shader->SetArray("uBoneRows", rows);
        // The bone matrices already lead to world space; a model matrix here would apply the
        // transform twice.
        shader->Set("uModel", Mat4(1.0f));
        SharedMesh->DrawSubMeshes(i, end);
        context.Counted(SharedMesh->SubMeshTriangles(i, end));
    }
}

} // namespace Engine
