#pragma once
// A baked navigation mesh as it is stored: the settings it was baked with, the ground of every tile in
// layers (which carving rebuilds tiles from where obstacles stand), and the polygons built from those
// layers, ready to go into the live mesh as they are. Immutable once baked; any thread may read it. The
// file form is little-endian and versioned.

#include "engine/core/Bounds.h"
#include "engine/navigation/NavBakeSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct NavMeshData {
    /// One layer of walkable ground over one tile; a tile has several where floors stack.
    struct TileLayer {
        int X = 0, Z = 0, Layer = 0;
        std::vector<uint8_t> Bytes; ///< the packed layer
    };

    NavBakeSettings Settings;
    Vec3 Origin{0, 0, 0}; ///< corner of tile (0, 0), metres
    int TilesX = 0, TilesZ = 0;
    Bounds Area;                        ///< what the bake covered
    std::vector<std::string> AreaNames; ///< by area index, as they were when baked
    std::vector<TileLayer> Layers;
    /// The live mesh's tiles built from the layers, in the order they go into it.
    std::vector<std::vector<uint8_t>> Tiles;

    bool Empty() const { return Layers.empty(); }
    float TileWidth() const { return float(Settings.TileSize) * Settings.CellSize; }

    /// Writes the file at once (a temporary, then renamed); false, logged, when it cannot.
    bool Save(const std::string& path) const;
    /// Reads a file written by Save; false, logged, when it is missing, damaged or of another version.
    bool Load(const std::string& path);
};

} // namespace Engine
