#pragma once
// The whole city's static art, made from its layout and cut into sectors: what the bake writes and the game
// loads. Building it spreads the buildings and the sectors over a thread pool.

#include "art/city/SectorArt.h"

namespace Engine {
class ThreadPool;
}

namespace Art::City {

/// Where a metro station stands: at the head of its stairs, facing down them.
struct StationSite {
    std::string Place; ///< the named place the station is known by
    Vec3 Position{0};
    float Yaw = 0; ///< degrees
};

struct CityArt {
    std::vector<SectorArt> Sectors; ///< by SectorId::Index()
    std::vector<WaterBody> Water;
    std::vector<MeshData> PropMeshes; ///< by PropKind
    std::vector<StationSite> Stations;
};

CityArt BuildCityArt(const CityLayout& layout, Engine::ThreadPool& pool);

} // namespace Art::City
