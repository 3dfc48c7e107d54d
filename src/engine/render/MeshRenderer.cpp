/*
 * Draws a mesh with a material for each sub-mesh, either alone through Draw or as a group through
 * DrawInstanced. DrawsWith is the test for sharing a group: DrawInstanced takes the mesh, the
 * materials and the choice of overrides from the front renderer alone, so the others have to agree
 * with it. Both loops ask context.SubMeshRun how far a run of sub-meshes reaches and draw that run
 * in one call.
 */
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
    // The cached box is kept while both the transform's version and the mesh pointer are
    // unchanged.
    if (boundsVersion_ != t.Version() || boundsMesh_ != SharedMesh.get()) {
        worldBounds_ = SharedMesh->LocalBounds().Transformed(t.LocalToWorld());
        boundsVersion_ = t.Version();
        boundsMesh_ = SharedMesh.get();
    }
    return worldBounds_;
}

// Needs a mesh. The index is a sub-mesh's, which names the material slot; the result may be null,
// and callers skip it then.
const Material* MeshRenderer::SubMeshMaterial(size_t index) const {
    return SlotMaterial(SharedMesh->SubMesh(index).Material);
}

bool MeshRenderer::Transparent() const {
    if (!SharedMesh || Materials.empty()) return Renderer::Transparent();
    for (size_t i = 0; i < SharedMesh->SubMeshCount(); ++i)
        if (const Material* material = SubMeshMaterial(i); material && SeenThrough(*material)) return true;
    return false;
}

// An instance carries only its matrix and tint. Overrides of texture offset, texture scale or
// properties hold for a whole draw call, so a renderer that has them must be drawn alone.
bool MeshRenderer::Instanceable() const {
    return SharedMesh && !Materials.empty() && !Overrides().TextureOffset && !Overrides().TextureScale &&
           Overrides().Properties.empty() && (!Transparent() || !Overrides().Tint);
}

bool MeshRenderer::DrawsWith(const MeshRenderer& other) const {
    // Having a tint must match even where its value may differ: a tinted front renderer makes
    // DrawInstanced replace the material's colour with white, and an untinted one in that group
    // would lose its colour.
    return Instanceable() && other.Instanceable() && SharedMesh == other.SharedMesh && Materials == other.Materials &&
           Overrides().Tint.has_value() == other.Overrides().Tint.has_value() && Transparent() == other.Transparent();
}

void MeshRenderer::Draw(DrawContext& context) {
    if (!SharedMesh || Materials.empty() || !SharedMesh->Bind()) return;
    if (context.Pass == DrawPass::Shadow && !CastShadows) return;
    const Mat4& model = GetTransform().LocalToWorld();
    // The loop moves on to end, so a skipped material skips its whole run.
    for (size_t i = 0, end; i < SharedMesh->SubMeshCount(); i = end) {
        end = context.SubMeshRun(*SharedMesh, *this, i, &Overrides());
        const Material* material = SubMeshMaterial(i);
        if (!material) continue;
        Shader* shader = context.Bind(*material, {}, &Overrides());
        if (!shader) continue;
        shader->Set("uModel", model);
        SharedMesh->DrawSubMeshes(i, end);
        context.Counted(SharedMesh->SubMeshTriangles(i, end));
    }
}

void MeshRenderer::DrawInstanced(DrawContext& context, std::span<MeshRenderer* const> group) {
    if (group.empty()) return;
    MeshRenderer& first = *group.front();
    if (!first.SharedMesh->Bind()) return;
    static std::vector<Mesh::Instance> instances; // kept from call to call: drawing allocates nothing
    instances.clear();
    for (MeshRenderer* renderer : group)
        if (context.Pass == DrawPass::Color || renderer->CastShadows)
            instances.push_back(
                {renderer->GetTransform().LocalToWorld(), renderer->Overrides().Tint.value_or(Color{}).ToVec4()});
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, context.InstanceBuffer);
    // Replaces the buffer's whole contents, so one buffer can serve group after group.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Mesh::Instance)), instances.data(),
                 GL_STREAM_DRAW);
    // Comes after Bind, since it writes into the mesh's bound vertex array.
    first.SharedMesh->BindInstances(context.InstanceBuffer);
    // Tinted instances draw their own colour in place of the material's, which the white tint leaves alone.
    static const MaterialOverrides untinted{.Tint = Color{}}; // white
    const MaterialOverrides* overrides = first.Overrides().Tint ? &untinted : nullptr;
    const Mesh& mesh = *first.SharedMesh;
    for (size_t i = 0, end; i < mesh.SubMeshCount(); i = end) {
        end = context.SubMeshRun(mesh, first, i, overrides);
        const Material* material = first.SubMeshMaterial(i);
        if (!material) continue;
        Shader* shader = context.Bind(*material, {.Instanced = true}, overrides);
        if (!shader) continue;
        mesh.DrawSubMeshes(i, end, int(instances.size()));
        context.Counted(mesh.SubMeshTriangles(i, end), int(instances.size()));
    }
}

} // namespace Engine
