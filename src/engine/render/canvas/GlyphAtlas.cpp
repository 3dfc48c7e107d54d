#include "engine/render/canvas/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
constexpr int Padding = 1; ///< empty pixels between glyphs, so that filtering never bleeds
} // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size) {}

std::optional<GlyphAtlas::Place> GlyphAtlas::Reserve(int width, int height) {
    int w = width + 2 * Padding, h = height + 2 * Padding;
    if (w > size_ || h > size_) return std::nullopt;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (shelf.Height >= h && shelf.Height <= h + h / 3 + 2 && shelf.NextX + w <= size_)
            if (!best || shelf.Height < best->Height) best = &shelf;
    if (!best) {
        int top = shelves_.empty() ? 0 : shelves_.back().Y + shelves_.back().Height;
        if (top + h > size_) return std::nullopt;
        shelves_.push_back({top, h, 0});
        pixels_.resize(size_t(top + h) * size_t(size_), 0);
        best = &shelves_.back();
    }
    Place place{best->NextX + Padding, best->Y + Padding};
    best->NextX += w;
    return place;
}

void GlyphAtlas::Write(Place place, int width, int height, const uint8_t* rows, int pitch) {
    // The rasteriser's top row lands highest, because the atlas's y grows upwards like the screen's.
    for (int row = 0; row < height; ++row) {
        int y = place.Y + height - 1 - row;
        std::memcpy(&pixels_[size_t(y) * size_t(size_) + size_t(place.X)], rows + ptrdiff_t(row) * pitch,
                    size_t(width));
    }
    int low = place.Y - Padding, high = place.Y + height + Padding;
    if (dirtyMin_ == dirtyMax_) {
        dirtyMin_ = low;
        dirtyMax_ = high;
    } else {
        dirtyMin_ = std::min(dirtyMin_, low);
        dirtyMax_ = std::max(dirtyMax_, high);
    }
    dirtyMin_ = std::max(dirtyMin_, 0);
    dirtyMax_ = std::min(dirtyMax_, Rows());
}

void GlyphAtlas::Reset() {
    // The page's rows on the device keep the old glyphs until new ones are written over them, but nothing
    // samples them meanwhile.
    shelves_.clear();
    pixels_.clear();
    dirtyMin_ = dirtyMax_ = 0;
    ++generation_;
}

} // namespace Engine
