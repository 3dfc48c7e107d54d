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
constexpr float BayShare = 0.6f;         ///< of the spots with room for a bay that have one
constexpr float BayGap = 4;              ///< metres of whole pavement kept between two bays
constexpr float BayStep = 0.5f;          ///< metres between the spots tried along a kerb
constexpr float BayRunIn = 2.7f;         ///< metres over which the walkers' line steps out round a bay
constexpr float BayWalkway = 1.2f;       ///< metres of pavement a bay leaves behind it, before its back steps out
constexpr float BayBackRoom = 0.3f;      ///< metres of open ground kept beyond the stepped-out back of a bay's pavement
constexpr float LongestWalkLink = 45;    ///< metres: the longest link of the walkers' network

float HeadingOf(Vec2 d) { return Engine::Math::NormalizeAngle360(std::atan2(d.x, d.y) * Engine::Math::Rad2Deg); }

/// The random stream of the cars along one street, seeded from the places of its two ends (to the decimetre,
/// either way round) and the city's seed: a change to one street moves its own cars and leaves the others'.
Engine::Random ParkingStreamOf(const CityLayout& layout, const RoadEdge& edge, uint64_t salt) {
    auto key = [&](int node) {
        const Vec2 p = layout.Roads.Nodes[size_t(node)];
        return uint64_t(uint32_t(int32_t(std::lround(p.x * 10)))) << 32 | uint32_t(int32_t(std::lround(p.y * 10)));
    };
    const uint64_t a = key(edge.A), b = key(edge.B);
    uint64_t seed = layout.Description.Seed * 0x9E3779B97F4A7C15ull + salt;
    for (uint64_t end : {std::min(a, b), std::max(a, b)}) seed = (seed ^ end) * 0xBF58476D1CE4E5B9ull + 1;
    return Engine::Random(seed);
}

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

/// Metres from the edge's line to the car in a bay, and to the walkers' line where it steps round it: down the
/// middle of what is left of the pavement, its back stepped out by `widen`, over a metre clear of the car's flank.
float BayCarOffset(const RoadEdge& edge) { return edge.HalfWidth + BayDepth * 0.5f; }
float BayWalkOffset(const RoadEdge& edge, float pavement, float widen) {
    return edge.HalfWidth + (BayDepth + pavement + widen) * 0.5f;
}

/// Metres from the middle of a bay to either end of the kerb it cuts back, tapers and all.
constexpr float BayReach = BayLength * 0.5f + BayTaper;

/// The walkers' link that runs along the pavement on `side` of edge `e` past the whole stretch from `from` to
/// `to` metres, as (point, index of its link); nothing when no single link does. Where the pavement's line was
/// split at a point inside the stretch, that point is moved out to its nearer end if neither link grows longer
/// than the network's longest.
std::optional<std::pair<int, size_t>> PavementLinkAlong(CityLayout& layout, int e, float side, float from, float to) {
    const RoadGraph& g = layout.Roads;
    const RoadEdge& edge = g.Edges[size_t(e)];
    const Vec2 a = g.Nodes[size_t(edge.A)], d = Unit2(g.Nodes[size_t(edge.B)] - a);
    const float line = edge.HalfWidth + layout.Description.PavementWidth * 0.5f;
    auto on = [&](const Engine::Vec3& p, float& along) {
        const Vec2 q = Vec2(p.x, p.z) - a;
        along = glm::dot(q, d);
        return std::abs(glm::dot(q, LeftOf(d)) * side - line) < 0.05f;
    };
    NodeNetwork& walk = layout.PedestrianNodes;
    for (size_t p = 0; p < walk.Points.size(); ++p) {
        float s = 0, t = 0;
        if (!on(walk.Points[p].Position, s) || s > from) continue;
        for (size_t l = 0; l < walk.Points[p].Links.size(); ++l) {
            const int next = walk.Points[p].Links[l].Target;
            if (!on(walk.Points[size_t(next)].Position, t) || t <= s) continue;
            if (t >= to) return std::pair{int(p), l};
            if (t <= from || walk.Points[size_t(next)].Links.size() != 2) continue;
            // The point beyond the one inside the stretch.
            const int beyond = walk.Points[size_t(next)].Links[0].Target == int(p)
                                   ? walk.Points[size_t(next)].Links[1].Target
                                   : walk.Points[size_t(next)].Links[0].Target;
            float u = 0;
            if (!on(walk.Points[size_t(beyond)].Position, u) || u < to) continue;
            const float moved = t - from < to - t ? from - 0.1f : to + 0.1f;
            if (moved - s > LongestWalkLink || u - moved > LongestWalkLink) continue;
            const Vec2 q = a + d * moved + LeftOf(d) * (side * line);
            walk.Points[size_t(next)].Position = {q.x, walk.Points[size_t(next)].Position.y, q.y};
            if (moved < from) {
                for (size_t k = 0; k < 2; ++k)
                    if (walk.Points[size_t(next)].Links[k].Target == beyond) return std::pair{next, k};
            }
            return std::pair{int(p), l};
        }
    }
    return std::nullopt;
}

