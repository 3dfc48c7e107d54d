#pragma once
// Short text shown in the world: damage numbers, name tags, street signs. The glyphs come from the
// interface toolkit's font atlas, which hands its picture and a layout function to SetFont(); until then
// world text draws nothing.

#include "engine/render/Renderer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One glyph's quad in line heights (x right, y up, the line's baseline at y = 0) and its atlas UVs.
struct GlyphQuad {
    Vec2 Min, Max;
    Vec4 UV; ///< min u, min v, max u, max v
};
using TextLayout = std::function<std::vector<GlyphQuad>(std::string_view utf8)>;

class WorldText : public Renderer {
public:
    static void Describe(Fields& fields);

    std::string Text;
    float LineHeight = 0.5f; ///< metres
    Color TextColor;
    bool Billboard = true; ///< faces the camera; otherwise reads along the object's x axis, facing -z

    /// Installs the font: the atlas picture (glyph coverage in alpha) and how a string becomes quads.
    static void SetFont(std::shared_ptr<Texture> atlas, TextLayout layout);
    static bool HasFont();

    Bounds WorldBounds() const override;
    bool Transparent() const override { return true; }
    void Draw(DrawContext& context) override;
};

} // namespace Engine
