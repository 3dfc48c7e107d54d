#pragma once
// The top-down picture of the island that the map screens show: sea lighter near the shore, beaches, streets
// with their pavements, parks, water and buildings in their district colours. North (+z) is up.

#include "art/city/CityLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Art::City {

struct MapImage {
    int Size = 0;                ///< pixels across; the picture covers the whole world, square
    std::vector<uint8_t> Pixels; ///< RGBA rows, top row first

    bool WritePng(const std::string& path) const;
    /// The world position at the centre of a pixel.
    Engine::Vec2 WorldAt(int x, int y, float worldSize) const;
};

MapImage DrawMap(const CityLayout& layout, int size);

} // namespace Art::City
