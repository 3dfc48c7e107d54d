#pragma once
// The one compact description of the island from which everything about the city is made: meshes and
// colliders, road and pavement networks, the navigation mesh, the map picture and the named places.
// It is assets/city/Island.json; positions are metres on the ground plane (x east, z north).

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"

#include <string>
#include <vector>

namespace Art::City {

/// A road as a polyline; bends are rounded with `Curve` metres of arc at each inner corner.
struct RoadDescription {
    std::string Name;
    std::vector<Engine::Vec2> Points;
    int Lanes = 1;         ///< per direction
    float SpeedLimit = 50; ///< km/h
    float Curve = 0;       ///< metres of rounding at each bend
    bool Bridge = false;   ///< carried over water on a deck
    float Parking = 0;     ///< metres of parking lane along each kerb; 0 for none
    static void Describe(Engine::Fields& fields);
};

/// A grid of streets laid over a district, clipped to it.
struct StreetGrid {
    float Spacing = 80; ///< metres between parallel streets
    float Angle = 0;    ///< degrees the grid is turned about the vertical
    Engine::Vec2 Origin{0};
    float SpeedLimit = 40; ///< km/h on the grid's streets
    static void Describe(Engine::Fields& fields);
};

enum class BuildingStyle { Tower, Brick, Warehouse, Hotel, House, Shed };

/// A rise of the ground: a smooth oval mound that falls to nothing at its rim. Its steepest slope is about
/// 1.54 × Height / the smaller radius, so a mound meant for streets keeps that under 0.08.
struct HillDescription {
    Engine::Vec2 At{0};
    Engine::Vec2 Radius{100}; ///< metres along x and along z
    float Height = 4;         ///< metres at the top
    static void Describe(Engine::Fields& fields);
};

struct DistrictDescription {
    std::string Name;
    std::vector<Engine::Vec2> Area; ///< outline, clockwise seen from above
    /// More of its ground beyond the outline, where its grid of streets is not laid: only the avenues cross it. Its
    /// lots are drawn from a stream of their own, so that taking it in leaves the rest of the city as it was.
    std::vector<Engine::Vec2> Annex;
    StreetGrid Streets;
    BuildingStyle Style = BuildingStyle::Brick;
    Engine::Vec2 Floors{3, 6};          ///< least and most floors
    Engine::Vec2 Frontage{14, 28};      ///< width of a building along its street, metres
    float Depth = 18;                   ///< metres from the pavement back
    std::vector<Engine::Color> Palette; ///< facade colours
    std::string Landmark;               ///< the generator's name for its landmark
    Engine::Vec2 LandmarkAt{0};
    std::vector<HillDescription> Hills; ///< the district's ground rises over these; elsewhere the island is level
    bool KerbBays = false;              ///< its streets' pavements have bays cut into them for parked cars
    static void Describe(Engine::Fields& fields);
};

/// A spot that later content is placed at by name.
struct PlaceDescription {
    std::string Name;
    Engine::Vec2 At{0};
    float Heading = 0;   ///< degrees, 0 looks north (+z)
    bool OnRoof = false; ///< on the roof of the building nearest to it
    static void Describe(Engine::Fields& fields);
};

struct CityDescription {
    uint64_t Seed = 1;
    float WorldSize = 1000;          ///< metres across; the sector grid covers it
    std::vector<Engine::Vec2> Coast; ///< the island's outline, clockwise seen from above
    float SeaLevel = -1.2f;          ///< metres; the streets are at 0
    float BeachWidth = 24;           ///< metres of slope from the streets into the sea
    float RoadWidthPerLane = 3;      ///< metres
    float PavementWidth = 3.5f;      ///< metres
    float KerbHeight = 0.15f;        ///< metres
    std::vector<DistrictDescription> Districts;
    std::vector<RoadDescription> Roads;
    std::vector<std::vector<Engine::Vec2>> Water;      ///< canals and ponds inside the island
    std::vector<std::vector<Engine::Vec2>> OpenSpaces; ///< squares, parks and yards where nothing is built
    std::vector<PlaceDescription> Places;
    static void Describe(Engine::Fields& fields);

    /// Reads the description; faults are logged with the file and the place, and give false.
    static bool Load(const std::string& path, CityDescription& out);
};

/// A view of the city that the build draws for the screens that show one (the promotions): where the eye
/// stands and what it looks at, in metres.
struct CityPictureDescription {
    std::string Name; ///< the picture's file under the baked pictures, without its extension
    Engine::Vec3 Eye{0};
    Engine::Vec3 LookAt{0};
    static void Describe(Engine::Fields& fields);
};

struct CityPictures {
    Engine::Vec2 Size{1280, 720}; ///< pixels of every picture
    std::vector<CityPictureDescription> Pictures;
    static void Describe(Engine::Fields& fields);
    static bool Load(const std::string& path, CityPictures& out);
};

} // namespace Art::City