/// Whether a walkers' line other than the pavement's own one along the kerb passes near the car in a bay.
bool BayNearOtherWalkersLine(const CityLayout& layout, const RoadEdge& edge, Vec2 a, Vec2 d, float side, Vec2 centre) {
    const float line = edge.HalfWidth + layout.Description.PavementWidth * 0.5f;
    const NodeNetwork& walk = layout.PedestrianNodes;
    auto alongThePavement = [&](const Engine::Vec3& p) {
        return std::abs(glm::dot(Vec2(p.x, p.z) - a, LeftOf(d)) * side - line) < 0.05f;
    };
    for (const NodeNetwork::Point& point : walk.Points)
        for (const NodeNetwork::Link& link : point.Links) {
            const Engine::Vec3& end = walk.Points[size_t(link.Target)].Position;
            if (alongThePavement(point.Position) && alongThePavement(end)) continue;
            if (DistanceToSegment(centre, {point.Position.x, point.Position.z}, {end.x, end.z}) <
                Length2(ParkedCarHalfSize) + WalkClearance + BayTaper)
                return true;
        }
    return false;
}

/// Steps the walkers' link along the bay's pavement out round it, onto what the bay leaves of the pavement.
void StepRoundBay(CityLayout& layout, const KerbBay& bay, std::pair<int, size_t> link) {
    const RoadGraph& g = layout.Roads;
    const RoadEdge& edge = g.Edges[size_t(bay.Edge)];
    const Vec2 a = g.Nodes[size_t(edge.A)], d = Unit2(g.Nodes[size_t(edge.B)] - a);
    const float line = edge.HalfWidth + layout.Description.PavementWidth * 0.5f,
                out = BayWalkOffset(edge, layout.Description.PavementWidth, bay.Widen);
    const float inner = BayLength * 0.5f - 0.2f;
    const std::pair<float, float> steps[] = {{bay.Along - inner - BayRunIn, line},
                                             {bay.Along - inner, out},
                                             {bay.Along + inner, out},
                                             {bay.Along + inner + BayRunIn, line}};
    NodeNetwork& walk = layout.PedestrianNodes;
    const int from = link.first, to = walk.Points[size_t(from)].Links[link.second].Target;
    const float spacer = walk.Points[size_t(from)].Links[link.second].SpacerLineWidth;
    int previous = from;
    for (auto [along, across] : steps) {
        const Vec2 p = a + d * along + LeftOf(d) * (bay.Side * across);
        const int point = walk.Add({p.x, 0, p.y}, 1, 3.4028235e38f);
        if (previous == from) {
            walk.Points[size_t(from)].Links[link.second].Target = point;
            walk.Points[size_t(point)].Links.push_back({from, spacer});
        } else {
            walk.LinkBoth(previous, point, spacer);
        }
        previous = point;
    }
    for (NodeNetwork::Link& back : walk.Points[size_t(to)].Links)
        if (back.Target == from) back.Target = previous;
    walk.Points[size_t(previous)].Links.push_back({to, spacer});
}

/// Whether the ground behind the pavement beside a bay is open, so that the pavement's back can step out onto it:
/// on land and level with the street, out of the buildings and their plots, the open lots, the metro's pits, the
/// other streets and their pavements, clear of the landmarks and of the furniture.
bool RoomBehindBay(const CityLayout& layout, int e, float side, float along, float widen) {
    const RoadGraph& g = layout.Roads;
    const RoadEdge& edge = g.Edges[size_t(e)];
    const Vec2 a = g.Nodes[size_t(edge.A)], d = Unit2(g.Nodes[size_t(edge.B)] - a), out = LeftOf(d) * side;
    const float back = edge.HalfWidth + layout.Description.PavementWidth;
    const float reach = BayLength * 0.5f + BayTaper + BayBackRoom;
    const Vec2 middle = a + d * along + out * (back + (widen + BayBackRoom) * 0.5f);
    const float street = layout.GroundHeight(a + d * along);
    std::vector<OrientedRect> plots;
    for (const Building& building : layout.Buildings)
        if (Length2(building.Footprint.Center - middle) < reach + Length2(building.Footprint.Half) + 30)
            plots.push_back(PlotOf(building));
    for (float u = -reach; u <= reach + 0.01f; u += 0.5f)
        for (float w = 0.1f; w <= widen + BayBackRoom + 0.01f; w += 0.3f) {
            const Vec2 p = a + d * (along + u) + out * (back + w);
            if (!layout.OnLand(p) || layout.InMetroPit(p) || std::abs(layout.GroundHeight(p) - street) > 0.1f)
                return false;
            for (const OrientedRect& plot : plots)
                if (plot.Contains(p)) return false;
            for (const OrientedRect& lot : layout.OpenLots)
                if (lot.Contains(p)) return false;
            int nearest = -1;
            const float distance = g.DistanceToRoad(p, &nearest);
            if (nearest != e && nearest >= 0 &&
                distance < g.Edges[size_t(nearest)].HalfWidth + layout.Description.PavementWidth + BayBackRoom)
                return false;
        }
    for (const Landmark& landmark : layout.Landmarks)
        if (Length2(Vec2(landmark.Position.x, landmark.Position.z) - middle) < 20) return false;
    for (const StreetProp& prop : layout.Props) {
        const Vec2 q = Vec2(prop.Position.x, prop.Position.z) - a;
        const float size = std::max(InfoOf(prop.Kind).Half.x, InfoOf(prop.Kind).Half.z);
        const float across = glm::dot(q, out) - back;
        if (across + size > -BayBackRoom && across - size < widen + BayBackRoom &&
            std::abs(glm::dot(q, d) - along) < reach + size)
            return false;
    }
    return true;
}

