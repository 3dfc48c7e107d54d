/*
 * Draws a flat square around the object's position, rebuilt on each draw in the context's shared
 * dynamic geometry and multiplied over what is already there. The first material slot is used when
 * filled; otherwise a round-patterned material is made on first need and shared.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/DynamicGeometry.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool blobShadowRegistered = Engine::Register<BlobShadow>();

namespace {

/// A radial falloff, dark in the middle and clear at the rim, shared by every blob.
std::shared_ptr<Material> BlobMaterial() {
    static std::shared_ptr<Material> material = [] {
        auto m = Material::Make({0.12f, 0.13f, 0.2f, 1}, ShaderKind::Unlit);
        m->Name = "BlobShadow";
        m->Blend = BlendMode::Multiply;
        m->MainTexture = MaterialLibrary::PatternTexture(TexturePattern::Round);
        return m;
    }();
    return material;
}

} // namespace

void BlobShadow::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("Radius", &BlobShadow::Radius).Add("Darkness", &BlobShadow::Darkness).Add("Lift", &BlobShadow::Lift);
}

Bounds BlobShadow::WorldBounds() const {
    return Bounds::FromCenter(GetTransform().Position(), Vec3(Radius * 2, 0.2f, Radius * 2));
}

void BlobShadow::Draw(DrawContext& context) {
    if (context.Pass != DrawPass::Color || context.ShadowMaps) return;
    // The conditional yields a shared_ptr copy whose life the reference extends, so the material
    // stays held until the draw ends.
    const std::shared_ptr<Material>& material = Materials.empty() || !Materials[0] ? BlobMaterial() : Materials[0];
    Vec3 c = GetTransform().Position() + Vec3(0, Lift, 0);
    Vec3 r{Radius, 0, 0}, f{0, 0, Radius};
    const Vec3 corners[4] = {c - r - f, c - r + f, c + r + f, c + r - f};
    DynamicGeometry& geometry = *context.Dynamic;
    geometry.Clear();
    // Darkness travels as the vertex alpha, so blobs of different darkness can share one material.
    geometry.AddQuad(corners, {0, 0, 1, 1}, {1, 1, 1, Darkness});
    Shader* shader = context.Bind(*material, {.TwoSided = true}, &Overrides());
    if (!shader) return;
    // The corners are already in world space, hence the identity model matrix.
    shader->Set("uModel", Mat4(1.0f));
    geometry.Draw();
    context.Counted(geometry.TriangleCount());
}

} // namespace Engine
