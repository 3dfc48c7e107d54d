#include "art/city/Parking.h"

#include "art/city/BuildingMesh.h"
#include "art/city/PropMeshes.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Art::City {

namespace {

constexpr float ParkedShare = 0.5f;      ///< of the places along a kerb that hold a car
constexpr float JunctionClearance = 6;   ///< metres beyond the crossing street's pavement: its crossing and stop line
constexpr float BendClearance = 3;       ///< metres from a bend, where the next stretch's places begin
constexpr float WalkClearance = 1.0f;    ///< metres between a car's footprint and any walkers' line
constexpr float KerbSideReach = 2.5f;    ///< metres onto the pavement where furniture would stand at a door
constexpr float DoorRoom = 1.4f;         ///< metres before and behind a car kept free of furniture on the kerb
constexpr float PlaceClearance = 8;      ///< metres from a named spot, where quests and the player start
constexpr float PitClearance = 3;        ///< metres between a car and a metro entrance's pit, for the crowd at its head
constexpr float DoorwayRoom = 1.5f;      ///< metres before and behind a street door kept free to step out and cross
constexpr float DoorReach = 3;           ///< metres behind the pavement within which a door opens onto the street
constexpr float DrivewayShare = 0.75f;   ///< of the houses with room for a driveway that have a car on it
constexpr float DrivewayRoom = 1;        ///< metres kept clear round a car on a driveway: house, hedge, pavement
constexpr float SteepestDriveway = 0.4f; ///< metres the ground may rise under a car on a driveway, end to end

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

/// Where a car stands on the driveway on `side` of a house, nose or tail a metre behind the pavement, or nothing
/// when its plot has no room there: the driveway and its hedge must keep off the neighbours' plots, the open
/// ground, the pavement and its furniture, the walkers' lines and the named spots, and the ground under the car
/// must be level enough to stand on.
std::optional<Vec2> DrivewayPlace(const CityLayout& layout, size_t house, float side) {
    Building widened = layout.Buildings[house];
    widened.Driveway = side;
    const OrientedRect& lot = widened.Footprint;
    const Vec2 x = lot.Axis * -widened.FrontSide, out = LeftOf(x);
    const Vec2 centre = lot.Center + x * (side * (lot.Half.x + DrivewayRoom + ParkedCarHalfSize.x)) +
                        out * (lot.Half.y - ParkedCarHalfSize.y);
    // The strip of the plot that the driveway and its hedge widen, from the side wall out.
    const OrientedRect plot = PlotOf(widened);
    const float stripHalf = (DrivewayWidth + HedgeThickness) * 0.5f;
    const OrientedRect strip{lot.Center + x * (side * (lot.Half.x + stripHalf)) +
                                 out * glm::dot(plot.Center - lot.Center, out),
                             {stripHalf, plot.Half.y},
                             lot.Axis};
    for (size_t i = 0; i < layout.Buildings.size(); ++i)
        if (i != house && PlotOf(layout.Buildings[i]).Overlaps(strip)) return std::nullopt;
    // Its corners, a hand's width in from the house's own wall.
    const OrientedRect inside{strip.Center, strip.Half - Vec2(0.1f), strip.Axis};
    for (Vec2 corner : inside.Corners()) {
        if (!layout.Clear(corner, 0)) return std::nullopt;
        for (const auto& open : layout.Description.OpenSpaces)
            if (PointInPolygon(corner, open)) return std::nullopt;
    }
    for (const StreetProp& prop : layout.Props)
        if (strip.Contains({prop.Position.x, prop.Position.z},
                           std::max(InfoOf(prop.Kind).Half.x, InfoOf(prop.Kind).Half.z) + DrivewayRoom))
            return std::nullopt;
    float lowest = 1e9f, highest = -1e9f;
    for (float u = -1; u <= 1.01f; u += 0.5f)
        for (float v = -1; v <= 1.01f; v += 0.25f) {
            const Vec2 q = centre + x * (u * ParkedCarHalfSize.x) + out * (v * ParkedCarHalfSize.y);
            // A metre clear of the house and the pavement, a little less for the samples' rounding.
            if (!layout.Clear(q, DrivewayRoom - 0.05f)) return std::nullopt;
            lowest = std::min(lowest, layout.GroundHeight(q));
            highest = std::max(highest, layout.GroundHeight(q));
        }
    if (highest - lowest > SteepestDriveway || NearPlace(layout, centre) || NearWalkersLine(layout, centre, out))
        return std::nullopt;
    return centre;
}

} // namespace

void PlaceDrivewayCars(CityLayout& layout) {
    for (size_t i = 0; i < layout.Buildings.size(); ++i) {
        Building& house = layout.Buildings[i];
        if (house.Style != BuildingStyle::House) continue;
        // Each house decides by its own seed, so that the city's other random streams are left as they were.
        Engine::Random random(house.Seed * 31 + 5);
        const float first = random.Chance(0.5f) ? 1.0f : -1.0f;
        const bool parked = random.Chance(DrivewayShare), nose = random.Chance(0.5f);
        const uint32_t look = random.Next();
        if (!parked) continue;
        for (float side : {first, -first}) {
            const std::optional<Vec2> centre = DrivewayPlace(layout, i, side);
            if (!centre) continue;
            house.Driveway = side;
            const Vec2 x = house.Footprint.Axis * -house.FrontSide, out = LeftOf(x);
            // Level, on the highest of the ground under its corners, so that no wheel starts in the slope.
            float ground = -1e9f;
            for (Vec2 corner : OrientedRect{*centre, ParkedCarHalfSize, x}.Corners())
                ground = std::max(ground, layout.GroundHeight(corner));
            layout.Parked.push_back({{centre->x, ground, centre->y}, HeadingOf(nose ? out : -out), look, int(i)});
            break;
        }
    }
}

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