/// Cuts bays into the pavements of the districts that have them, where a car fits clear of the crossings, the
/// corners, the doors, the furniture, the metro's pits and the named spots, and where the open ground behind lets
/// the pavement's back step out round the bay, so that the walkers keep a walkway for two beside the car.
void PlaceBayCars(CityLayout& layout) {
    if (layout.Description.PavementWidth + 0.01f < BayDepth + BayWalkway) return;
    const RoadGraph& g = layout.Roads;
    for (size_t e = 0; e < g.Edges.size(); ++e) {
        const RoadEdge& edge = g.Edges[e];
        if (edge.Parking > 0 || edge.Bridge) continue;
        Engine::Random random = ParkingStreamOf(layout, edge, 17);
        const Vec2 a = g.Nodes[size_t(edge.A)], b = g.Nodes[size_t(edge.B)], d = Unit2(b - a);
        const int district = layout.DistrictAt((a + b) * 0.5f);
        if (district < 0 || !layout.Description.Districts[size_t(district)].KerbBays) continue;
        // A bend's mitred kerb takes more room than a straight one.
        const float from = EndClearance(layout, edge.A, int(e)) + BayTaper + BendClearance;
        const float to = g.Length(edge) - EndClearance(layout, edge.B, int(e)) - BayTaper - BendClearance;
        for (float side : {1.0f, -1.0f}) {
            const float heading = HeadingOf(side > 0 ? -d : d);
            for (float t = from + BayReach; t + BayReach <= to;) {
                const Vec2 centre = a + d * t + LeftOf(d) * (side * BayCarOffset(edge));
                if (layout.DistrictAt(centre) != district || !OnLand(layout, centre, d) || NearPlace(layout, centre) ||
                    FurnitureBeside(layout, a, d, side, t, edge.HalfWidth - 1, edge.HalfWidth + BayDepth) ||
                    DoorBeside(layout, a, d, side, t, edge.HalfWidth) ||
                    BayNearOtherWalkersLine(layout, edge, a, d, side, centre)) {
                    t += BayStep;
                    continue;
                }
                // The pavement's back steps out as far as the ground behind allows, by tenths of a metre.
                float widen = BayWidenMost;
                for (int k = 1; widen >= BayWidenLeast - 0.01f && !RoomBehindBay(layout, int(e), side, t, widen); ++k)
                    widen = BayWidenMost - 0.1f * float(k);
                if (widen < BayWidenLeast - 0.01f) {
                    t += BayStep;
                    continue;
                }
                if (random.Chance(BayShare)) {
                    const std::optional<std::pair<int, size_t>> link =
                        PavementLinkAlong(layout, int(e), side, t - BayReach - BayRunIn, t + BayReach + BayRunIn);
                    if (!link) {
                        t += BayStep;
                        continue;
                    }
                    const KerbBay bay{int(e), side, t, widen};
                    StepRoundBay(layout, bay, *link);
                    layout.Parked.push_back(
                        {{centre.x, 0, centre.y}, heading, random.Next(), -1, int(layout.Bays.size())});
                    layout.Bays.push_back(bay);
                }
                // Passed over or taken, the next spot tried leaves whole pavement after this one's bay.
                t += 2 * BayReach + BayGap;
            }
        }
    }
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
    for (size_t e = 0; e < g.Edges.size(); ++e) {
        const RoadEdge& edge = g.Edges[e];
        if (edge.Parking <= 0) continue;
        Engine::Random random = ParkingStreamOf(layout, edge, 11);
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
    PlaceBayCars(layout);
}

} // namespace Art::City
