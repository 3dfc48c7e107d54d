/*
 * Builds one quad around the transform's position, spanned by the camera's axes or the transform's
 * own, and picks its texture rectangle from a sheet.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawContext.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool spriteRendererRegistered = Engine::Register<SpriteRenderer>();

void SpriteRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("Size", &SpriteRenderer::Size)
        .Add("Tint", &SpriteRenderer::Tint)
        .Add("Billboard", &SpriteRenderer::Billboard)
        .Add("KeepUpright", &SpriteRenderer::KeepUpright)
        .Add("Frame", &SpriteRenderer::Frame);
}

void SpriteRenderer::SetSheetCell(int columns, int rows, int index) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // Wraps in both directions: in a sheet of 4 by 2, index -1 becomes 7 and 8 becomes 0.
    index = ((index % (columns * rows)) + columns * rows) % (columns * rows);
    float w = 1.0f / float(columns), h = 1.0f / float(rows);
    // Cells count from the top row while v grows upwards: index 5 of 4 by 2 is column 1, row 1,
    // giving u = 0.25 and v = 0.
    float u = float(index % columns) * w, v = 1.0f - float(index / columns + 1) * h;
    Frame = {u, v, u + w, v + h};
}

Bounds SpriteRenderer::WorldBounds() const {
    Vec3 scale = GetTransform().LossyScale();
    // Half the diagonal covers the quad however it is turned: 3 by 4 gives 2.5.
    float radius = 0.5f * glm::length(Size * Vec2(scale.x, scale.y));
    return Bounds::FromCenter(GetTransform().Position(), Vec3(2 * radius));
}

void SpriteRenderer::AddQuads(const DrawContext& context) const {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Vec3 right, up;
    if (Billboard) {
        right = context.CameraRight;
        up = KeepUpright ? Math::Up : context.CameraUp;
        // Taken from world up rather than the camera's right, so the quad stays vertical when the
        // camera rolls or pitches.
        if (KeepUpright) right = Math::Normalize(Math::Cross(Math::Up, context.CameraForward));
    } else {
        right = t.Right();
        up = t.Up();
    }
    right *= 0.5f * Size.x * scale.x;
    up *= 0.5f * Size.y * scale.y;
    Vec3 c = t.Position();
    const Vec3 corners[4] = {c - right - up, c - right + up, c + right + up, c + right - up};
    context.Dynamic->AddQuad(corners, Frame, Tint);
}

} // namespace Engine
