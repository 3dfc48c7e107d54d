#pragma once
// One single-channel texture that holds every glyph the interface has drawn, packed on shelves. Glyphs
// are added on first use and stay; the renderer uploads the rows that changed. When the page is full
// it is emptied and the fonts start over, which the owner of the glyphs learns through Generation().
// Only the rows up to the highest shelf are held here: the interface's few fonts fill a small part of
// the page, and the rest of it is never sampled.

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 2048);

    struct Place {
        int X = 0, Y = 0; ///< pixels from the bottom-left corner
    };
    /// Room for a width × height bitmap (a pixel of padding is kept around it), or nothing when full.
    std::optional<Place> Reserve(int width, int height);
    /// Copies coverage rows (top row first, as rasterisers give them) into a reserved place.
    void Write(Place place, int width, int height, const uint8_t* rows, int pitch);
    /// Forgets every glyph; their places are reused.
    void Reset();

    int Size() const { return size_; }
    /// Rows held, from the bottom: those of the shelves made so far.
    int Rows() const { return int(pixels_.size() / size_t(size_)); }
    /// Rows() rows of Size() pixels.
    const uint8_t* Pixels() const { return pixels_.data(); }
    /// Rows [DirtyMin, DirtyMax) changed since the last upload; the renderer clears the range.
    int DirtyMin() const { return dirtyMin_; }
    int DirtyMax() const { return dirtyMax_; }
    void MarkUploaded() { dirtyMin_ = dirtyMax_ = 0; }
    /// Grows by one on each Reset, so that cached glyph places can be told stale.
    uint32_t Generation() const { return generation_; }

private:
    struct Shelf {
        int Y = 0, Height = 0, NextX = 0;
    };
    int size_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int dirtyMin_ = 0, dirtyMax_ = 0;
    uint32_t generation_ = 1;
};

} // namespace Engine
