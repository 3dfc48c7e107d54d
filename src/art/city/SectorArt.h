#pragma once
// Everything static that one sector of the city needs at run time: its meshes by material, a far version for
// the skyline, the street props to instance, and colliders as plain data for the physics layer.
//
// Loading a sector: upload `Near` (one draw per sub-mesh: material 0 is the opaque vertex-coloured city,
// material 1 glass) and `Far`; instance `PropMeshes()` at each of `Props`; make a static box for each of
// `Boxes` and a static triangle mesh for each of `Meshes` on the layer they name; spawn a breakable body at
// each of `Breakables`; put a respawner of a parked car at each of `Parked`. Positions are world metres; no transform
// is needed.

#include "art/city/CityLayout.h"
#include "art/city/Sector.h"

#include <string>
#include <vector>

namespace Art::City {

/// Materials the city's meshes index; the renderer owns them.
enum CityMaterial : int { OpaqueMaterial = 0, GlassMaterial = 1 };

/// The skyline's walls are drawn with a picture of one window on a stretch of wall, repeated: a far wall's
/// texture coordinates count bays along it and floors up it, and (0, 0) lies on plain wall, where roofs,
/// ground and streets sample it.
inline constexpr int SkylineTileSize = 16;   ///< pixels a side
inline constexpr float SkylineStorey = 3.2f; ///< metres a floor
/// The tile, four bytes a pixel, rows bottom first: white wall, and a window that darkens the facade's colour.
std::vector<uint8_t> SkylineTile();
/// Gives the upright faces of `mesh` windows `bay` metres apart on every floor counted from y = 0, and the
/// rest plain wall; with `bay` 0 all of it is plain.
void SkylineWindows(MeshData& mesh, float bay);

/// A box turned about the vertical, and tipped about its own x axis where it lies under a slope.
struct BoxCollider {
    Vec3 Center{0};
    Vec3 Half{0.5f};
    float Yaw = 0; ///< degrees about y; the box's x axis is then (cos, 0, -sin)
    std::string Layer;
    float Pitch = 0; ///< degrees about the box's x axis, tipping its z axis down; applied before the yaw
};

struct MeshCollider {
    MeshData Mesh;
    std::string Layer;
};

/// A prop that breaks off when hit: placed as a dynamic body at its pose, static until struck.
struct Breakable {
    PropKind Kind = PropKind::Lamp;
    Vec3 Position{0};
    float Heading = 0; ///< degrees, 0 faces north (+z)
};

struct SectorArt {
    SectorId Id;
    MeshData Near; ///< sub-meshes by CityMaterial
    MeshData Far;  ///< a few boxes per building and a coarse ground, for the skyline
    std::vector<StreetProp> Props;
    std::vector<BoxCollider> Boxes;
    std::vector<MeshCollider> Meshes;
    std::vector<Breakable> Breakables;
    std::vector<ParkedCar> Parked;
};

/// Collider layers, from assets/Config/Layers.json.
namespace Layers {
inline const std::string Terrain = "Terrain";          ///< ground, roads, pavements, beaches, quays, ramps
inline const std::string Solid = "SimpleStaticObject"; ///< buildings, landmarks, fixed street furniture
inline const std::string Breakable = "SmallDynamic";   ///< lamp posts, bins, benches once knocked loose
inline const std::string WorldEdge = "Default";        ///< the invisible walls at the world's edge
} // namespace Layers

/// Water that the renderer draws and swimmers float in: the sea outside the coast, and inland water.
struct WaterBody {
    std::vector<Vec2> Outline; ///< clockwise from above; for the sea, the coast (the sea is outside it)
    float Level = 0;           ///< metres
    bool Sea = false;
    float Shore = 0; ///< metres inside the outline that the ground takes to rise out of the water (a beach)
};
std::vector<WaterBody> WaterBodies(const CityLayout& layout);

} // namespace Art::City
