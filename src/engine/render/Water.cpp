/*
 * Draws a water surface in the colour pass, either a grid it makes itself or a mesh given through
 * SetSurface. The grid and the fallback material are made on the first draw that needs them, and
 * the colours and wave settings go to the shader on each draw.
 */
#include "engine/render/Water.h"

#include "engine/render/MeshShapes.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool waterRegistered = Engine::Register<Water>({.PlacedBy = Engine::Placement::Code});

void Water::Describe(Fields& fields) {
    fields.Add("Size", &Water::Size)
        .Add("Cells", &Water::Cells)
        .Add("Deep", &Water::Deep)
        .Add("Shallow", &Water::Shallow)
        .Add("ShoreDepth", &Water::ShoreDepth)
        .Add("WaveHeight", &Water::WaveHeight)
        .Add("WaveLength", &Water::WaveLength)
        .Add("WaveSpeed", &Water::WaveSpeed);
}

Bounds Water::WorldBounds() const {
    Vec3 scale = GetTransform().LossyScale();
    // Height ignores the object's scale: waves of 0.12 m give a box 0.58 m high, and flat water
    // still gets 0.1 m.
    Vec3 size{Size.x * scale.x, WaveHeight * 4 + 0.1f, Size.y * scale.z};
    return Bounds::FromCenter(GetTransform().Position(), size);
}

void Water::Draw(DrawContext& context) {
    if (context.Pass != DrawPass::Color) return;
    // A given surface is left alone; clearing it with null leaves no grid, so the next draw makes
    // one.
    if (!custom_ && (!grid_ || gridSize_ != Size || gridCells_ != Cells)) {
        grid_ = Mesh::Make(MeshShapes::Grid(Size, Cells));
        gridSize_ = Size;
        gridCells_ = Cells;
    }
    if (!material_) {
        material_ = Material::Make(Deep, ShaderKind::Water);
        material_->Name = "Water";
        material_->Blend = BlendMode::Fade;
    }
    // Set again on each draw, so that a changed Deep shows without a new material.
    material_->MainColor = Deep;
    const Material& material = Materials.empty() || !Materials[0] ? *material_ : *Materials[0];
    if (!grid_->Bind()) return;
    Shader* shader = context.Bind(material, {}, &Overrides());
    if (!shader) return;
    shader->Set("uModel", GetTransform().LocalToWorld());
    shader->Set("uShallow", Shallow);
    shader->Set("uShoreDepth", std::max(ShoreDepth, 0.01f));
    shader->Set("uWave", Vec4(WaveHeight, std::max(WaveLength, 0.5f), WaveSpeed, 0));
    grid_->DrawSubMesh(0);
    context.Counted(grid_->TriangleCount());
}

} // namespace Engine
