#include "art/city/CityLayout.h"

#include "art/city/Parking.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Art::City {

namespace {

constexpr float LinkLongest = 45;    ///< metres: longer network links are split
constexpr float StoreyHeight = 3.2f; ///< metres
constexpr float GroundFloorExtra = 0.8f;
constexpr float CornerClearance = 4;       ///< metres kept free of buildings beyond a crossing's pavements
constexpr float LampSpacing = 26;          ///< metres along a pavement
constexpr float OpenSpacePalmSpacing = 22; ///< metres between palms on a promenade
constexpr float MetroGrid = 4;             ///< metres: the ground grid that a pit's edges lie on
constexpr float MetroPitWidth = 4;         ///< metres across the stairs
constexpr float MetroPitLength = 12;       ///< metres from the head of the stairs to the end of the landing
constexpr float MetroMargin = 2.5f;        ///< metres of open ground kept round a pit
constexpr float MetroHeadRoom = 1.5f;      ///< metres from the pit's edge to where its place stands
constexpr float MetroSearchRadius = 44;    ///< metres from the described spot that a pit may be moved
constexpr float MetroFrontReach = 5;       ///< metres of open ground at most from the head of the stairs to a pavement
constexpr float VehicleReach = 3; ///< metres from a vehicle's mark to the furthest of its body, a mech's or a car's
constexpr float PlazaInset = 6;   ///< metres from a square's edge to its ring of trees
constexpr float PlazaTreeSpacing = 12; ///< metres between the trees of that ring
constexpr float GardenReach = 15;      ///< metres round a quest spot within which furniture counts
constexpr float SeaBedSlope = 0.06f;   ///< metres down per metre out to sea
constexpr float DeepestSea = -30;
constexpr float QuayDepth = -6;       ///< metres: the sea bed at the foot of a quay wall
constexpr float SlipwayAlong = 0.25f; ///< where on each quay its slipway is, as a fraction of its length
constexpr int HeadWalkPoints = 6;     ///< links of the walk round a dead end's turning head
constexpr float PoleClearance = 0.9f; ///< metres from a pole at a junction to the nearest line that walkers follow
constexpr float PoleShiftStep = 0.25f;
constexpr float PoleSetbackMost = 6;   ///< metres a pole is moved on along its street, at most
constexpr float PoleInwardMost = 0.5f; ///< metres a pole is moved in toward its kerb, at most
constexpr float LightStopLine = 2.5f;  ///< metres from the pole's first place on along its street to its stop box

Engine::Vec3 On(Vec2 p, float y = 0) { return {p.x, y, p.y}; }

float AngleOf(Vec2 d) { return std::atan2(d.y, d.x); }

/// Degrees on the compass (0 north, +z; 90 east, +x) of a ground direction.
float Heading(Vec2 d) { return Engine::Math::NormalizeAngle360(std::atan2(d.x, d.y) * Engine::Math::Rad2Deg); }

struct Corners {
    std::vector<int> Edges;       ///< incident edges in counter-clockwise order
    std::vector<int> Left, Right; ///< pavement points left and right of each edge, leaving the node
};

// Pavement corners around one node: between each pair of neighbouring streets, where their pavements meet.
Corners MakeCorners(const CityLayout& layout, int node, NodeNetwork& walk) {
    const RoadGraph& g = layout.Roads;
    Vec2 at = g.Nodes[size_t(node)];
    float pavement = layout.Description.PavementWidth;
    Corners c;
    c.Edges = g.Incident[size_t(node)];
    auto direction = [&](int e) { return Unit2(g.Nodes[size_t(g.Other(g.Edges[size_t(e)], node))] - at); };
    std::sort(c.Edges.begin(), c.Edges.end(),
              [&](int a, int b) { return AngleOf(direction(a)) < AngleOf(direction(b)); });
    size_t m = c.Edges.size();
    c.Left.assign(m, -1);
    c.Right.assign(m, -1);
    auto offset = [&](int e) { return g.Edges[size_t(e)].HalfWidth + pavement * 0.5f; };
    if (const TurningHead* found = g.HeadAt(node)) {
        // Round a dead end's turning head, from the street's left pavement to its right.
        const TurningHead& head = *found;
        const float kerb = head.KerbAngle();
        const Vec2 end = head.Centre + head.Into * head.KerbAlong(), left = LeftOf(head.Into);
        c.Left[0] = walk.Add(On(end + left * offset(c.Edges[0])), 1, 3.4028235e38f);
        int previous = c.Left[0];
        for (int k = 1; k < HeadWalkPoints; ++k) {
            float angle = kerb + (2 * Engine::Math::Pi - 2 * kerb) * float(k) / float(HeadWalkPoints);
            int point = walk.Add(On(head.At(angle, head.Radius + pavement * 0.5f)), 1, 3.4028235e38f);
            walk.LinkBoth(previous, point, 0);
            previous = point;
        }
        c.Right[0] = walk.Add(On(end - left * offset(c.Edges[0])), 1, 3.4028235e38f);
        walk.LinkBoth(previous, c.Right[0], 0);
        return c;
    }
    if (m == 1) {
        Vec2 d = direction(c.Edges[0]);
        c.Left[0] = walk.Add(On(at + LeftOf(d) * offset(c.Edges[0])), 1, 3.4028235e38f);
        c.Right[0] = walk.Add(On(at - LeftOf(d) * offset(c.Edges[0])), 1, 3.4028235e38f);
        return c;
    }
    for (size_t k = 0; k < m; ++k) {
        int e = c.Edges[k], f = c.Edges[(k + 1) % m];
        Vec2 d = direction(e), h = direction(f);
        Vec2 p = at + LeftOf(d) * offset(e), q = at - LeftOf(h) * offset(f);
        Vec2 corner;
        auto hit = LineIntersection(p, d, q, h);
        float limit = 4.0f * std::max(offset(e), offset(f)); // enough for the sharpest junction the streets keep
        if (hit && Length2(*hit - at) < limit) {
            corner = *hit;
        } else {
            Vec2 bisector = Unit2(LeftOf(d) - LeftOf(h));
            if (Length2(bisector) < 0.5f) bisector = LeftOf(d);
            corner = at + bisector * std::max(offset(e), offset(f));
        }
        int point = walk.Add(On(corner), 1, 3.4028235e38f);
        c.Left[k] = point;
        c.Right[(k + 1) % m] = point;
    }
    return c;
}

void BuildNetworks(CityLayout& layout) {
    const RoadGraph& g = layout.Roads;
    for (size_t n = 0; n < g.Nodes.size(); ++n) {
        int lines = 1;
        float speed = 0;
        for (int e : g.Incident[n]) {
            lines = std::max(lines, g.Edges[size_t(e)].Lanes);
            speed = std::max(speed, g.Edges[size_t(e)].SpeedLimit);
        }
        layout.VehicleNodes.Add(On(g.Nodes[n]), lines, speed);
    }
    for (const RoadEdge& e : g.Edges) layout.VehicleNodes.LinkBoth(e.A, e.B, e.Lanes > 1 ? 0.5f : 0.0f);

    std::vector<Corners> corners;
    for (size_t n = 0; n < g.Nodes.size(); ++n) corners.push_back(MakeCorners(layout, int(n), layout.PedestrianNodes));
    auto sideOf = [&](int node, int edge, bool left) {
        const Corners& c = corners[size_t(node)];
        size_t k = size_t(std::find(c.Edges.begin(), c.Edges.end(), edge) - c.Edges.begin());
        return left ? c.Left[k] : c.Right[k];
    };
    for (size_t e = 0; e < g.Edges.size(); ++e) {
        const RoadEdge& edge = g.Edges[e];
        // The left pavement leaving A is the right pavement arriving at B.
        layout.PedestrianNodes.LinkBoth(sideOf(edge.A, int(e), true), sideOf(edge.B, int(e), false), 0);
        layout.PedestrianNodes.LinkBoth(sideOf(edge.A, int(e), false), sideOf(edge.B, int(e), true), 0);
    }
    // Crossings: at every junction and dead end, each street is crossed next to the node; a turning head is
    // walked round instead.
    for (size_t n = 0; n < g.Nodes.size(); ++n) {
        const Corners& c = corners[n];
        if (c.Edges.size() == 2 || g.HeadAt(int(n))) continue;
        for (size_t k = 0; k < c.Edges.size(); ++k) layout.PedestrianNodes.LinkBoth(c.Left[k], c.Right[k], 0);
    }
    layout.VehicleNodes.Subdivide(LinkLongest);
    layout.PedestrianNodes.Subdivide(LinkLongest);
}

// Metres kept clear of buildings round the landmarks that stand on their own ground.
struct LandmarkRoom {
    const char* Name;
    float Radius;
};
const LandmarkRoom Rooms[] = {{"Spire", 17}, {"ClockTower", 10}, {"Lighthouse", 13}};

// The boss arenas stand on the places named for them, one look for each.
struct ArenaRow {
    const char* Place;
    const char* Landmark;
    float Floor; ///< metres round the middle that must be clear of streets and buildings
};
const ArenaRow Arenas[] = {{"BossArenaHarbour", "ContainerArena", 23},
                           {"BossArenaOldTown", "CourtyardArena", 17},
                           {"BossArenaDepot", "ProvingGround", 24}};
constexpr float PlaceWallRoom = 3;       ///< metres that a place on the ground keeps from every wall
constexpr float ArenaRoom = 27;          ///< metres kept clear of buildings round an arena's described middle
constexpr float ArenaSearchRadius = 120; ///< metres an arena may move to find its floor

// A landmark whose room, where it is described, reaches onto a carriageway or a pavement moves to the nearest
// spot with its room clear of the streets, and the buildings in that room make way for it. The Spire described on
// a crossroad of the towers' grid stood across four streets, and cars that drove into its base were pushed down
// through the road and fell out of the world. The lots are laid first, as they were, so the rest of the city
// stays as it is.
void MoveLandmarksOffTheStreets(CityLayout& layout) {
    for (DistrictDescription& district : layout.Description.Districts) {
        float radius = 0;
        for (const LandmarkRoom& room : Rooms)
            if (district.Landmark == room.Name) radius = room.Radius;
        auto offStreets = [&](Vec2 c) {
            for (int ring = 0; ring <= 4; ++ring)
                for (int k = 0; k < 8 * ring + 1; ++k) {
                    float r = radius * float(ring) / 4, a = float(k) / float(8 * ring + 1) * Engine::Math::Pi * 2;
                    Vec2 q = c + Vec2(std::cos(a), std::sin(a)) * r;
                    int edge = -1;
                    float d = layout.Roads.DistanceToRoad(q, &edge);
                    if (!layout.OnLand(q) || (edge >= 0 && d <= layout.Roads.Edges[size_t(edge)].HalfWidth +
                                                                    layout.Description.PavementWidth))
                        return false;
                }
            return true;
        };
        const Vec2 wanted = district.LandmarkAt;
        if (radius <= 0 || offStreets(wanted)) continue;
        std::optional<Vec2> best;
        for (float r = 2; !best && r <= ArenaSearchRadius; r += 2)
            for (int k = 0, n = int(r * 3); !best && k < n; ++k) {
                float a = float(k) / float(n) * Engine::Math::Pi * 2;
                Vec2 c = wanted + Vec2(std::cos(a), std::sin(a)) * r;
                if (offStreets(c)) best = c;
            }
        if (!best) {
            Engine::Log::Error("city: no room off the streets for the landmark {} near ({}, {})", district.Landmark,
                               wanted.x, wanted.y);
            continue;
        }
        district.LandmarkAt = *best;
        std::erase_if(layout.Buildings, [&](const Building& b) { return b.Footprint.Contains(*best, radius); });
    }
}

bool LotIsFree(const CityLayout& layout, const OrientedRect& lot) {
    const CityDescription& city = layout.Description;
    for (const DistrictDescription& district : city.Districts)
        for (const LandmarkRoom& room : Rooms)
            if (district.Landmark == room.Name && lot.Contains(district.LandmarkAt, room.Radius)) return false;
    for (const PlaceDescription& place : city.Places)
        for (const ArenaRow& arena : Arenas)
            if (place.Name == arena.Place && lot.Contains(place.At, ArenaRoom)) return false;
    for (Vec2 p : lot.Corners()) {
        if (!layout.OnLand(p) || DistanceToPolygonEdge(p, city.Coast) < city.BeachWidth + 2) return false;
        for (const auto& water : city.Water)
            if (DistanceToPolygonEdge(p, water) < 4) return false;
        for (const auto& open : city.OpenSpaces)
            if (PointInPolygon(p, open)) return false;
    }
    for (const auto& open : city.OpenSpaces)
        for (Vec2 corner : open)
            if (lot.Contains(corner)) return false;
    // Clear of every carriageway and its pavement, and not crossed by a centre line.
    for (const RoadEdge& e : layout.Roads.Edges) {
        Vec2 a = layout.Roads.Nodes[size_t(e.A)], b = layout.Roads.Nodes[size_t(e.B)];
        float clear = e.HalfWidth + city.PavementWidth + 0.5f;
        auto corners = lot.Corners();
        for (size_t i = 0; i < 4; ++i) {
            Vec2 p = corners[i], q = corners[(i + 1) % 4];
            if (DistanceToSegment(p, a, b) < clear || DistanceToSegment((p + q) * 0.5f, a, b) < clear) return false;
            if (SegmentIntersection(p, q, a, b)) return false;
        }
        if (lot.Contains(a) || lot.Contains(b)) return false;
    }
    for (const Building& other : layout.Buildings)
        if (other.Footprint.Overlaps(lot, 1.0f)) return false;
    return true;
}

// On ground a district takes in beyond its outline.
bool InAnnex(const CityLayout& layout, Vec2 p) {
    const int district = layout.DistrictAt(p);
    return district >= 0 && !PointInPolygon(p, layout.Description.Districts[size_t(district)].Area);
}

void PlaceBuildings(CityLayout& layout) {
    const CityDescription& city = layout.Description;
    const RoadGraph& g = layout.Roads;
    Engine::Random cityLots(city.Seed * 7919 + 17);
    Engine::Random annexed(city.Seed * 7919 + 23);
    for (size_t e = 0; e < g.Edges.size(); ++e) {
        const RoadEdge& edge = g.Edges[e];
        if (edge.Bridge) continue;
        Vec2 a = g.Nodes[size_t(edge.A)], b = g.Nodes[size_t(edge.B)];
        Vec2 d = Unit2(b - a);
        float length = Length2(b - a);
        auto endClearance = [&](int node) {
            float widest = 0;
            for (int other : g.Incident[size_t(node)])
                if (other != int(e)) widest = std::max(widest, g.Edges[size_t(other)].HalfWidth);
            return widest + city.PavementWidth + CornerClearance;
        };
        float start = endClearance(edge.A), end = length - endClearance(edge.B);
        for (float side : {1.0f, -1.0f}) {
            float at = start;
            while (at < end) {
                const Vec2 ground = a + d * at + LeftOf(d) * side * (edge.HalfWidth + 10);
                int district = layout.DistrictAt(ground);
                if (district < 0) {
                    at += 6;
                    continue;
                }
                const DistrictDescription& style = city.Districts[size_t(district)];
                // Ground a district took in beyond its outline draws its lots from a stream of its own, and where
                // none stands the street goes on past it as past open ground, so that the rest of the city keeps
                // its buildings where they stood.
                const bool annex = InAnnex(layout, ground);
                Engine::Random& random = annex ? annexed : cityLots;
                float frontage = random.Range(style.Frontage.x, style.Frontage.y);
                if (at + frontage > end && !annex) break;
                float depth = style.Depth * random.Range(0.8f, 1.2f);
                float setback = edge.HalfWidth + city.PavementWidth + 1.0f + depth * 0.5f;
                OrientedRect lot{
                    a + d * (at + frontage * 0.5f) + LeftOf(d) * side * setback, {frontage * 0.5f, depth * 0.5f}, d};
                if (at + frontage > end || !LotIsFree(layout, lot)) {
                    at += annex ? 6 : 5;
                    continue;
                }
                Building building;
                building.Footprint = lot;
                building.FrontSide = side;
                building.Floors = random.Range(int(style.Floors.x), int(style.Floors.y) + 1);
                building.Height = float(building.Floors) * StoreyHeight + GroundFloorExtra;
                building.Style = style.Style;
                building.Facade = style.Palette.empty()
                                      ? Engine::Color::Hex(0xE9D8B4)
                                      : style.Palette[size_t(random.Range(0, int(style.Palette.size())))];
                building.District = district;
                building.Seed = random.Next();
                layout.Buildings.push_back(building);
                // Deep city blocks get a second building behind the first, so that no block is hollow.
                if (style.Style == BuildingStyle::Tower || style.Style == BuildingStyle::Brick ||
                    style.Style == BuildingStyle::Warehouse) {
                    float backDepth = style.Depth * random.Range(0.7f, 1.1f);
                    OrientedRect back = lot;
                    back.Half.y = backDepth * 0.5f;
                    back.Center = lot.Center + LeftOf(d) * side * (depth * 0.5f + 3.0f + backDepth * 0.5f);
                    if (LotIsFree(layout, back)) {
                        Building behind = building;
                        behind.Footprint = back;
                        behind.Floors = std::max(1, random.Range(int(style.Floors.x), int(style.Floors.y) + 1) - 1);
                        behind.Height = float(behind.Floors) * StoreyHeight + GroundFloorExtra;
                        behind.Seed = random.Next();
                        layout.Buildings.push_back(behind);
                    }
                }
                float gap = style.Style == BuildingStyle::Brick ? 0.2f : random.Range(2.0f, 6.0f);
                at += frontage + gap;
            }
        }
    }
}

// The buildings that stand where a dead end's turning head and its pavement go make way for them. The lots are
// laid first, as they were, and the cleared ones are kept open, so that the rest of the city stays as it is.
void ClearTurningHeads(CityLayout& layout) {
    for (const TurningHead& head : layout.Roads.Heads) {
        const float room = head.Radius + layout.Description.PavementWidth + 1.0f;
        std::erase_if(layout.Buildings, [&](const Building& b) {
            if (!b.Footprint.Contains(head.Centre, room)) return false;
            layout.OpenLots.push_back(b.Footprint);
            return true;
        });
    }
}

/// Whether the stretch from a to b lies along one of the graph's streets: a street, or a piece of one that a join
/// split.
bool CityLayoutHasStreet(const RoadGraph& graph, Vec2 a, Vec2 b) {
    for (const RoadEdge& e : graph.Edges) {
        const Vec2 p = graph.Nodes[size_t(e.A)], q = graph.Nodes[size_t(e.B)];
        if (DistanceToSegment(a, p, q) < 0.01f && DistanceToSegment(b, p, q) < 0.01f) return true;
    }
    return false;
}

// The buildings that stand where a street joined on after the lots were laid, or its pavement, goes make way for
// it; their lots stay open.
void ClearJoinedStreets(CityLayout& layout, const RoadGraph& unjoined) {
    const RoadGraph& g = layout.Roads;
    const float pavement = layout.Description.PavementWidth;
    for (const RoadEdge& e : g.Edges) {
        const Vec2 a = g.Nodes[size_t(e.A)], b = g.Nodes[size_t(e.B)];
        if (CityLayoutHasStreet(unjoined, a, b)) continue;
        const float clear = e.HalfWidth + pavement + 0.5f;
        std::erase_if(layout.Buildings, [&](const Building& building) {
            const OrientedRect& lot = building.Footprint;
            bool crossed = lot.Contains(a, clear) || lot.Contains(b, clear);
            const auto corners = lot.Corners();
            for (size_t i = 0; i < 4 && !crossed; ++i) {
                const Vec2 p = corners[i], q = corners[(i + 1) % 4];
                crossed = DistanceToSegment(p, a, b) < clear || DistanceToSegment((p + q) * 0.5f, a, b) < clear ||
                          SegmentIntersection(p, q, a, b);
            }
            for (float t = 0; t <= 1 && !crossed; t += 0.05f) crossed = lot.Contains(a + (b - a) * t, clear);
            if (crossed) layout.OpenLots.push_back(lot);
            return crossed;
        });
    }
}

struct WalkLine {
    Vec2 From, To;
};

/// The links of the walking network that come within reach of a crossing at `at`.
std::vector<WalkLine> WalkLinesNear(const NodeNetwork& walk, Vec2 at) {
    constexpr float Reach = 40; // metres: more than any crossing's pavement corners lie from its middle
    std::vector<WalkLine> lines;
    for (size_t i = 0; i < walk.Points.size(); ++i) {
        const Vec2 a{walk.Points[i].Position.x, walk.Points[i].Position.z};
        for (const auto& link : walk.Points[i].Links) {
            if (size_t(link.Target) < i) continue; // each link once
            const Vec2 b{walk.Points[size_t(link.Target)].Position.x, walk.Points[size_t(link.Target)].Position.z};
            if (DistanceToSegment(at, a, b) < Reach) lines.push_back({a, b});
        }
    }
    return lines;
}

float NearestWalkLine(const std::vector<WalkLine>& lines, Vec2 p) {
    float nearest = 1e9f;
    for (const WalkLine& line : lines) nearest = std::min(nearest, DistanceToSegment(p, line.From, line.To));
    return nearest;
}

/// How far a pole at `p` beside a street leaving a junction along `d` moves, on along the street and in toward
/// its kerb, to stand clear of the walkers' lines: where a way over the street or round a corner passes a pole,
/// walkers walk into it and stand there. Where no place is clear, the one with the most room.
struct PoleShift {
    float Along = 0, Inward = 0;
};
PoleShift ClearOfWalkers(const std::vector<WalkLine>& lines, Vec2 p, Vec2 d) {
    PoleShift best;
    float room = -1;
    for (float inward = 0; inward <= PoleInwardMost; inward += PoleShiftStep)
        for (float along = 0; along <= PoleSetbackMost; along += PoleShiftStep) {
            const float clear = NearestWalkLine(lines, p + d * along - LeftOf(d) * inward);
            if (clear >= PoleClearance) return {along, inward};
            if (clear > room) room = clear, best = {along, inward};
        }
    return best;
}

void PlaceProps(CityLayout& layout, const RoadGraph& unjoined) {
    const CityDescription& city = layout.Description;
    const RoadGraph& g = layout.Roads;
    Engine::Random random(city.Seed * 104729 + 3);
    auto furnish = [&](const RoadGraph& streets, const RoadEdge& edge, Engine::Random& stream) {
        Vec2 a = streets.Nodes[size_t(edge.A)], b = streets.Nodes[size_t(edge.B)];
        Vec2 d = Unit2(b - a);
        float length = Length2(b - a);
        for (float side : {1.0f, -1.0f}) {
            Vec2 kerb = LeftOf(d) * side * (edge.HalfWidth + 0.6f);
            Vec2 inner = LeftOf(d) * side * (edge.HalfWidth + city.PavementWidth - 0.7f);
            for (float t = 12; t < length - 12; t += LampSpacing) {
                Vec2 p = a + d * t;
                int district = layout.DistrictAt(p);
                layout.Props.push_back({PropKind::Lamp, On(p + kerb), Heading(-LeftOf(d) * side)});
                float extra = stream.Value();
                Vec2 q = a + d * (t + LampSpacing * 0.5f);
                if (t + LampSpacing * 0.5f > length - 10) continue;
                bool leafy = district >= 0 && (city.Districts[size_t(district)].Style == BuildingStyle::House ||
                                               city.Districts[size_t(district)].Style == BuildingStyle::Hotel);
                PropKind kind =
                    extra < 0.35f
                        ? (leafy ? (city.Districts[size_t(district)].Style == BuildingStyle::Hotel ? PropKind::Palm
                                                                                                   : PropKind::Tree)
                                 : PropKind::Bench)
                    : extra < 0.55f ? PropKind::Bin
                    : extra < 0.65f ? PropKind::Hydrant
                                    : PropKind::Tree;
                layout.Props.push_back(
                    {kind, On(q + (kind == PropKind::Bench ? inner : kerb)), Heading(LeftOf(d) * side)});
            }
        }
    };
    // Along the streets the lots were laid by, in their order; then along the streets joined on since, from a
    // stream of their own, so that the furniture of the rest of the city stays as it was. What stood by a stub that
    // went since, or by the few metres an end came back, goes, and still draws its share of the stream.
    for (const RoadEdge& edge : unjoined.Edges) {
        const size_t before = layout.Props.size();
        furnish(unjoined, edge, random);
        layout.Props.erase(
            std::remove_if(layout.Props.begin() + std::ptrdiff_t(before), layout.Props.end(),
                           [&](const StreetProp& prop) {
                               return !g.OnCarriageway({prop.Position.x, prop.Position.z}, city.PavementWidth);
                           }),
            layout.Props.end());
    }
    Engine::Random joined(city.Seed * 104729 + 5);
    for (const RoadEdge& edge : g.Edges)
        if (!CityLayoutHasStreet(unjoined, g.Nodes[size_t(edge.A)], g.Nodes[size_t(edge.B)])) furnish(g, edge, joined);
    for (size_t n = 0; n < g.Nodes.size(); ++n) {
        if (g.Incident[n].size() < 3) continue;
        const std::vector<WalkLine> walks = WalkLinesNear(layout.PedestrianNodes, g.Nodes[n]);
        Vec2 first{0};
        for (int e : g.Incident[n]) {
            const RoadEdge& edge = g.Edges[size_t(e)];
            Vec2 d = Unit2(g.Nodes[size_t(g.Other(edge, int(n)))] - g.Nodes[n]);
            if (first == Vec2(0)) first = d;
            // On the right of the traffic arriving at the crossing along this street; streets across the
            // first one run the other half of the light cycle.
            Vec2 p = g.Nodes[n] + d * (edge.HalfWidth + 2.0f) + LeftOf(d) * (edge.HalfWidth + 0.8f);
            // Moved clear of the walkers, the pole keeps its stop box where it was.
            const PoleShift shift = ClearOfWalkers(walks, p, d);
            StreetProp light{PropKind::TrafficLight, On(p + d * shift.Along - LeftOf(d) * shift.Inward), Heading(d),
                             edge.HalfWidth + 0.8f - shift.Inward, std::abs(glm::dot(d, first)) > 0.7071f};
            light.StopLine = LightStopLine - shift.Along;
            layout.Props.push_back(light);
        }
    }
    // Palms along the promenades and lawns of leafy districts' open spaces. A promenade on ground a district took in
    // beyond its outline plants its palms from a stream of its own, as its lots are drawn, so that the trees planted
    // after it keep their places.
    Engine::Random annexed(city.Seed * 104729 + 7);
    for (const auto& space : city.OpenSpaces) {
        Vec2 lo(1e9f), hi(-1e9f), centre(0);
        for (Vec2 p : space) lo = glm::min(lo, p), hi = glm::max(hi, p), centre += p / float(space.size());
        Engine::Random& planting = InAnnex(layout, centre) ? annexed : random;
        for (float z = lo.y + OpenSpacePalmSpacing * 0.5f; z < hi.y; z += OpenSpacePalmSpacing)
            for (float x = lo.x + OpenSpacePalmSpacing * 0.5f; x < hi.x; x += OpenSpacePalmSpacing) {
                Vec2 p = Vec2(x, z) + planting.InsideUnitCircle() * (OpenSpacePalmSpacing * 0.3f);
                int district = layout.DistrictAt(p);
                if (district < 0 || city.Districts[size_t(district)].Style != BuildingStyle::Hotel) continue;
                bool byLandmark = Length2(p - city.Districts[size_t(district)].LandmarkAt) < 16;
                if (byLandmark || !PointInPolygon(p, space) || layout.Roads.DistanceToRoad(p) < 14 ||
                    DistanceToPolygonEdge(p, city.Coast) < city.BeachWidth * 0.6f)
                    continue;
                layout.Props.push_back({PropKind::Palm, On(p), planting.Range(0.0f, 360.0f)});
            }
    }
    // Squares in the towers' district: a ring of trees round the paving, benches between them facing in.
    for (const auto& space : city.OpenSpaces) {
        if (space.size() < 3) continue;
        Vec2 centre(0);
        for (Vec2 p : space) centre += p;
        centre /= float(space.size());
        int district = layout.DistrictAt(centre);
        if (district < 0 || city.Districts[size_t(district)].Style != BuildingStyle::Tower) continue;
        for (size_t i = 0; i < space.size(); ++i) {
            Vec2 a = space[i], b = space[(i + 1) % space.size()];
            Vec2 d = Unit2(b - a), in = Unit2(centre - (a + b) * 0.5f);
            float length = Length2(b - a);
            for (float t = PlazaInset; t <= length - PlazaInset + 0.1f; t += PlazaTreeSpacing * 0.5f) {
                bool tree = int(std::round(t / (PlazaTreeSpacing * 0.5f))) % 2 == 1;
                Vec2 p = a + d * t + in * PlazaInset;
                bool clear = layout.Roads.DistanceToRoad(p) > 8;
                for (const PlaceDescription& place : city.Places) clear &= Length2(place.At - p) > 6;
                if (!clear) continue;
                layout.Props.push_back({tree ? PropKind::Tree : PropKind::Bench, On(p), Heading(in)});
            }
        }
    }
    // A quest spot on the ground that nothing furnishes gets a ring of trees round it, or palms in the hotels'
    // district, clear of the spot itself. Fixed trees rather than benches, which break loose and would add
    // bodies to the world.
    for (const PlaceDescription& place : city.Places) {
        if (place.OnRoof || !place.Name.starts_with("Quest")) continue;
        int near = 0;
        for (const StreetProp& prop : layout.Props)
            near += Length2(Vec2(prop.Position.x, prop.Position.z) - place.At) < GardenReach ? 1 : 0;
        if (near >= 3) continue;
        int district = layout.DistrictAt(place.At);
        bool palms = district >= 0 && city.Districts[size_t(district)].Style == BuildingStyle::Hotel;
        float turn = random.Range(0.0f, 360.0f);
        for (int k = 0; k < 5; ++k) {
            float angle = (turn + 72.0f * float(k)) * Engine::Math::Deg2Rad;
            Vec2 p = place.At + Vec2(std::sin(angle), std::cos(angle)) * random.Range(7.0f, 11.0f);
            if (layout.Roads.DistanceToRoad(p) < 9) continue;
            layout.Props.push_back({palms ? PropKind::Palm : PropKind::Tree, On(p), random.Range(0.0f, 360.0f)});
        }
    }
    // A street sign at each corner of a junction.
    for (size_t n = 0; n < g.Nodes.size(); ++n) {
        if (g.Incident[n].size() < 3) continue;
        const RoadEdge& edge = g.Edges[size_t(g.Incident[n][0])];
        Vec2 d = Unit2(g.Nodes[size_t(g.Other(edge, int(n)))] - g.Nodes[n]);
        Vec2 p = g.Nodes[n] + d * (edge.HalfWidth + 4.5f) + LeftOf(d) * (edge.HalfWidth + city.PavementWidth - 0.5f);
        const PoleShift shift = ClearOfWalkers(WalkLinesNear(layout.PedestrianNodes, g.Nodes[n]), p, d);
        p += d * shift.Along - LeftOf(d) * shift.Inward;
        layout.Props.push_back({PropKind::Sign, On(p), Heading(d)});
    }
    // Street furniture never stands on a carriageway or inside a building.
    std::erase_if(layout.Props, [&](const StreetProp& prop) {
        Vec2 p{prop.Position.x, prop.Position.z};
        return layout.Roads.OnCarriageway(p, 0.3f) || layout.BuildingAt(p, 0.5f) || !layout.OnLand(p);
    });
}

void PlacePlaces(CityLayout& layout) {
    for (const PlaceDescription& described : layout.Description.Places) {
        Vec2 at = described.At;
        Place place{described.Name, On(at), described.Heading};
        if (!layout.OnLand(at)) {
            Engine::Log::Error("city: the place {} is in the water at ({}, {})", described.Name, at.x, at.y);
            continue;
        }
        if (described.OnRoof) {
            const Building* roof = layout.BuildingAt(at);
            float best = 1e9f;
            if (!roof)
                for (const Building& b : layout.Buildings) {
                    float d = Length2(b.Footprint.Center - at);
                    if (d < best) {
                        best = d;
                        roof = &b;
                    }
                }
            if (!roof) {
                Engine::Log::Error("city: the roof place {} has no building", described.Name);
                continue;
            }
            place.Position = On(roof->Footprint.Center, roof->Base + roof->Height);
        } else if (layout.BuildingAt(at, PlaceWallRoom)) {
            // Inside a building or in the alley beside it: out onto the nearest pavement in the open.
            float best = 1e9f;
            for (const NodeNetwork::Point& point : layout.PedestrianNodes.Points) {
                Vec2 p{point.Position.x, point.Position.z};
                float d = Length2(p - at);
                if (d < best && !layout.BuildingAt(p, PlaceWallRoom)) {
                    best = d;
                    place.Position = On(p);
                }
            }
        }
        place.Position.y =
            described.OnRoof ? place.Position.y : layout.HillHeight({place.Position.x, place.Position.z});
        layout.Places.push_back(place);
    }
    for (size_t d = 0; d < layout.Description.Districts.size(); ++d) {
        const DistrictDescription& district = layout.Description.Districts[d];
        if (!district.Landmark.empty())
            layout.Landmarks.push_back({district.Landmark, On(district.LandmarkAt), int(d)});
    }
    // An arena moves, from where it is described, to the nearest middle with its whole floor clear of streets.
    for (Place& place : layout.Places)
        for (const ArenaRow& arena : Arenas) {
            if (place.Name != arena.Place) continue;
            Vec2 wanted{place.Position.x, place.Position.z};
            auto clear = [&](Vec2 c) {
                for (int ring = 0; ring <= 4; ++ring)
                    for (int k = 0; k < 8 * ring + 1; ++k) {
                        float r = arena.Floor * float(ring) / 4,
                              a = float(k) / float(8 * ring + 1) * Engine::Math::Pi * 2;
                        Vec2 q = c + Vec2(std::cos(a), std::sin(a)) * r;
                        if (!layout.Clear(q, 0.5f) || std::abs(layout.GroundHeight(q)) > 0.01f) return false;
                    }
                return true;
            };
            std::optional<Vec2> best;
            for (float r = 0; !best && r <= ArenaSearchRadius; r += 2)
                for (int k = 0, n = std::max(1, int(r * 3)); !best && k < n; ++k) {
                    float a = float(k) / float(n) * Engine::Math::Pi * 2;
                    Vec2 c = wanted + Vec2(std::cos(a), std::sin(a)) * r;
                    if (clear(c)) best = c;
                }
            if (!best) {
                Engine::Log::Error("city: no room for the arena {} near ({}, {})", place.Name, wanted.x, wanted.y);
                continue;
            }
            place.Position = On(*best);
            // It belongs to the district it is described in, even when its floor lies just outside.
            int district = layout.DistrictAt(wanted);
            if (district < 0) district = layout.DistrictAt(*best);
            if (district < 0) {
                Engine::Log::Error("city: the arena {} lies in no district", place.Name);
                continue;
            }
            layout.Landmarks.push_back({arena.Landmark, place.Position, district});
        }
}

// The ground, a rectangle in a station's own frame (x to the right of the way down, y down the stairs from
// their head), that the station clears of vehicles as the hero comes up; empty when the station asset has none.
struct MetroExitClearing {
    Vec2 Centre{0}, Half{0};
};

MetroExitClearing ReadMetroExitClearing() {
    MetroExitClearing clearing;
    const Engine::Json* station = Engine::Assets::ReadJson(MetroStationAsset);
    if (!station) return clearing;
    const Engine::Json* box = nullptr;
    if (auto components = station->find("components"); components != station->end())
        if (auto metro = components->find("Metro"); metro != components->end())
            if (auto found = metro->find("DeathBox"); found != metro->end()) box = &*found;
    if (!box || !box->contains("Center") || !box->contains("Extents")) return clearing;
    clearing.Centre = {(*box)["Center"][0].get<float>(), (*box)["Center"][2].get<float>()};
    clearing.Half = {(*box)["Extents"][0].get<float>(), (*box)["Extents"][2].get<float>()};
    return clearing;
}

std::vector<Vec2> ReadVehicleMarks() {
    std::vector<Vec2> marks;
    const Engine::Json* vehicles = Engine::Assets::ReadJson(VehicleMarksAsset);
    if (!vehicles || !vehicles->contains("children")) return marks;
    for (const auto& [name, child] : (*vehicles)["children"].items())
        if (child.contains("position"))
            marks.push_back({child["position"][0].get<float>(), child["position"][2].get<float>()});
    return marks;
}

// Each metro place gets its stairs down into the ground nearby, on open ground clear of streets, buildings and
// other places, with room round the railing to walk; the place moves to the head of the stairs. Stairs whose head
// opens onto a pavement, going down away from its street, come first: a player walking along the street sees the
// open end and the sign's face. A pit in the middle of a block, behind houses, is found by nobody.
void PlaceMetroEntrances(CityLayout& layout) {
    const MetroExitClearing exit = ReadMetroExitClearing();
    for (Place& place : layout.Places) {
        if (!place.Name.starts_with("Metro")) continue;
        Vec2 wanted{place.Position.x, place.Position.z};
        // Every pit on the grid near the spot, nearest first; the first with room round it is taken.
        std::vector<std::pair<float, MetroEntrance>> candidates;
        for (float z = std::floor((wanted.y - MetroSearchRadius) / MetroGrid) * MetroGrid;
             z < wanted.y + MetroSearchRadius; z += MetroGrid)
            for (float x = std::floor((wanted.x - MetroSearchRadius) / MetroGrid) * MetroGrid;
                 x < wanted.x + MetroSearchRadius; x += MetroGrid)
                for (Vec2 down : {Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0)}) {
                    MetroEntrance entrance{place.Name, {x, z}, {x, z}, down, 0};
                    Vec2 size = down.x != 0 ? Vec2(MetroPitLength, MetroPitWidth) : Vec2(MetroPitWidth, MetroPitLength);
                    entrance.Max = entrance.Min + size;
                    float distance = Length2(entrance.Head() - down * MetroHeadRoom - wanted);
                    if (distance < MetroSearchRadius) candidates.push_back({distance, entrance});
                }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const float pavement = layout.Description.PavementWidth;
        auto level = [&](Vec2 p) { return std::abs(layout.GroundHeight(p)) <= 0.01f; };
        // Open ground where people may walk up to the stairs: a pavement will do, a carriageway will not.
        auto walkable = [&](Vec2 p) {
            if (!layout.OnLand(p) || layout.BuildingAt(p, 0.5f) || !level(p) || layout.Roads.OnCarriageway(p, 0.5f))
                return false;
            return std::none_of(layout.OpenLots.begin(), layout.OpenLots.end(),
                                [&](const OrientedRect& lot) { return lot.Contains(p, 0.5f); });
        };
        auto roomy = [&](const MetroEntrance& entrance) {
            const Vec2 head = entrance.Head(), right{entrance.Down.y, -entrance.Down.x};
            for (Vec2 mark : layout.VehicleMarks) {
                const Vec2 local = Vec2(Dot2(mark - head, right), Dot2(mark - head, entrance.Down)) - exit.Centre;
                if (std::abs(local.x) < exit.Half.x + VehicleReach && std::abs(local.y) < exit.Half.y + VehicleReach)
                    return false;
            }
            for (const Place& other : layout.Places)
                if (&other != &place && Length2(Vec2(other.Position.x, other.Position.z) -
                                                (entrance.Min + entrance.Max) * 0.5f) < MetroPitLength)
                    return false;
            for (const MetroEntrance& other : layout.MetroEntrances)
                if (!(other.Max.x + MetroMargin * 2 < entrance.Min.x ||
                      entrance.Max.x + MetroMargin * 2 < other.Min.x ||
                      other.Max.y + MetroMargin * 2 < entrance.Min.y || entrance.Max.y + MetroMargin * 2 < other.Min.y))
                    return false;
            // The pit and the ground round its railing keep off the pavements; in front of the head, the pavement
            // is the way in.
            for (float v = entrance.Min.y - MetroMargin; v <= entrance.Max.y + MetroMargin; v += 1)
                for (float u = entrance.Min.x - MetroMargin; u <= entrance.Max.x + MetroMargin; u += 1) {
                    const Vec2 p{u, v};
                    const bool beforeHead = Dot2(p - head, entrance.Down) < 0;
                    if (beforeHead ? !walkable(p) : !layout.Clear(p, 0.5f) || !level(p)) return false;
                }
            // The ground the station clears of vehicles keeps off the carriageway, or it would destroy the traffic
            // passing as the hero comes up.
            for (float v = -exit.Half.y; v <= exit.Half.y; v += 0.5f)
                for (float u = -exit.Half.x; u <= exit.Half.x; u += 0.5f)
                    if (layout.Roads.OnCarriageway(
                            head + right * (exit.Centre.x + u) + entrance.Down * (exit.Centre.y + v), 0.3f))
                        return false;
            return true;
        };
        // The head opens onto a pavement a few steps away, over open ground, with its street behind that.
        auto facesAStreet = [&](const MetroEntrance& entrance) {
            for (float s = 0; s <= MetroFrontReach; s += 0.5f) {
                const Vec2 p = entrance.Head() - entrance.Down * s;
                int edge = -1;
                const float d = layout.Roads.DistanceToRoad(p, &edge);
                if (edge >= 0 && d <= layout.Roads.Edges[size_t(edge)].HalfWidth + pavement) {
                    const Vec2 a = layout.Roads.Nodes[size_t(layout.Roads.Edges[size_t(edge)].A)],
                               b = layout.Roads.Nodes[size_t(layout.Roads.Edges[size_t(edge)].B)];
                    // Square to the street, so the sign faces it.
                    return std::abs(Dot2(Unit2(b - a), entrance.Down)) < 0.3f;
                }
                if (!walkable(p)) return false;
            }
            return false;
        };
        std::stable_partition(candidates.begin(), candidates.end(),
                              [&](const auto& candidate) { return facesAStreet(candidate.second); });
        std::optional<MetroEntrance> best;
        for (const auto& [distance, entrance] : candidates)
            if (roomy(entrance)) {
                best = entrance;
                break;
            }
        if (!best) {
            Engine::Log::Error("city: no room for the stairs of {} near ({}, {})", place.Name, wanted.x, wanted.y);
            continue;
        }
        Vec2 head = best->Head() - best->Down * MetroHeadRoom;
        place.Position = On(head, best->Top);
        place.Heading = Heading(best->Down);
        layout.MetroEntrances.push_back(*best);
        // Nothing stands in the way of the stairs or on the railing.
        std::erase_if(layout.Props, [&](const StreetProp& prop) {
            Vec2 p{prop.Position.x, prop.Position.z};
            return p.x > best->Min.x - MetroMargin && p.x < best->Max.x + MetroMargin &&
                   p.y > best->Min.y - MetroMargin && p.y < best->Max.y + MetroMargin;
        });
    }
}

