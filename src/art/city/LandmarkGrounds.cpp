// The landmarks that are grounds: the harbour's cranes and container stacks, the park, and the depot's yard.

#include "art/city/LandmarkParts.h"
#include "art/city/PropMeshes.h"
#include "art/city/SurfaceBuilder.h"
#include "art/kit/Palette.h"
#include "engine/core/Random.h"

#include <cmath>

namespace Art::City {

namespace {

// Hangars for the tank and the mechs, and fuel tanks, wherever the yard is clear of streets and places.
void YardBuildings(const CityLayout& layout, const std::vector<Vec2>& yard, Parts& p) {
    // A circle of ground already spoken for. Two circles may touch but not overlap.
    struct Spot {
        Vec2 At;
        float Radius;
    };
    std::vector<Spot> taken;
    // Each named place counts as 14 m of taken ground, so a hangar, tested with radius 16, keeps
    // its centre at least 30 m from one.
    for (const Place& place : layout.Places) taken.push_back({{place.Position.x, place.Position.z}, 14});
    // True when a circle fits at q: inside the yard with 2 m to spare from its edge, clear by the
    // layout's own test with 3 m to spare, and outside the taken circles. Only the caller adds to
    // `taken`, so whatever is built must be pushed there before the next test.
    auto free = [&](Vec2 q, float radius) {
        if (!PointInPolygon(q, yard) || DistanceToPolygonEdge(q, yard) < radius + 2 || !layout.Clear(q, radius + 3))
            return false;
        for (const Spot& s : taken)
            if (Length2(s.At - q) < s.Radius + radius) return false;
        return true;
    };
    int hangars = 0, tanks = 0;
    bool mast = false;
    // A greedy scan in a fixed order on a 12 m grid of world coordinates, so the same layout gives
    // the same yard. Each point takes at most one building, the largest that is still wanted and
    // fits.
    for (float z = -285; z <= -130; z += 12)
        for (float x = -365; x <= -220; x += 12) {
            Vec2 q{x, z};
            if (hangars < 2 && free(q, 16)) {
                // A long shed with a pitched roof and a wide door, its ridge east to west.
                p.Block(At(q, 0), {30, 9, 20}, hangars ? Color::Hex(0x9CA8B3) : Color::Hex(0x8FA39A));
                // The roof as a closed solid: two gable ends, two slopes and the underside. Its
                // eaves stand 0.5 m past the 30 by 20 m walls on every side.
                MeshData roof =
                    Polyhedron({{{-15.5f, 0, -10.5f}, {-15.5f, 0, 10.5f}, {-15.5f, 3.5f, 0}},
                                {{15.5f, 0, -10.5f}, {15.5f, 0, 10.5f}, {15.5f, 3.5f, 0}},
                                {{-15.5f, 0, -10.5f}, {15.5f, 0, -10.5f}, {15.5f, 3.5f, 0}, {-15.5f, 3.5f, 0}},
                                {{-15.5f, 0, 10.5f}, {15.5f, 0, 10.5f}, {15.5f, 3.5f, 0}, {-15.5f, 3.5f, 0}},
                                {{-15.5f, 0, -10.5f}, {-15.5f, 0, 10.5f}, {15.5f, 0, 10.5f}, {15.5f, 0, -10.5f}}});
                Paint(roof, Palette::Slate);
                p.Add(std::move(roof), At(q, 9), 0, OpaqueMaterial, true);
                // Door and lintel are stepped outwards, the door's face 0.15 m proud of the wall
                // and the lintel's another 0.1 m, so that no two faces share a plane and flicker.
                p.Block(At(q + Vec2(0, -10.05f), 0), {14, 7, 0.2f}, Color::Hex(0x5D6673), 0, false);
                p.Block(At(q + Vec2(0, -10.15f), 7.2f), {15, 0.5f, 0.2f}, Color::Hex(0xFFB238), 0, false);
                // Recorded wider than it was tested, since the shed's corners lie 18 m from its
                // centre. A second hangar therefore stands at least 36 m away.
                taken.push_back({q, 20});
                ++hangars;
            } else if (!mast && hangars && free(q, 4)) {
                // Waits for the first hangar, and the circles then keep it at least 24 m from that
                // hangar's centre.
                RadioMast(p, At(q, 0));
                taken.push_back({q, 6});
                mast = true;
            } else if (tanks < 3 && free(q, 5)) {
                p.Add(Painted(Cylinder(3.2f, 6, 12), Color::Hex(0xF2E6CF)), At(q, 0), 0, OpaqueMaterial, true);
                p.Add(Painted(Cylinder(3.3f, 0.5f, 12), Palette::Coral), At(q, 4.2f));
                p.art.Boxes.push_back({At(q, 3), {2.8f, 3, 2.8f}, 0, Layers::Solid});
                // With 8 m recorded and 5 m tested, tanks stand at least 13 m apart: the next grid
                // point in a row, at 12 m, is refused, while the diagonal one, at 17 m, passes.
                taken.push_back({q, 8});
                ++tanks;
            }
        }
}

} // namespace

// Everything is placed from `foot`, the quay's nearest point to the landmark, using two axes:
// `along` the quay and `sea` across it.
void Cranes(const CityLayout& layout, const Landmark& l, Parts& p) {
    Engine::Random random(layout.Description.Seed + 31);
    const Color crane[] = {Color::Hex(0xFFB238), Color::Hex(0xE8836B), Color::Hex(0xFFB238)};
    Vec2 centre{l.Position.x, l.Position.z};
    // Find the quay this landmark stands on and line the cranes along it.
    const Quay* quay = nullptr;
    for (const Quay& q : layout.Quays)
        if (!quay || DistanceToSegment(centre, q.A, q.B) < DistanceToSegment(centre, quay->A, quay->B)) quay = &q;
    if (!quay) return;
    // Relies on each quay running from A to B with the water on its left. Were the ends swapped,
    // the booms would reach inland.
    Vec2 along = Unit2(quay->B - quay->A), sea = LeftOf(along);
    // The y is negated because a positive turn about the up axis carries x towards negative z.
    float yaw = std::atan2(-along.y, along.x) * Math::Rad2Deg; // the box's x runs along the quay
    float t0 = 0;
    DistanceToSegment(centre, quay->A, quay->B, &t0);
    Vec2 foot = quay->A + (quay->B - quay->A) * t0;
    for (int k = -1; k <= 1; ++k) {
        // Crane centres stand 9 m back from the quay line and 34 m apart, which puts the legs 3 m
        // and 15 m from the edge.
        Vec2 c = foot + along * (float(k) * 34.0f) - sea * 9.0f;
        Color paint = crane[k + 1];
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                Vec2 leg = c + along * (sx * 5.0f) + sea * (sz * 6.0f);
                p.Block(At(leg, 0), {1.0f, 24, 1.0f}, paint, yaw);
            }
        p.Block(At(c, 24), {12, 2, 14}, paint, yaw);
        // The boom reaches out over the water; the machinery house rides on top.
        Vec2 boom = c + sea * 14.0f;
        // The boom is 46 m long about a point 14 m seaward of the crane, so it runs from 18 m
        // behind the quay line to 28 m beyond it.
        p.Block(At(boom, 24.5f), {2.2f, 1.6f, 46}, paint, yaw, false);
        p.Block(At(c - sea * 2.0f, 26), {6, 4, 7}, Color::Hex(0xF6F1E4), yaw);
        p.Block(At(c - sea * 9.0f, 25), {4, 3, 3}, Palette::Slate, yaw, false);
    }
    // Container stacks on the apron behind the cranes, wherever it is clear.
    const Color boxes[] = {Palette::Coral, Palette::Glass,       Palette::Mint,       Palette::Brick,
                           Palette::Slate, Color::Hex(0xFFB238), Color::Hex(0xE9D8B4)};
    // Rows come in pairs 3 m apart, with an aisle of about 6.5 m between the pairs. The first row
    // starts 20.8 m back, just behind the cranes' rearmost block at 19.5 m.
    for (float a = -90; a <= 90; a += 8.5f)
        for (float back : {22.0f, 25.0f, 34.0f, 37.0f}) {
            Vec2 c = foot + along * a - sea * back;
            if (!layout.Clear(c, 5)) continue;
            int levels = random.Range(1, 5);
            for (int level = 0; level < levels; ++level)
                p.Block(At(c, float(level) * 2.6f), {6.1f, 2.55f, 2.45f}, boxes[random.Range(0, int(std::size(boxes)))],
                        yaw, level == levels - 1 || level == 0);
        }
    Bollards(layout, p);
    FillYards(layout, l.District, p);
}

