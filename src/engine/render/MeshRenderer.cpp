#include "engine/render/MeshRenderer.h"

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Shader.h"

namespace Engine {

static const bool meshRendererRegistered = Engine::Register<MeshRenderer>();

void MeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("Mesh", &MeshRenderer::SharedMesh).Add("Static", &MeshRenderer::Static);
}

Bounds MeshRenderer::WorldBounds() const {
    if (!SharedMesh) return {};
    const Transform& t = GetTransform();
    if (boundsVersion_ != t.Version() || boundsMesh_ != SharedMesh.get()) {
        worldBounds_ = SharedMesh->LocalBounds().Transformed(t.LocalToWorld());
        boundsVersion_ = t.Version();
        boundsMesh_ = SharedMesh.get();
    }
    return worldBounds_;
}

bool MeshRenderer::Instanceable() const {
    return SharedMesh && Overrides().Empty() && !Materials.empty() && !Transparent();
}

void MeshRenderer::Draw(DrawContext& context) {
    if (!SharedMesh || Materials.empty() || !SharedMesh->Bind()) return;
    if (context.Pass == DrawPass::Shadow && !CastShadows) return;
    const Mat4& model = GetTransform().LocalToWorld();
    for (size_t i = 0; i < SharedMesh->SubMeshCount(); ++i) {
        const MeshData::SubMesh& sub = SharedMesh->SubMesh(i);
        const auto& material = Materials[std::min(size_t(std::max(sub.Material, 0)), Materials.size() - 1)];
        if (!material) continue;
        Shader* shader = context.Bind(*material, {}, &Overrides());
        if (!shader) continue;
        shader->Set("uModel", model);
        SharedMesh->DrawSubMesh(i);
        context.Counted(sub.IndexCount / 3);
    }
}

void MeshRenderer::DrawInstanced(DrawContext& context, std::span<MeshRenderer* const> group) {
    if (group.empty()) return;
    MeshRenderer& first = *group.front();
    if (!first.SharedMesh->Bind()) return;
    std::vector<Mat4> matrices;
    matrices.reserve(group.size());
    for (MeshRenderer* renderer : group)
        if (context.Pass == DrawPass::Color || renderer->CastShadows)
            matrices.push_back(renderer->GetTransform().LocalToWorld());
    if (matrices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, context.InstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(matrices.size() * sizeof(Mat4)), matrices.data(), GL_STREAM_DRAW);
    first.SharedMesh->BindInstanceMatrices(context.InstanceBuffer);
    for (size_t i = 0; i < first.SharedMesh->SubMeshCount(); ++i) {
        const MeshData::SubMesh& sub = first.SharedMesh->SubMesh(i);
        const auto& material = first.Materials[std::min(size_t(std::max(sub.Material, 0)), first.Materials.size() - 1)];
        if (!material) continue;
        Shader* shader = context.Bind(*material, {.Instanced = true});
        if (!shader) continue;
        first.SharedMesh->DrawSubMesh(i, int(matrices.size()));
        context.Counted(sub.IndexCount / 3, int(matrices.size()));
    }
}

} // namespace Engine