// Each building stands at the height of its front door, on a plinth down to the lowest ground round it.
void StandBuildingsOnTheGround(CityLayout& layout) {
    for (Building& building : layout.Buildings) {
        const OrientedRect& lot = building.Footprint;
        Vec2 front = -LeftOf(lot.Axis) * building.FrontSide;
        building.Base = layout.HillHeight(lot.Center + front * lot.Half.y);
        float lowest = building.Base;
        for (Vec2 corner : lot.Corners()) lowest = std::min(lowest, layout.HillHeight(corner));
        // A house's garden hedge reaches a few metres behind it.
        lowest = std::min(lowest, layout.HillHeight(lot.Center - front * (lot.Half.y + 4.5f)));
        building.Plinth = building.Base - lowest;
    }
}

// Street furniture, parked cars and both networks follow the hills; they were laid out on the level island.
void RaiseOntoTheHills(CityLayout& layout) {
    for (NodeNetwork* network : {&layout.VehicleNodes, &layout.PedestrianNodes})
        for (NodeNetwork::Point& point : network->Points)
            point.Position.y += layout.HillHeight({point.Position.x, point.Position.z});
    for (StreetProp& prop : layout.Props) prop.Position.y += layout.HillHeight({prop.Position.x, prop.Position.z});
    for (ParkedCar& car : layout.Parked) car.Position.y += layout.HillHeight({car.Position.x, car.Position.z});
}

