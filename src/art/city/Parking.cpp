#include "art/city/Parking.h"

#include "art/city/BuildingMesh.h"
#include "art/city/PropMeshes.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Art::City {

namespace {

constexpr float ParkedShare = 0.5f;    ///< of the places along a kerb that hold a car
constexpr float JunctionClearance = 6; ///< metres beyond the crossing street's pavement: its crossing and stop line
constexpr float BendClearance = 3;     ///< metres from a bend, where the next stretch's places begin
constexpr float WalkClearance = 1.0f;  ///< metres between a car's footprint and any walkers' line
constexpr float KerbSideReach = 2.5f;  ///< metres onto the pavement where furniture would stand at a door
constexpr float DoorRoom = 1.4f;       ///< metres before and behind a car kept free of furniture on the kerb
constexpr float PlaceClearance = 8;    ///< metres from a named spot, where quests and the player start
constexpr float PitClearance = 3;      ///< metres between a car and a metro entrance's pit, for the crowd at its head
constexpr float DoorwayRoom = 1.5f;    ///< metres before and behind a street door kept free to step out and cross
constexpr float DoorReach = 3;         ///< metres behind the pavement within which a door opens onto the street

float HeadingOf(Vec2 d) { return Engine::Math::NormalizeAngle360(std::atan2(d.x, d.y) * Engine::Math::Rad2Deg); }

/// Metres kept free of parked cars from the node along a street that leaves it.
float EndClearance(const CityLayout& layout, int node, int edge) {
    const RoadGraph& g = layout.Roads;
    if (const TurningHead* head = g.HeadAt(node)) return 2 * head->Radius + BendClearance;
    if (g.Incident[size_t(node)].size() < 3) return BendClearance;
    float widest = 0;
    for (int other : g.Incident[size_t(node)])
        if (other != edge) widest = std::max(widest, g.Edges[size_t(other)].HalfWidth);
    return widest + layout.Description.PavementWidth + JunctionClearance;
}

/// Whether furniture on the kerb stands beside the place, where the car's flank or a door would touch it.
bool FurnitureBeside(const CityLayout& layout, Vec2 a, Vec2 d, float side, float along, float lanesEdge, float kerb) {
    for (const StreetProp& prop : layout.Props) {
        Vec2 q = Vec2(prop.Position.x, prop.Position.z) - a;
        float across = glm::dot(q, LeftOf(d)) * side;
        float reach = std::max(InfoOf(prop.Kind).Half.x, InfoOf(prop.Kind).Half.z);
        if (across + reach < lanesEdge || across - reach > kerb + KerbSideReach) continue;
        if (std::abs(glm::dot(q, d) - along) < ParkedCarHalfSize.y + DoorRoom + reach) return true;
    }
    return false;
}

/// Whether a walkers' line passes within `WalkClearance` of the footprint of the largest car standing at
/// `centre` along `along`.
bool NearWalkersLine(const CityLayout& layout, Vec2 centre, Vec2 along) {
    const NodeNetwork& walk = layout.PedestrianNodes;
    for (const NodeNetwork::Point& point : walk.Points) {
        const Vec2 from{point.Position.x, point.Position.z};
        for (const NodeNetwork::Link& link : point.Links) {
            const Engine::Vec3& end = walk.Points[size_t(link.Target)].Position;
            if (DistanceToSegment(centre, from, {end.x, end.z}) > Length2(ParkedCarHalfSize) + WalkClearance) continue;
            // The footprint's outline, sampled half a metre apart.
            for (float u = -1; u <= 1.01f; u += 0.5f)
                for (float v = -1; v <= 1.01f; v += 0.2f) {
                    Vec2 q = centre + LeftOf(along) * (u * ParkedCarHalfSize.x) + along * (v * ParkedCarHalfSize.y);
                    if (DistanceToSegment(q, from, {end.x, end.z}) < WalkClearance) return true;
                }
        }
    }
    return false;
}

/// Whether the car's footprint and the spots beside its doors, where the driver stands, are all on land.
bool OnLand(const CityLayout& layout, Vec2 centre, Vec2 along) {
    for (float u : {-1.0f, 1.0f})
        for (float v : {-1.0f, 0.0f, 1.0f}) {
            Vec2 across = LeftOf(along) * (u * ParkedCarHalfSize.x), lengthwise = along * (v * ParkedCarHalfSize.y);
            if (!layout.OnLand(centre + across + lengthwise) ||
                !layout.OnLand(centre + across + LeftOf(along) * (u * DoorRoom) + lengthwise))
                return false;
        }
    return true;
}

bool NearPlace(const CityLayout& layout, Vec2 centre) {
    for (const Place& place : layout.Places)
        if (Length2(Vec2(place.Position.x, place.Position.z) - centre) < PlaceClearance) return true;
    // A pit is longer than the clearance round its place at the head of the stairs.
    for (const MetroEntrance& pit : layout.MetroEntrances) {
        const Vec2 nearest = glm::clamp(centre, pit.Min, pit.Max);
        if (Length2(nearest - centre) < PitClearance + Length2(ParkedCarHalfSize)) return true;
    }
    return false;
}

/// Whether a street door opens onto the pavement beside the place, where a car would stand across its way.
bool DoorBeside(const CityLayout& layout, Vec2 a, Vec2 d, float side, float along, float kerb) {
    const float pavementBack = kerb + layout.Description.PavementWidth + DoorReach;
    for (const Building& building : layout.Buildings) {
        if (Length2(building.Footprint.Center - (a + d * along)) >
            kerb + layout.Description.PavementWidth + Length2(building.Footprint.Half) + DoorReach)
            continue;
        const std::optional<Vec2> door = StreetDoorOf(building);
        if (!door) continue;
        const Vec2 q = *door - a;
        const float across = glm::dot(q, LeftOf(d)) * side;
        if (across < kerb || across > pavementBack) continue;
        if (std::abs(glm::dot(q, d) - along) < ParkedCarHalfSize.y + DoorwayRoom) return true;
    }
    return false;
}

} // namespace

