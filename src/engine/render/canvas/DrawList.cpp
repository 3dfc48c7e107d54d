/*
 * Turns shapes, glyphs and pictures into vertices, indices and runs. Every drawing call packs its
 * measurements into a Vec4 and goes through Quad, which turns the corners and appends four
 * vertices and six indices. RunFor decides whether those indices join the last run or open a new
 * one, so painting order is kept. Turns are worked into the positions at once, while the clip is
 * stored in the run for the renderer to apply.
 */
#include "engine/render/canvas/DrawList.h"

#include <algorithm>

namespace Engine {

namespace {
// Shaped quads grow by this many pixels so that their anti-aliased edge is not cut by the quad.
constexpr float EdgeMargin = 1.0f;
} // namespace

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    // The stacks are emptied too, so a push without its pop does not reach into the next list.
    clips_.clear();
    turns_.clear();
}

void DrawList::PushRotation(Vec2 centre, float degrees) {
    float radians = degrees * Math::Deg2Rad;
    turns_.push_back({centre, std::cos(radians), std::sin(radians)});
}

void DrawList::PopRotation() {
    if (!turns_.empty()) turns_.pop_back();
}

void DrawList::Box(const PixelRect& rect, Color color, float cornerRadius) {
    Vec2 half = rect.Size() * 0.5f;
    // The radius cannot exceed half the shorter side: a 100 x 20 box asked for 16 gets min(16, 50,
    // 10) = 10.
    float radius = std::min({cornerRadius, half.x, half.y});
    Quad(rect, {0, 0}, {1, 1}, color, QuadShape::Box, {half.x, half.y, std::max(radius, 0.0f), 0}, 0, 0);
}

void DrawList::Outline(const PixelRect& rect, Color color, float width, float cornerRadius) {
    Vec2 half = rect.Size() * 0.5f;
    float radius = std::min({cornerRadius, half.x, half.y});
    Quad(rect, {0, 0}, {1, 1}, color, QuadShape::Outline, {half.x, half.y, std::max(radius, 0.0f), width}, 0, 0);
}

void DrawList::Radial(const PixelRect& rect, Color color, float amount, float cornerRadius, float ringWidth) {
    Vec2 half = rect.Size() * 0.5f;
    float radius = std::min({cornerRadius, half.x, half.y});
    Quad(rect, {0, 0}, {1, 1}, color, QuadShape::RadialFill, {half.x, half.y, std::max(radius, 0.0f), ringWidth},
         Math::Clamp01(amount), 0);
}

void DrawList::SoftEdge(const PixelRect& rect, Color color, float width, float cornerRadius) {
    Vec2 half = rect.Size() * 0.5f;
    float radius = std::min({cornerRadius, half.x, half.y});
    // A width below 1 becomes 1, so the fragment stage never gets a fade of zero width.
    Quad(rect, {0, 0}, {1, 1}, color, QuadShape::SoftEdge,
         {half.x, half.y, std::max(radius, 0.0f), std::max(width, 1.0f)}, 0, 0);
}

void DrawList::Glyph(const PixelRect& rect, Vec2 uvMin, Vec2 uvMax, Color color) {
    Vec2 half = rect.Size() * 0.5f;
    Quad(rect, uvMin, uvMax, color, QuadShape::Glyph, {half.x, half.y, 0, 0}, 0, GlyphAtlasTexture);
}

void DrawList::Picture(const PixelRect& rect, uint32_t texture, Vec2 uvMin, Vec2 uvMax, Color tint) {
    Vec2 half = rect.Size() * 0.5f;
    Quad(rect, uvMin, uvMax, tint, QuadShape::Picture, {half.x, half.y, 0, 0}, 0, texture);
}

void DrawList::PushClip(const PixelRect& rect) {
    // Storing the intersection means only the top of the stack has to be consulted. A clip of x
    // 80..140 inside one of 0..100 becomes 80..100; one wholly outside becomes empty, and Quad
    // then drops everything until the pop.
    clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

DrawRun& DrawList::RunFor(uint32_t texture) {
    const PixelRect* clip = CurrentClip();
    if (!runs_.empty()) {
        DrawRun& last = runs_.back();
        bool sameClip = last.Clipped == (clip != nullptr) && (!clip || last.Clip == *clip);
        // Only the last run is a candidate: joining an earlier one would paint this quad beneath
        // those drawn in between. Box, glyph, box therefore makes three runs.
        if (last.Texture == texture && sameClip) return last;
    }
    DrawRun run;
    run.Texture = texture;
    run.Clipped = clip != nullptr;
    if (clip) run.Clip = *clip;
    run.FirstIndex = uint32_t(indices_.size());
    runs_.push_back(run);
    return runs_.back();
}

void DrawList::Quad(const PixelRect& rect, Vec2 uvMin, Vec2 uvMax, Color color, QuadShape shape, Vec4 shaping,
                    float amount, uint32_t texture) {
    if (rect.Empty() || color.a <= 0) return;
    if (const PixelRect* clip = CurrentClip(); clip && !clip->Overlaps(rect)) return;
    bool shaped = shape == QuadShape::Box || shape == QuadShape::Outline || shape == QuadShape::RadialFill ||
                  shape == QuadShape::SoftEdge;
    // Only the geometry grows; the Vec4 keeps the true half size. A 20 x 10 box gets corners at
    // ±11, ±6 but is still shaped with 10, 5.
    float margin = shaped ? EdgeMargin : 0;
    Vec2 center = rect.Center();
    Vec2 half = rect.Size() * 0.5f + margin;
    Vec2 uvHalf = (uvMax - uvMin) * 0.5f;
    Vec2 uvCenter = (uvMin + uvMax) * 0.5f;
    uint32_t base = uint32_t(vertices_.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vec2 kind{float(int(shape)), amount};
    for (Vec2 corner : corners) {
        CanvasVertex v;
        // Local is taken before any turn, so shaping works in the quad's own upright frame.
        v.Local = corner * half;
        v.Position = center + v.Local;
        // The innermost turn first: each was placed in the layout of the turns around it.
        for (auto turn = turns_.rbegin(); turn != turns_.rend(); ++turn) {
            Vec2 d = v.Position - turn->Centre;
            // By 90 degrees about (10, 10), the point (14, 10) has d = (4, 0) and lands on (10,
            // 14).
            v.Position = turn->Centre + Vec2(d.x * turn->Cos - d.y * turn->Sin, d.x * turn->Sin + d.y * turn->Cos);
        }
        v.Uv = uvCenter + corner * uvHalf;
        v.Shape = shaping;
        v.Tint = color.ToVec4();
        v.Kind = kind;
        vertices_.push_back(v);
    }
    // This must come before the indices are added, because a new run takes the current index count
    // as its FirstIndex.
    DrawRun& run = RunFor(texture);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    run.IndexCount += 6;
}

} // namespace Engine