// Coast edges inside the harbour become quay walls, each with a slipway.
void PlaceQuays(CityLayout& layout) {
    const auto& coast = layout.Description.Coast;
    for (size_t i = 0; i < coast.size(); ++i) {
        Vec2 a = coast[i], b = coast[(i + 1) % coast.size()];
        int district = layout.DistrictAt((a + b) * 0.5f - Unit2(LeftOf(b - a)) * 8.0f);
        if (district < 0 || layout.Description.Districts[size_t(district)].Style != BuildingStyle::Warehouse) continue;
        layout.Quays.push_back({a, b});
        // The coast runs clockwise seen from above, so the sea is on the left.
        layout.Slipways.push_back({a + (b - a) * SlipwayAlong, Unit2(LeftOf(b - a))});
    }
}

} // namespace

bool CityLayout::OnLand(Vec2 p) const {
    if (!PointInPolygon(p, Description.Coast)) return false;
    for (const auto& water : Description.Water)
        if (PointInPolygon(p, water)) return false;
    return true;
}

namespace {

// The ground as if the island were level: streets at 0, beaches, the sea bed, canals and the pond.
float LevelGroundHeight(const CityLayout& layout, Vec2 p) {
    const CityDescription& city = layout.Description;
    bool inside = PointInPolygon(p, city.Coast);
    float toCoast = DistanceToPolygonEdge(p, city.Coast);
    float shore = city.SeaLevel - 0.8f;
    for (const Quay& quay : layout.Quays) {
        float d = DistanceToSegment(p, quay.A, quay.B);
        if (d <= toCoast + 1e-3f && d < city.BeachWidth) return inside ? 0.0f : QuayDepth;
    }
    if (inside) {
        for (const auto& water : city.Water)
            if (PointInPolygon(p, water))
                return std::max(DeepestSea * 0.2f, shore - DistanceToPolygonEdge(p, water) * 0.3f);
        if (toCoast >= city.BeachWidth) return 0;
        float t = toCoast / city.BeachWidth;
        return shore + (0.0f - shore) * t * t * (3 - 2 * t);
    }
    return std::max(DeepestSea, shore - toCoast * SeaBedSlope);
}

} // namespace

