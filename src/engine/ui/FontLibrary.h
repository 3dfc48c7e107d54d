#pragma once
// The interface's fonts: font files opened once, glyphs rasterised at the exact pixel size they are drawn
// at (so text is sharp on any screen, up to 4K captures) and kept in the shared glyph atlas. Main thread only.

#include "engine/render/canvas/GlyphAtlas.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Ui {

/// One glyph at one pixel size, placed relative to the pen on the baseline; pixels, y up.
struct GlyphImage {
    Vec2 Offset{0, 0}; ///< bottom-left of the bitmap from the pen
    Vec2 Size{0, 0};
    Vec2 UvMin{0, 0}, UvMax{0, 0};
    float Advance = 0;
};

struct FontMetrics {
    float Ascender = 0;  ///< pixels above the baseline
    float Descender = 0; ///< pixels below it (positive)
    float LineHeight = 0;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& Shared();

    /// A face id for the file, opened on first use; -1 (logged once) when it cannot be read.
    int Face(const std::string& file);
    bool HasGlyph(int face, char32_t codePoint) const;
    /// The glyph at `pixelSize`; null when the face lacks it.
    const GlyphImage* Glyph(int face, int pixelSize, char32_t codePoint);
    FontMetrics Metrics(int face, int pixelSize);

    GlyphAtlas& Atlas() { return atlas_; }
    /// Changes whenever glyphs were dropped to make room, so that text laid out earlier lays out again.
    uint32_t Generation() const { return atlas_.Generation(); }

private:
    struct Library;
    std::unique_ptr<Library> library_;
    std::vector<std::string> files_;
    std::vector<void*> faces_; // FT_Face, kept opaque so that headers need no FreeType
    std::unordered_map<uint64_t, GlyphImage> glyphs_;
    std::unordered_map<uint64_t, bool> missing_;
    GlyphAtlas atlas_;
    int sizedFace_ = -1, sizedPixels_ = 0;
    void SetSize(int face, int pixelSize);
};

} // namespace Engine::Ui
