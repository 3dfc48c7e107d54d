#pragma once
// A flat picture in the world: a billboard that turns to the camera (map icons, glows, distant trees) or a
// quad fixed to its object (signs, decals). A cell of a sprite sheet is picked with Frame.

#include "engine/render/QuadRenderer.h"

namespace Engine {

class SpriteRenderer : public QuadRenderer {
public:
    static void Describe(Fields& fields);

    Vec2 Size{1, 1}; ///< metres, before the object's scale
    Color Tint;
    bool Billboard = true;    ///< faces the camera; otherwise lies on the object's xy plane facing -z
    bool KeepUpright = false; ///< a billboard turns about the world's up axis only (trees, people far off)
    Vec4 Frame{0, 0, 1, 1};   ///< UV rectangle: min u, min v, max u, max v

    /// Picks cell `index` of a sheet of `columns` x `rows`, counting from the top left.
    void SetSheetCell(int columns, int rows, int index);

    Bounds WorldBounds() const override;
    void AddQuads(const DrawContext& context) const override;
};

} // namespace Engine