void Park(const CityLayout& layout, const Landmark& l, Parts& p) {
    Engine::Random random(layout.Description.Seed + 57);
    Vec3 at = l.Position;
    // A bandstand: posts under an eight-sided roof, on a low round floor.
    p.Add(Painted(Cylinder(4.2f, 0.4f, 8), Color::Hex(0xE9DCC0)), at + Vec3(-22, 0, -8));
    for (int k = 0; k < 8; ++k) {
        Vec3 post = glm::angleAxis(float(k) * Math::Pi / 4, Math::Up) * Vec3(0, 0, 3.6f);
        p.Block(at + Vec3(-22, 0.4f, -8) + post, {0.25f, 3, 0.25f}, Color::Hex(0xFFFFFF), 0, false);
    }
    p.Add(Painted(Cone(5, 0.4f, 2.2f, 8), Palette::Mint), at + Vec3(-22, 3.4f, -8), 22.5f, OpaqueMaterial, true);
    // One box stands for the whole bandstand, from the ground to the roof's tip at 5.6 m, so
    // nobody walks in between the posts.
    p.art.Boxes.push_back({at + Vec3(-22, 2.8f, -8), {3.6f, 2.8f, 3.6f}, 0, Layers::Solid});
    // Trees round the pond, on the grass.
    MeshData tree = BuildPropMesh(PropKind::Tree);
    // Forty tries at most. The limit counts all boxes in the art, the bandstand's included, so
    // there are never more than 23 trees.
    for (int k = 0; k < 40 && p.art.Boxes.size() < 24; ++k) {
        Vec2 q = Vec2(at.x, at.z) + Vec2(random.Range(-46.0f, 46.0f), random.Range(-38.0f, 38.0f));
        bool open = false;
        for (const auto& space : layout.Description.OpenSpaces) open |= PointInPolygon(q, space);
        bool wet = false;
        for (const auto& water : layout.Description.Water)
            wet |= DistanceToPolygonEdge(q, water) < 5 || PointInPolygon(q, water);
        // Refuses points off the open spaces, in or within 5 m of water, near what the layout
        // keeps clear, or within 9 m of the bandstand's centre.
        if (!open || wet || !layout.Clear(q, 2) || Length2(q - Vec2(at.x - 22, at.z - 8)) < 9) continue;
        float scale = random.Range(0.8f, 1.3f);
        MeshData t = Transformed(tree, glm::scale(Mat4(1), Vec3(scale)));
        float ground = layout.HillHeight(q);
        p.Add(std::move(t), At(q, ground), random.Range(0.0f, 360.0f), OpaqueMaterial, true);
        // The trunk's box is centred at half its height, so it starts at the ground whatever the
        // scale: at 1.3 it reaches 3.64 m up.
        p.art.Boxes.push_back({At(q, ground + 1.4f * scale), {0.25f, 1.4f * scale, 0.25f}, 0, Layers::Solid});
    }
}

