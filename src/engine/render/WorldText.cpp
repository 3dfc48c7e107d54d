/*
 * Lays out a string with the installed font, centres its glyph quads on the object and draws them
 * in the colour pass. One font serves all the texts: SetFont stores the layout function and builds
 * a material around the atlas, and Draw does nothing until both are there. The quads go through
 * the context's shared dynamic geometry, which is cleared and refilled for each text.
 */
#include "engine/render/WorldText.h"

#include "engine/render/DynamicGeometry.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool worldTextRegistered = Engine::Register<WorldText>();

namespace {
struct Font {
    std::shared_ptr<Material> GlyphMaterial;
    TextLayout Layout;
};
Font& CurrentFont() {
    static Font font;
    return font;
}
} // namespace

void WorldText::Describe(Fields& fields) {
    fields.Add("Text", &WorldText::Text)
        .Add("LineHeight", &WorldText::LineHeight)
        .Add("TextColor", &WorldText::TextColor)
        .Add("Billboard", &WorldText::Billboard);
}

void WorldText::SetFont(std::shared_ptr<Texture> atlas, TextLayout layout) {
    Font& font = CurrentFont();
    font.Layout = std::move(layout);
    font.GlyphMaterial = Material::Make({1, 1, 1, 1}, ShaderKind::Unlit);
    font.GlyphMaterial->Name = "WorldText";
    font.GlyphMaterial->Blend = BlendMode::Fade;
    font.GlyphMaterial->MainTexture = std::move(atlas);
}

// An empty layout function counts as no font, since calling one would throw.
bool WorldText::HasFont() { return CurrentFont().Layout && CurrentFont().GlyphMaterial; }

Bounds WorldText::WorldBounds() const {
    if (Text.empty()) return {};
    // Generous: about one line height a character, without asking the font.
    float reach = LineHeight * (0.5f + 0.3f * float(Text.size())) * GetTransform().LossyScale().x;
    // A cube, so that it holds whichever way the text turns. Five one-byte characters at 0.5 m and
    // scale 1 reach 0.5 * (0.5 + 1.5) = 1 m each way; longer UTF-8 characters count once per byte
    // and only widen it.
    return Bounds::FromCenter(GetTransform().Position(), Vec3(2 * reach));
}

void WorldText::Draw(DrawContext& context) {
    if (context.Pass != DrawPass::Color || Text.empty() || !HasFont()) return;
    const Font& font = CurrentFont();
    std::vector<GlyphQuad> glyphs = font.Layout(Text);
    // Without a glyph the limits below would stay infinite and the centre would not be a number.
    if (glyphs.empty()) return;
    // Centre the line on the object.
    Vec2 low{Math::Infinity}, high{-Math::Infinity};
    for (const GlyphQuad& g : glyphs) {
        low = glm::min(low, g.Min);
        high = glm::max(high, g.Max);
    }
    // Glyphs spanning (0, -0.2) to (2, 0.8) have their centre at (1, 0.3), which lands on the
    // object's position.
    Vec2 centre = (low + high) * 0.5f;
    const Transform& t = GetTransform();
    // The x scale sizes both directions, so uneven scaling does not stretch the letters.
    float scale = LineHeight * t.LossyScale().x;
    Vec3 right = (Billboard ? context.CameraRight : t.Right()) * scale;
    Vec3 up = (Billboard ? context.CameraUp : t.Up()) * scale;
    Vec3 origin = t.Position();
    DynamicGeometry& geometry = *context.Dynamic;
    geometry.Clear();
    for (const GlyphQuad& g : glyphs) {
        auto at = [&](float x, float y) { return origin + right * (x - centre.x) + up * (y - centre.y); };
        const Vec3 corners[4] = {at(g.Min.x, g.Min.y), at(g.Min.x, g.Max.y), at(g.Max.x, g.Max.y),
                                 at(g.Max.x, g.Min.y)};
        geometry.AddQuad(corners, g.UV, TextColor);
    }
    const Material& material = Materials.empty() || !Materials[0] ? *font.GlyphMaterial : *Materials[0];
    Shader* shader = context.Bind(material, {.TwoSided = true}, &Overrides());
    if (!shader) return;
    // The corners are already in world space.
    shader->Set("uModel", Mat4(1.0f));
    geometry.Draw();
    context.Counted(geometry.TriangleCount());
}

} // namespace Engine
