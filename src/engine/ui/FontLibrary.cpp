/*
 * Turns font files into face ids and code points into glyph images whose pixels sit in one atlas
 * page. A face id is an index into both `files_` and `faces_`, so entries are only appended. Glyph
 * looks in its caches first and rasterises through FreeType on a miss; when the page fills up, all
 * cached glyphs are dropped together and the atlas starts again.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace Engine::Ui {

struct FontLibrary::Library {
    FT_Library Handle = nullptr;
};

namespace {
// Face in the top 16 bits, size in the next 16, code point in the low 32: face 2, size 32, 'A'
// gives 0x0002002000000041. Sizes must stay below 65536 to keep out of the face's bits.
uint64_t Key(int face, int pixelSize, char32_t codePoint) {
    return (uint64_t(uint32_t(face)) << 48) ^ (uint64_t(uint32_t(pixelSize)) << 32) ^ uint64_t(codePoint);
}
constexpr int LargestPixelSize = 512; ///< bigger text is drawn from this size, stretched
} // namespace

FontLibrary::FontLibrary() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->Handle)) Log::Error("the font rasteriser cannot start");
}

FontLibrary::~FontLibrary() {
    // Faces go before the library that they were opened from.
    for (void* face : faces_)
        if (face) FT_Done_Face(static_cast<FT_Face>(face));
    if (library_->Handle) FT_Done_FreeType(library_->Handle);
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

int FontLibrary::Face(const std::string& file) {
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i] == file) return faces_[i] ? int(i) : -1;
    FT_Face face = nullptr;
    if (!library_->Handle || FT_New_Face(library_->Handle, file.c_str(), 0, &face)) {
        Log::Error("font {} cannot be read", file);
        face = nullptr;
    }
    // A failed file is stored too, with a null face, so later calls return -1 without trying the
    // disk again.
    files_.push_back(file);
    faces_.push_back(face);
    return face ? int(files_.size() - 1) : -1;
}

bool FontLibrary::HasGlyph(int face, char32_t codePoint) const {
    if (face < 0 || size_t(face) >= faces_.size()) return false;
    return FT_Get_Char_Index(static_cast<FT_Face>(faces_[size_t(face)]), FT_ULong(codePoint)) != 0;
}

// FreeType keeps the current size inside the face, so this must run before metrics are read or a
// glyph is loaded. Only the last pair is remembered; sizing a face by another route would make
// that memory wrong.
void FontLibrary::SetSize(int face, int pixelSize) {
    if (face == sizedFace_ && pixelSize == sizedPixels_) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(faces_[size_t(face)]), 0, FT_UInt(pixelSize));
    sizedFace_ = face;
    sizedPixels_ = pixelSize;
}

FontMetrics FontLibrary::Metrics(int face, int pixelSize) {
    if (face < 0) return {float(pixelSize) * 0.8f, float(pixelSize) * 0.2f, float(pixelSize) * 1.2f};
    int rasterSize = std::clamp(pixelSize, 1, LargestPixelSize);
    float stretch = float(pixelSize) / float(rasterSize);
    SetSize(face, rasterSize);
    const FT_Size_Metrics& m = static_cast<FT_Face>(faces_[size_t(face)])->size->metrics;
    return {float(m.ascender) / 64.0f * stretch, float(-m.descender) / 64.0f * stretch,
            float(m.height) / 64.0f * stretch};
}

// The pointer leads into the cache and holds until a full page clears it, which a later call for
// another glyph can cause.
const GlyphImage* FontLibrary::Glyph(int face, int pixelSize, char32_t codePoint) {
    if (face < 0 || pixelSize <= 0) return nullptr;
    uint64_t key = Key(face, pixelSize, codePoint);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
    if (missing_.count(key)) return nullptr;
    FT_Face ftFace = static_cast<FT_Face>(faces_[size_t(face)]);
    FT_UInt index = FT_Get_Char_Index(ftFace, FT_ULong(codePoint));
    if (index == 0) {
        missing_[key] = true;
        return nullptr;
    }
    int rasterSize = std::min(pixelSize, LargestPixelSize);
    // A request for 768 pixels is rasterised at 512 and stretched by 1.5. The cache key keeps the
    // requested size.
    float stretch = float(pixelSize) / float(rasterSize);
    SetSize(face, rasterSize);
    if (FT_Load_Glyph(ftFace, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
        missing_[key] = true;
        return nullptr;
    }
    FT_GlyphSlot slot = ftFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    int width = int(bitmap.width), height = int(bitmap.rows);
    GlyphImage image;
    // FreeType gives advances in 64ths of a pixel: 640 is 10 pixels.
    image.Advance = float(slot->advance.x) / 64.0f * stretch;
    // A blank glyph, such as a space, takes no atlas room and keeps just its advance.
    if (width > 0 && height > 0) {
        auto place = atlas_.Reserve(width, height);
        if (!place) {
            // The page is full: start it afresh; text laid out earlier sees the new generation.
            atlas_.Reset();
            glyphs_.clear();
            place = atlas_.Reserve(width, height);
            if (!place) return nullptr;
        }
        atlas_.Write(*place, width, height, bitmap.buffer, bitmap.pitch);
        float size = float(atlas_.Size());
        // `bitmap_top` is the top edge above the baseline; less the height it gives the bottom
        // edge, so top 12 and height 15 start 3 pixels below the line.
        image.Offset = Vec2(float(slot->bitmap_left), float(slot->bitmap_top - height)) * stretch;
        image.Size = Vec2(float(width), float(height)) * stretch;
        image.UvMin = Vec2(float(place->X), float(place->Y)) / size;
        image.UvMax = Vec2(float(place->X + width), float(place->Y + height)) / size;
    }
    return &glyphs_.emplace(key, image).first->second;
}

} // namespace Engine::Ui