float CityLayout::HillHeight(Vec2 p) const {
    float height = 0;
    for (const DistrictDescription& district : Description.Districts)
        for (const HillDescription& hill : district.Hills) {
            Vec2 q = (p - hill.At) / hill.Radius;
            float s = q.x * q.x + q.y * q.y;
            // (1 − s)² falls smoothly to a flat rim, so the hill meets the level ground without a crease.
            if (s < 1) height += hill.Height * (1 - s) * (1 - s);
        }
    return height;
}

float CityLayout::GroundHeight(Vec2 p) const { return LevelGroundHeight(*this, p) + HillHeight(p); }

int CityLayout::DistrictAt(Vec2 p) const {
    for (size_t i = 0; i < Description.Districts.size(); ++i)
        if (PointInPolygon(p, Description.Districts[i].Area)) return int(i);
    for (size_t i = 0; i < Description.Districts.size(); ++i)
        if (Description.Districts[i].Annex.size() >= 3 && PointInPolygon(p, Description.Districts[i].Annex))
            return int(i);
    return -1;
}

const Building* CityLayout::BuildingAt(Vec2 p, float margin) const {
    for (const Building& b : Buildings)
        if (b.Footprint.Contains(p, margin)) return &b;
    return nullptr;
}

bool CityLayout::Clear(Vec2 p, float margin) const {
    if (!OnLand(p) || BuildingAt(p, margin)) return false;
    for (const OrientedRect& lot : OpenLots)
        if (lot.Contains(p, margin)) return false;
    int edge = -1;
    float d = Roads.DistanceToRoad(p, &edge);
    return edge < 0 || d > Roads.Edges[size_t(edge)].HalfWidth + Description.PavementWidth + margin;
}

