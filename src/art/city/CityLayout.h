#pragma once
// The island laid out on the ground: streets, pavements and their walking network, the driving network,
// building lots, landmarks, street furniture and named places. Meshes, colliders, the navigation mesh and the
// map picture are all made from this one layout, so they cannot disagree.

#include "art/city/CityDescription.h"
#include "art/city/Geometry2D.h"
#include "art/city/RoadNetwork.h"

#include <string>
#include <vector>

namespace Art::City {

/// A network in the form the traffic reads it: points with their directed links.
struct NodeNetwork {
    struct Link {
        int Target = 0;
        float SpacerLineWidth = 0; ///< metres between the centre line and the innermost lane
    };
    struct Point {
        Engine::Vec3 Position{0};
        int LineCount = 1;
        float SpeedLimit = 3.4028235e38f; ///< km/h; the largest float means no limit
        std::vector<Link> Links;
    };
    std::vector<Point> Points;

    int Add(Engine::Vec3 position, int lines, float speed);
    void LinkBoth(int a, int b, float spacer);
    /// Splits every link longer than `longest` metres into equal pieces.
    void Subdivide(float longest);
    bool Connected() const;
};

struct Building {
    OrientedRect Footprint; ///< Axis runs along its street; the front faces -LeftOf(Axis) × FrontSide
    float FrontSide = 1;    ///< +1 when the street is on the footprint's negative second axis
    float Height = 10;      ///< metres from its ground floor to the roof
    float Base = 0;         ///< metres: the ground's height at its front door, where its ground floor stands
    float Plinth = 0;       ///< metres of foundation below Base, down to the lowest ground round it
    int Floors = 3;
    BuildingStyle Style = BuildingStyle::Brick;
    Engine::Color Facade;
    int District = 0;
    uint32_t Seed = 0;
    /// A house's side, along its front as drawn (-1 or +1; 0 for none), where a driveway runs in beside it from
    /// the pavement, its garden hedge set out beyond it.
    float Driveway = 0;
};

struct Landmark {
    std::string Name;
    Engine::Vec3 Position{0};
    int District = 0;
};

enum class PropKind { Lamp, Bench, Bin, Hydrant, Tree, Palm, TrafficLight, Sign };

struct StreetProp {
    PropKind Kind = PropKind::Lamp;
    Engine::Vec3 Position{0};
    float Heading = 0; ///< degrees, 0 faces north (+z)
    // A traffic light's street: metres across to its centre line, and which end of the light cycle it
    // starts from, opposite to the crossing street's.
    float Reach = 0;
    bool RedFirst = false;
    float StopLine = 0; ///< metres on along its street from the pole to the middle of its stop box
};

/// A car left at the kerb in a street's parking lane, facing the way the traffic beside it goes, or on a house's
/// driveway, facing the street or the house.
struct ParkedCar {
    Engine::Vec3 Position{0}; ///< the middle of its place, on the street or the driveway's ground
    float Heading = 0;        ///< degrees, 0 faces north (+z)
    uint32_t Look = 0;        ///< picks its model from the city's list of parked cars
    int Plot = -1;            ///< the building whose driveway it stands on; -1 at a kerb (the layout's only)
    int Bay = -1;             ///< the kerbside bay it stands in; -1 in a parking lane or on a driveway (layout only)
};

/// A short bay cut into a pavement beside the carriageway, for one car; the walkers' line steps round it.
struct KerbBay {
    int Edge = -1;
    float Side = 1;  ///< +1 on the left of the edge's A → B line, -1 on its right
    float Along = 0; ///< metres from A to the middle of the bay
    float Widen = 0; ///< metres the pavement's back steps out behind it, onto the open ground there
};

struct Place {
    std::string Name;
    Engine::Vec3 Position{0};
    float Heading = 0;
};

/// A stretch of coast built up as a vertical quay wall instead of a beach.
struct Quay {
    Vec2 A{0}, B{0}; ///< along the coast; the sea lies to the left of A → B seen from above
};

/// A ramp from the quay top into the water that a swimmer can walk up.
struct Slipway {
    Vec2 At{0};  ///< on the quay edge
    Vec2 Out{0}; ///< unit, towards the sea
};

/// A way down into the metro: an open pit with stairs from the street, a landing at the bottom and a railing
/// round it. The pit is square to the world and lies on the ground grid, so the ground is cut cleanly round it.
struct MetroEntrance {
    std::string Place; ///< the named place at the head of the stairs
    Vec2 Min{0}, Max{0};
    Vec2 Down{0, 1};   ///< unit, along the world axes: the way the stairs go down
    float Top = 0;     ///< metres: the street's height round it
    Vec2 Head() const; ///< the middle of the edge at the head of the stairs
};

struct CityLayout {
    CityDescription Description;
    RoadGraph Roads;
    NodeNetwork VehicleNodes;
    NodeNetwork PedestrianNodes;
    std::vector<Building> Buildings;
    /// The lots whose buildings made way for dead ends' turning heads. They stay open ground: nothing else is put
    /// there, so the yards, trees and ramps round them come out as they did with the buildings standing.
    std::vector<OrientedRect> OpenLots;
    std::vector<Landmark> Landmarks;
    std::vector<StreetProp> Props;
    std::vector<ParkedCar> Parked;
    std::vector<KerbBay> Bays;
    std::vector<Place> Places;
    std::vector<Quay> Quays;
    std::vector<Slipway> Slipways;
    std::vector<MetroEntrance> MetroEntrances;
    /// Where the game leaves its vehicles about the city: no yard's goods stand on them, and no metro station's
    /// exit, which clears its ground of vehicles as the hero comes up the stairs, takes them in.
    std::vector<Vec2> VehicleMarks;

    /// Height of the ground (or sea bed) in metres; the level streets are at 0, and streets over the hills at
    /// HillHeight. Pavements stand a kerb above it.
    float GroundHeight(Vec2 p) const;
    /// Metres that the hills raise the ground, streets and all, above the level island; 0 off every hill.
    float HillHeight(Vec2 p) const;
    bool OnLand(Vec2 p) const;    ///< on the island and out of inland water
    int DistrictAt(Vec2 p) const; ///< -1 outside every district
    const Building* BuildingAt(Vec2 p, float margin = 0) const;
    /// On land, out of buildings and open lots, and `margin` metres clear of every street's pavement.
    bool Clear(Vec2 p, float margin) const;
    /// Inside the open pit of a metro entrance.
    bool InMetroPit(Vec2 p) const;
    const Place* FindPlace(std::string_view name) const;
};

/// The assets besides the description that the layout keeps room for: the vehicles left about the city, and the
/// metro station with the ground its exit clears. A change to either makes the city anew.
inline constexpr const char* VehicleMarksAsset = "templates/vehicles/Vehicles.json";
inline constexpr const char* MetroStationAsset = "templates/metro/Station.json";

/// Lays the island out. Faults in the description (a place in the sea, a place that cannot be moved out of a
/// building) are logged as errors.
CityLayout BuildLayout(const CityDescription& description);

} // namespace Art::City
