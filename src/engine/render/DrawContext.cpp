/*
 * Turns a material and its overrides into a ready shader and GL state, and keeps count of what is
 * drawn. Bind is the centre: it settles the blending, picks the program for the pass, applies
 * state, and sets material values on each call but frame-wide values only when a shader is first
 * met. Drawing code calls Bind, stops on null, sets its model matrix, draws, then reports through
 * Counted. SubMeshRun applies the same casting rule as Bind, so the two have to change together.
 */
#include "engine/render/DrawContext.h"

#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Shader.h"

#include <algorithm>

namespace Engine {

namespace {

// Shadow map and scene depth have units of their own, so binding a material's picture to MainUnit
// does not displace them.
enum TextureUnit { MainUnit = 0, ShadowUnit = 1, DepthUnit = 2 };

// An opaque material fades once its colour's alpha drops below 1, with an override's tint
// replacing the material's colour in the test. A blend mode set on the material wins over alpha.
BlendMode EffectiveBlend(const Material& material, const MaterialOverrides* overrides) {
    if (material.Blend != BlendMode::Opaque) return material.Blend;
    float alpha = overrides && overrides->Tint ? overrides->Tint->a : material.MainColor.a;
    return alpha < 1.0f ? BlendMode::Fade : BlendMode::Opaque;
}

} // namespace

// Finds how many submeshes from `first` on can be drawn together and returns the index after the
// last. If 3 and 4 match submesh 2 but 5 does not, the result is 5. An empty material slot ends a
// run, and as the first one makes a run of its own.
size_t DrawContext::SubMeshRun(const Mesh& mesh, const Renderer& renderer, size_t first,
                               const MaterialOverrides* overrides) const {
    const Material* lead = renderer.SlotMaterial(mesh.SubMesh(first).Material);
    size_t end = first + 1;
    if (!lead) return end;
    // Mirrors the refusal in Bind's shadow pass; if they differed, a run could carry in a submesh
    // that should cast nothing.
    auto casts = [&](const Material& material) {
        return EffectiveBlend(material, overrides) == BlendMode::Opaque && material.Shader != ShaderKind::Water;
    };
    for (; end < mesh.SubMeshCount() && mesh.Follows(end); ++end) {
        const Material* next = renderer.SlotMaterial(mesh.SubMesh(end).Material);
        if (!next) break;
        // In the shadow pass two casters join even when their materials differ; in colour they
        // have to draw alike.
        bool alike = Pass == DrawPass::Shadow ? casts(*lead) && casts(*next) : next == lead || lead->DrawsLike(*next);
        if (!alike) break;
    }
    return end;
}

// One call counts as one draw whatever it repeats: 12 triangles in 50 instances add 600 triangles
// and one instanced draw.
void DrawContext::Counted(size_t triangles, int instances) const {
    if (!Stats) return;
    ++Stats->DrawCalls;
    Stats->Triangles += triangles * size_t(instances);
    if (instances > 1) ++Stats->InstancedDraws;
}

// Leaves the chosen program in use with its state set. Null means there is nothing to draw with,
// and the caller must skip the draw.
Shader* DrawContext::Bind(const Material& material, ShaderVariant variant, const MaterialOverrides* overrides) {
    BlendMode blend = EffectiveBlend(material, overrides);
    bool shadows =
        Pass == DrawPass::Color && material.Shader == ShaderKind::Lit && ShadowMaps && material.ReceiveShadows;
    // Most of the city is plain colour: without a picture the shader reads no texture for each pixel.
    bool textured = Pass == DrawPass::Color && material.MainTexture;
    // Pass, family and switches as one number: the programs are looked up without building names.
    unsigned key = (Pass == DrawPass::Shadow ? 1u : 0u) | unsigned(material.Shader) << 1 | (variant.Skinned ? 8u : 0u) |
                   (variant.Instanced ? 16u : 0u) | (shadows ? 32u : 0u) | (textured ? 64u : 0u);
    // Each define chosen here needs its own bit in the key, or different programs would share one
    // entry. Skinned, shadowed and textured add 8 + 32 + 64 = 104 to the family's bits. The family
    // has two bits, so a ShaderKind of 4 or more would run into the skinned one.
    auto make = [&]() -> Shader& {
        std::vector<std::string> defines;
        if (variant.Skinned) defines.emplace_back("SKINNED");
        if (variant.Instanced) defines.emplace_back("INSTANCED");
        if (shadows) defines.emplace_back("SHADOWS");
        if (textured) defines.emplace_back("TEXTURED");
        if (Pass == DrawPass::Shadow) {
            defines.emplace_back("SHADOW_PASS");
            return Shaders->Get("lit.vert", "shadow.frag", defines);
        }
        switch (material.Shader) {
        case ShaderKind::Unlit:
            return Shaders->Get("lit.vert", "unlit.frag", defines);
        case ShaderKind::Water:
            return Shaders->Get("water.vert", "water.frag", defines);
        case ShaderKind::Lit:
            break;
        }
        return Shaders->Get("lit.vert", "lit.frag", defines);
    };
    RenderState state;
    if (Pass == DrawPass::Shadow) {
        // See-through surfaces and water cast no shadow; leaving here also spares the program
        // lookup.
        if (blend != BlendMode::Opaque || material.Shader == ShaderKind::Water) return nullptr;
        state.CullBack = false; // thin and open meshes still cast
    } else {
        state.Blend = blend;
        // Blended surfaces leave depth alone, so they do not hide what is drawn behind them later.
        state.DepthWrite = blend == BlendMode::Opaque;
        state.CullBack = !material.TwoSided && !variant.TwoSided;
    }
    Shader* shader = &Shaders->Variant(key, make);
    if (!shader->Valid()) return nullptr;
    shader->Use();
    state.Apply();
    // Uniforms stay with their program, so the frame's values are sent once. While a shader is
    // listed here, changes to the context's camera, sun or shadow fields do not reach it.
    if (std::find(prepared_.begin(), prepared_.end(), shader) == prepared_.end()) {
        SetFrameUniforms(*shader);
        prepared_.push_back(shader);
    }
    Color tint = overrides && overrides->Tint ? *overrides->Tint : material.MainColor;
    Vec2 offset = overrides && overrides->TextureOffset ? *overrides->TextureOffset : material.TextureOffset;
    Vec2 scale = overrides && overrides->TextureScale ? *overrides->TextureScale : material.TextureScale;
    shader->Set("uColor", tint);
    shader->Set("uTexST", Vec4(scale, offset));
    shader->Set("uVertexColors", material.VertexColors ? 1.0f : 0.0f);
    shader->Set("uMultiply", blend == BlendMode::Multiply ? 1.0f : 0.0f);
    shader->Set("uAdditive", blend == BlendMode::Additive ? 1.0f : 0.0f);
    if (overrides && !overrides->Properties.empty()) {
        // Merged in a copy, where an override wins over a property of the same name and the shared
        // material stays untouched.
        std::map<std::string, Vec4, std::less<>> properties = material.Properties;
        for (const auto& [name, value] : overrides->Properties) properties.insert_or_assign(name, value);
        shader->SetProperties(properties);
    } else {
        shader->SetProperties(material.Properties);
    }
    if (textured) material.MainTexture->Bind(MainUnit);
    return shader;
}

void DrawContext::SetFrameUniforms(Shader& shader) {
    const Atmosphere& air = Atmosphere::Current();
    shader.Set("uViewProj", ViewProjection);
    shader.Set("uCameraPos", CameraPosition);
    shader.Set("uSunDir", SunDirection);
    shader.Set("uSunColor", SunColor);
    shader.Set("uShadowStrength", ShadowStrength);
    shader.Set("uAmbientSky", air.AmbientSky);
    shader.Set("uAmbientGround", air.AmbientGround);
    shader.Set("uFogColor", air.FogColor);
    shader.Set("uHorizon", air.Horizon);
    shader.Set("uZenith", air.Zenith);
    // Keeps the fog range above zero even when both distances are equal: 60 and 60 become 60 and
    // 60.01.
    float fogEnd = std::max(air.FogEnd, air.FogStart + 0.01f);
    // Fog needs the atmosphere's consent and the camera's; without a View the atmosphere alone
    // decides.
    bool fog = air.Fog && (!View || View->Fog);
    shader.Set("uFog", Vec3(air.FogStart, fogEnd, fog ? 1.0f : 0.0f));
    shader.Set("uTime", Time);
    shader.Set("uClip", Vec2(NearClip, FarClip));
    shader.Set("uTargetSize", TargetSize);
    // A sampler uniform takes the number of a texture unit, not the name of a texture.
    shader.Set("uTexture", int(MainUnit));
    shader.Set("uOrthographic", Orthographic ? 1.0f : 0.0f);
    shader.Set("uHasDepth", SceneDepth ? 1.0f : 0.0f);
    if (ShadowMaps) {
        shader.Set("uShadowMatrix", ShadowMatrix);
        shader.Set("uShadowMap", int(ShadowUnit));
        glActiveTexture(GL_TEXTURE0 + ShadowUnit);
        glBindTexture(GL_TEXTURE_2D, ShadowTexture);
    }
    if (SceneDepth) {
        shader.Set("uSceneDepth", int(DepthUnit));
        glActiveTexture(GL_TEXTURE0 + DepthUnit);
        glBindTexture(GL_TEXTURE_2D, SceneDepth);
    }
}

} // namespace Engine

namespace Engine {
// Draws what the caller has already put into Dynamic. The vertices are taken as world positions,
// and both sides show, so their winding does not matter for culling.
void DrawContext::DrawDynamic(const Material& material, const MaterialOverrides* overrides) {
    Shader* shader = Bind(material, {.TwoSided = true}, overrides);
    if (!shader) return;
    shader->Set("uModel", Mat4(1.0f));
    Dynamic->Draw();
    Counted(Dynamic->TriangleCount());
}
} // namespace Engine