bool CityLayout::InMetroPit(Vec2 p) const {
    for (const MetroEntrance& e : MetroEntrances)
        if (p.x > e.Min.x && p.x < e.Max.x && p.y > e.Min.y && p.y < e.Max.y) return true;
    return false;
}

Vec2 MetroEntrance::Head() const {
    Vec2 centre = (Min + Max) * 0.5f, half = (Max - Min) * 0.5f;
    return centre - Down * (Down.x != 0 ? half.x : half.y);
}

const Place* CityLayout::FindPlace(std::string_view name) const {
    for (const Place& place : Places)
        if (place.Name == name) return &place;
    return nullptr;
}

CityLayout BuildLayout(const CityDescription& description) {
    CityLayout layout;
    layout.Description = description;
    layout.VehicleMarks = ReadVehicleMarks();
    RoadGraph unjoined;
    layout.Roads = BuildRoadGraph(description, &unjoined);
    PlaceQuays(layout);
    BuildNetworks(layout);
    // The lots are laid along the streets as they were before their loose ends were joined on; the joins then
    // clear the lots they cross, so that the rest of the city stays as it is.
    std::swap(layout.Roads, unjoined);
    PlaceBuildings(layout);
    ClearTurningHeads(layout);
    std::swap(layout.Roads, unjoined);
    ClearJoinedStreets(layout, unjoined);
    ClearTurningHeads(layout);
    MoveLandmarksOffTheStreets(layout);
    StandBuildingsOnTheGround(layout);
    PlaceProps(layout, unjoined);
    PlacePlaces(layout);
    PlaceMetroEntrances(layout);
    PlaceParkedCars(layout);
    RaiseOntoTheHills(layout);
    PlaceDrivewayCars(layout);
    return layout;
}

} // namespace Art::City