// Works on the open space that contains the landmark, and builds nothing at all if there is none.
void DepotYard(const CityLayout& layout, const Landmark& l, Parts& p) {
    Vec2 centre{l.Position.x, l.Position.z};
    const std::vector<Vec2>* yard = nullptr;
    for (const auto& space : layout.Description.OpenSpaces)
        if (PointInPolygon(centre, space)) yard = &space;
    if (!yard) return;
    const Color fence = Color::Hex(0x9CA8B3), post = Palette::Slate;
    const RoadGraph& g = layout.Roads;
    // A fence round the yard, with gates where streets come through.
    for (size_t i = 0; i < yard->size(); ++i) {
        Vec2 a = (*yard)[i], b = (*yard)[(i + 1) % yard->size()];
        float length = Length2(b - a);
        Vec2 d = Unit2(b - a);
        float yaw = std::atan2(-d.y, d.x) * Math::Rad2Deg;
        std::vector<std::pair<float, float>> gaps;
        for (const RoadEdge& e : g.Edges) {
            float t = 0;
            // `t` is the fraction along this side where the street's centre line crosses, turned
            // into metres below. With a half width of 4 and a pavement of 3, a crossing at 30 m
            // opens 21 to 39.
            if (SegmentIntersection(a, b, g.Nodes[size_t(e.A)], g.Nodes[size_t(e.B)], &t)) {
                float half = e.HalfWidth + layout.Description.PavementWidth + 2;
                gaps.push_back({t * length - half, t * length + half});
            }
        }
        const float panel = 6;
        for (float s = 0; s + panel <= length + 0.01f; s += panel) {
            float mid = s + panel * 0.5f;
            bool gate = false;
            // A panel that touches a gap is dropped whole, so a gap of 21 to 39 m leaves 18 to 42
            // open.
            for (auto [g0, g1] : gaps) gate |= s + panel > g0 && s < g1;
            if (gate || !layout.OnLand(a + d * mid)) continue;
            p.Block(At(a + d * mid, 0), {panel - 0.15f, 2.4f, 0.08f}, fence, yaw);
            p.Block(At(a + d * s, 0), {0.18f, 2.6f, 0.18f}, post, yaw, false);
        }
    }
    // The helipad, where the place of that name is, and ramps to jump wherever the yard is clear.
    SurfaceBuilder walk;
    const Place* helipad = layout.FindPlace("Helipad");
    if (helipad) {
        Vec3 c = helipad->Position;
        MeshData pad = Box({18, 0.3f, 18});
        Paint(pad, Color::Hex(0x6E7372));
        p.Add(Translated(pad, {0, 0.15f, 0}), c, 0, OpaqueMaterial, true);
        // The walkable top of the pad, level with the drawn one at 0.3 m. It goes into the
        // collider only; the markings lie 2 cm higher so that they show.
        walk.Quad(c + Vec3(-9, 0.3f, -9), c + Vec3(-9, 0.3f, 9), c + Vec3(9, 0.3f, 9), c + Vec3(9, 0.3f, -9), Color());
        SurfaceBuilder marks;
        const Color white(1, 1, 1);
        for (float x : {-2.2f, 2.2f})
            marks.Quad(c + Vec3(x - 0.5f, 0.32f, -3), c + Vec3(x - 0.5f, 0.32f, 3), c + Vec3(x + 0.5f, 0.32f, 3),
                       c + Vec3(x + 0.5f, 0.32f, -3), white);
        // The crossbar ends at 1.7 m, exactly where the uprights begin, so the white quads never
        // overlap.
        marks.Quad(c + Vec3(-1.7f, 0.32f, -0.5f), c + Vec3(-1.7f, 0.32f, 0.5f), c + Vec3(1.7f, 0.32f, 0.5f),
                   c + Vec3(1.7f, 0.32f, -0.5f), white);
        for (int k = 0; k < 24; ++k) {
            float a0 = float(k) * Math::Pi / 12, a1 = float(k + 1) * Math::Pi / 12;
            auto ring = [&](float a, float r) { return c + Vec3(std::sin(a) * r, 0.32f, std::cos(a) * r); };
            marks.Quad(ring(a0, 6.5f), ring(a1, 6.5f), ring(a1, 7.3f), ring(a0, 7.3f), Color::Hex(0xFFB238));
        }
        // Added at the origin because the quads already hold world positions.
        p.Add(marks.Take(), Vec3(0));
    }
    int ramps = 0;
    for (float z = -280; z <= -130 && ramps < 3; z += 25)
        for (float x = -360; x <= -226 && ramps < 3; x += 22) {
            Vec2 q{x, z};
            if (!PointInPolygon(q, *yard) || !layout.Clear(q, 10)) continue;
            bool nearPlace = false;
            for (const Place& place : layout.Places)
                nearPlace |= Length2(Vec2(place.Position.x, place.Position.z) - q) < 16;
            if (nearPlace) continue;
            float yaw = float(ramps) * 70.0f;
            MeshData ramp = Wedge({4.5f, 1.6f, 8});
            Paint(ramp, Color::Hex(0xFFB238));
            // Darkens the sides and underside; the gentle slope on top has a normal close to
            // upright and keeps its yellow.
            PaintFacesWhere(ramp, Color::Hex(0x2B3038), [](Vec3, Vec3 n) { return n.y < 0.5f; });
            p.Add(ramp, At(q, 0), yaw, OpaqueMaterial, true);
            // The collider is moved by hand with the same place and yaw as the drawn ramp. Change
            // one and the other must follow, or the ramp is not where it looks.
            Mat4 m = glm::translate(Mat4(1), At(q, 0)) * glm::mat4_cast(glm::angleAxis(yaw * Math::Deg2Rad, Math::Up));
            p.art.Meshes.push_back({Transformed(Wedge({4.5f, 1.6f, 8}), m), Layers::Terrain});
            ++ramps;
        }
    // Without a helipad there is nothing in `walk`, and no empty collider is added.
    if (!walk.Mesh().Positions.empty()) p.art.Meshes.push_back({walk.Take(), Layers::Terrain});
    YardBuildings(layout, *yard, p);
    FenceWatchtowers(*yard, p);
    FillYards(layout, l.District, p);
}

} // namespace Art::City
