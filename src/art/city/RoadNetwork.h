#pragma once
// The streets of the island as a graph on the ground: explicit avenues (with rounded bends and bridges)
// and district street grids, cut to the land, joined where they cross or nearly meet, with short stubs and
// islands of streets removed, so that every street can be driven to from every other.

#include "art/city/CityDescription.h"
#include "art/city/Geometry2D.h"

#include <vector>

namespace Art::City {

struct RoadEdge {
    int A = 0, B = 0;
    int Lanes = 1;         ///< per direction
    float SpeedLimit = 50; ///< km/h
    float HalfWidth = 3;   ///< metres from the centre line to the kerb
    float Parking = 0;     ///< metres of that, along the kerb, kept for parked cars outside the lanes
    bool Bridge = false;
    int Road = -1; ///< index of the described road, or -1 for a district street
    int District = -1;
};

/// The round end of a dead end: room for a car to turn back without running onto the pavement.
struct TurningHead {
    int Node = -1; ///< the dead end
    Vec2 Centre{0};
    Vec2 Into{0}; ///< unit, from the centre along the street
    float Radius = 0;
    float StreetHalfWidth = 0; ///< metres from the street's centre line to its kerb

    /// The point `radius` metres from the centre, `angle` radians round from the way into the street toward its
    /// left.
    Vec2 At(float angle, float radius) const;
    /// Radians round from the way into the street to where its kerbs meet the rim.
    float KerbAngle() const;
    /// Metres from the centre along the street to where its kerbs meet the rim.
    float KerbAlong() const;
};

/// Metres from the middle of a dead end's turning head to its kerb. A car turning back at the end swings over
/// about seven metres: a street of six left it over the far kerb.
inline constexpr float TurningHeadRadius = 8;

struct RoadGraph {
    std::vector<Vec2> Nodes;
    std::vector<RoadEdge> Edges;
    std::vector<std::vector<int>> Incident; ///< edges at each node
    std::vector<TurningHead> Heads;

    int Other(const RoadEdge& edge, int node) const { return edge.A == node ? edge.B : edge.A; }
    float Length(const RoadEdge& edge) const { return Length2(Nodes[size_t(edge.B)] - Nodes[size_t(edge.A)]); }
    /// Distance from a point to the nearest centre line, and that edge.
    float DistanceToRoad(Vec2 p, int* edge = nullptr) const;
    /// True when the point lies on a carriageway (within a kerb of some edge, or of a dead end's turning head).
    bool OnCarriageway(Vec2 p, float margin = 0) const;
    /// The turning head of a dead end, or none.
    const TurningHead* HeadAt(int node) const;
    bool Connected() const;
};

/// The streets of the island. `unjoined`, when given, gets them as they were before the ends cut short in the open
/// were carried on to the streets beyond: the building lots are laid along those, so that the joins only clear the
/// lots they cross.
RoadGraph BuildRoadGraph(const CityDescription& city, RoadGraph* unjoined = nullptr);

/// Points of a polyline with each inner corner rounded over `curve` metres.
std::vector<Vec2> RoundCorners(const std::vector<Vec2>& points, float curve);

} // namespace Art::City
