#pragma once
// Baking the city: its art made from the description and written, sector by sector, to a cache folder in the
// build tree, stamped with a fingerprint of the description and of the generator, so that an unchanged city
// is read back at once instead of being made again.

#include "art/city/CityArt.h"
#include "art/city/CityLayout.h"
#include "engine/navigation/NavAreas.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace Art::City {

/// Goes up whenever the generator's output changes for the same description.
inline constexpr uint32_t CityGeneratorVersion = 58;

/// The walking ground's file in the bake folder, and the navigation areas of carriageways, of ground under
/// water (the sea bed, the canals' and the pond's beds) and of the waterside along it, which pursuit cars
/// plan round: a car is wider than a walker, and one that cuts a corner beside a quay goes over the edge.
inline constexpr const char* NavMeshFile = "walking.navmesh";
inline constexpr const char* RoadArea = "Road";
inline constexpr float RoadAreaCost = 3; ///< a walker crosses a carriageway only to save three times the way
inline constexpr const char* WaterArea = "Water";
inline constexpr float WaterDepthForArea = 0.3f; ///< metres of water over the ground that make it water
inline constexpr const char* WatersideArea = "Waterside";
inline constexpr float WatersideWidth = 3; ///< metres of bank: half a car's width and the corner it cuts
/// The ground under a parked car and a passing car's half width round it, which pursuit cars pay dearly to
/// cross: their way would otherwise run along the kerb through the parked cars.
inline constexpr const char* ParkedArea = "Parked";
inline constexpr float ParkedClearance = 1.2f;
inline constexpr float ParkedCarCost = 10; ///< what a metre of it costs a pursuit car; walkers pay the table's
/// The car's own place within it: its footprint and a walker's half width round it, which people on foot plan
/// round (see `WalkingAreas`). It is marked rather than cut out, so nothing is rebuilt while the cars stand;
/// a place whose car has been driven off reads as the parking lane round it until a car stands there again.
inline constexpr const char* ParkedCarArea = "ParkedCar";
inline constexpr float ParkedCarMargin = 0.45f;

struct CityAreas {
    int Road = -1, Water = -1, Waterside = -1, Parked = -1, ParkedCar = -1;
};
/// Defines the city's areas, in the same order wherever its walking ground is baked or loaded, so that the
/// numbers in the mesh keep their names.
CityAreas DefineCityAreas();
/// The areas that people on foot plan their ways over: all but the parked cars' places. A way only weighed
/// against them would still cut straight across: a search's shortcuts look past what the ground costs.
Engine::NavAreaMask WalkingAreas();

/// Of the description's text, the assets the layout keeps room for, and the generator version.
uint64_t CityFingerprint(std::string_view descriptionText);

struct BakeReport {
    bool Rebuilt = false; ///< false when the folder already held this city
    double Seconds = 0;
    size_t Triangles = 0; ///< near meshes of every sector
    uint64_t Fingerprint = 0;
};

/// Bakes the description asset (such as "city/Island") into `folder` unless it is already there; faults in the
/// description are logged as errors and give nothing. It spreads the work over the shared thread pool and waits
/// for it, so it must not be called from one of that pool's tasks.
std::optional<BakeReport> BakeCity(const std::string& descriptionAsset, const std::filesystem::path& folder,
                                   bool force = false);

/// The fingerprint of what `folder` holds, if anything.
std::optional<uint64_t> BakedFingerprint(const std::filesystem::path& folder);
/// One baked sector; nothing when missing, damaged or of another fingerprint.
std::optional<SectorArt> LoadSector(const std::filesystem::path& folder, SectorId id, uint64_t fingerprint);
/// A baked sector's streets (`far` false) or its skyline alone, read again without the rest of the sector.
std::optional<MeshData> LoadSectorMesh(const std::filesystem::path& folder, SectorId id, uint64_t fingerprint,
                                       bool far);
/// The prop meshes (by PropKind) and the water bodies of a baked city.
std::optional<CityArt> LoadShared(const std::filesystem::path& folder, uint64_t fingerprint);

/// The networks that traffic finds its way by, as the layout laid them out.
struct RoadNetworks {
    NodeNetwork Vehicles, Pedestrians;
};
/// The baked city's networks; nothing when missing, damaged or of another fingerprint.
std::optional<RoadNetworks> LoadRoadNetworks(const std::filesystem::path& folder, uint64_t fingerprint);

/// The folder the build bakes the island into.
std::filesystem::path CityCacheFolder();

} // namespace Art::City
