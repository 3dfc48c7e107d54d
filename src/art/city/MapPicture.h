#pragma once
// The top-down picture of the island that the map screens show: sea lighter near the shore, beaches, streets
// with their pavements, parks, water and buildings in their district colours. North (+z) is up. The build bakes
// one beside the city's sectors, square over MapSpan metres round the island's centre, for the city map.

#include "art/city/CityLayout.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class ThreadPool;
}

namespace Art::City {

/// Metres across the baked map picture: the island and a rim of sea, so that the full map can pan to its edges.
inline constexpr float MapSpan = 1280;
inline constexpr int MapPictureSize = 1024; ///< pixels across the baked map picture
inline constexpr const char* MapPictureFile = "map.png";

struct MapImage {
    int Size = 0;                ///< pixels across; the picture covers the whole world, square
    std::vector<uint8_t> Pixels; ///< RGBA rows, top row first

    bool WritePng(const std::string& path) const;
    /// Nothing when the file is missing or not a square picture.
    static std::optional<MapImage> ReadPng(const std::filesystem::path& path);
    /// The world position at the centre of a pixel.
    Engine::Vec2 WorldAt(int x, int y, float worldSize) const;
};

/// The picture of `span` metres round the island's centre (the island's own size when 0); rows are shared out
/// over the pool when one is given.
MapImage DrawMap(const CityLayout& layout, int size, float span = 0, Engine::ThreadPool* pool = nullptr);

} // namespace Art::City