void PlaceParkedCars(CityLayout& layout) {
    const RoadGraph& g = layout.Roads;
    Engine::Random random(layout.Description.Seed * 7919 + 11);
    for (size_t e = 0; e < g.Edges.size(); ++e) {
        const RoadEdge& edge = g.Edges[e];
        if (edge.Parking <= 0) continue;
        Vec2 a = g.Nodes[size_t(edge.A)], b = g.Nodes[size_t(edge.B)], d = Unit2(b - a);
        float from = EndClearance(layout, edge.A, int(e)), to = g.Length(edge) - EndClearance(layout, edge.B, int(e));
        const float lanesEdge = edge.HalfWidth - edge.Parking, middle = edge.HalfWidth - edge.Parking * 0.5f;
        for (float side : {1.0f, -1.0f}) {
            // Traffic keeps right: the lane beside the left kerb runs back toward A.
            const float heading = HeadingOf(side > 0 ? -d : d);
            for (float t = from + ParkingPlaceLength * 0.5f; t + ParkingPlaceLength * 0.5f <= to;
                 t += ParkingPlaceLength) {
                if (!random.Chance(ParkedShare)) continue;
                Vec2 centre = a + d * t + LeftOf(d) * (side * middle);
                if (!OnLand(layout, centre, d) || NearPlace(layout, centre) ||
                    FurnitureBeside(layout, a, d, side, t, lanesEdge, edge.HalfWidth) ||
                    DoorBeside(layout, a, d, side, t, edge.HalfWidth) || NearWalkersLine(layout, centre, d))
                    continue;
                layout.Parked.push_back({{centre.x, 0, centre.y}, heading, random.Next()});
            }
        }
    }
}

} // namespace Art::City
