#pragma once
// The interface's drawing for one frame, built on the CPU and handed to the canvas renderer: textured,
// tinted quads in screen pixels (origin bottom left) grouped into runs that share a texture and a clip.
// Rounded rectangles, outlines and radial fills are shaped per pixel, so they stay sharp at any size.
// Clearing keeps the storage, so a steady frame allocates nothing.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// An axis-aligned rectangle in pixels.
struct PixelRect {
    Vec2 Min{0, 0};
    Vec2 Max{0, 0};
    Vec2 Size() const { return Max - Min; }
    Vec2 Center() const { return (Min + Max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= Min.x && p.y >= Min.y && p.x < Max.x && p.y < Max.y; }
    bool Empty() const { return Max.x <= Min.x || Max.y <= Min.y; }
    PixelRect Intersect(const PixelRect& other) const {
        return {glm::max(Min, other.Min), glm::max(glm::max(Min, other.Min), glm::min(Max, other.Max))};
    }
    bool Overlaps(const PixelRect& other) const { return !Intersect(other).Empty(); }
    bool operator==(const PixelRect&) const = default;
};

/// How the fragment stage treats a quad.
enum class QuadShape : uint8_t {
    Box,        ///< a filled rounded rectangle (radius 0 for square corners)
    Outline,    ///< the border of a rounded rectangle
    Glyph,      ///< coverage from the single-channel glyph atlas
    Picture,    ///< colour from a texture
    RadialFill, ///< a rounded rectangle revealed clockwise from the top by an amount 0..1
    SoftEdge,   ///< a rectangle's border fading inwards: full outside its rounded edge, clear a width inside it
};

struct CanvasVertex {
    Vec2 Position; ///< pixels
    Vec2 Uv;
    Vec2 Local; ///< pixels from the quad's centre, for shaping
    Vec4 Shape; ///< half width, half height, corner radius, outline width
    Vec4 Tint;  ///< straight alpha
    Vec2 Kind;  ///< shape, radial amount
};

/// A run of indices drawn with one texture and one clip.
struct DrawRun {
    uint32_t Texture = 0; ///< 0: the white texture; GlyphAtlasTexture: the glyph atlas; else a GL texture name
    PixelRect Clip;
    bool Clipped = false;
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
};

/// Names the glyph atlas in a run, whatever GL texture the renderer made for it.
inline constexpr uint32_t GlyphAtlasTexture = 0xFFFFFFFFu;

class DrawList {
public:
    void Clear();

    void Box(const PixelRect& rect, Color color, float cornerRadius = 0);
    void Outline(const PixelRect& rect, Color color, float width, float cornerRadius = 0);
    /// A rounded rectangle shown from 12 o'clock clockwise up to `amount` (0..1) of the full turn.
    /// A ring when `ringWidth` > 0.
    void Radial(const PixelRect& rect, Color color, float amount, float cornerRadius, float ringWidth = 0);
    /// A glow along the inside of a rectangle: `color` at its edge and in the corners that its rounding cuts
    /// off, fading to nothing `width` pixels inside the rounded edge.
    void SoftEdge(const PixelRect& rect, Color color, float width, float cornerRadius = 0);
    /// A glyph from the atlas; uv in 0..1 of the atlas.
    void Glyph(const PixelRect& rect, Vec2 uvMin, Vec2 uvMax, Color color);
    /// A texture (a render texture, a sprite sheet); uv in 0..1, v up.
    void Picture(const PixelRect& rect, uint32_t texture, Vec2 uvMin, Vec2 uvMax, Color tint);

    /// Clips what follows to `rect`, inside any clip already pushed.
    void PushClip(const PixelRect& rect);
    void PopClip();
    /// Turns what follows by `degrees` (counter-clockwise) about `centre`, inside any turn already pushed.
    void PushRotation(Vec2 centre, float degrees);
    void PopRotation();
    /// The clip in force, or nothing.
    const PixelRect* CurrentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

    const std::vector<CanvasVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawRun>& Runs() const { return runs_; }

private:
    void Quad(const PixelRect& rect, Vec2 uvMin, Vec2 uvMax, Color color, QuadShape shape, Vec4 shaping, float amount,
              uint32_t texture);
    DrawRun& RunFor(uint32_t texture);

    std::vector<CanvasVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawRun> runs_;
    std::vector<PixelRect> clips_;
    struct Turn {
        Vec2 Centre;
        float Cos, Sin;
    };
    std::vector<Turn> turns_;
};

} // namespace Engine
