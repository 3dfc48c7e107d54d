// Pictures of every district from the street and from a roof, drawn in software, for judging the city by eye.

#include "support/TestSupport.h"

#include "IslandArt.h"
#include "art/city/GroundMesh.h"
#include "art/city/PropMeshes.h"
#include "art/kit/MeshOps.h"
#include "art/kit/SoftRaster.h"

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

using namespace Art::City;
using Art::Mat4;
using Art::MeshData;
using Art::Vec3;

namespace {

const Engine::Vec3 Zenith(0.45f, 0.62f, 0.85f), Horizon(0.93f, 0.86f, 0.78f);

// The renderer draws the water; here a grid at sea level stands in for it, lighter where it is shallow.
MeshData WaterStandIn(const CityLayout& layout) {
    MeshData water;
    const float cell = 10, half = WorldHalfSize;
    int n = int(2 * half / cell);
    float level = layout.Description.SeaLevel;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            Vec2 p(-half + float(i) * cell, -half + float(j) * cell);
            float depth = std::clamp((level - layout.GroundHeight(p)) / 6.0f, 0.0f, 1.0f);
            water.Positions.push_back({p.x, level, p.y});
            water.Normals.push_back(Art::Math::Up);
            water.Colors.push_back(Lerp(Engine::Color::Hex(0x7CC9C4), Engine::Color::Hex(0x2E8FA3), depth));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t a = uint32_t(j * (n + 1) + i), b = a + uint32_t(n + 1), c = b + 1, d = a + 1;
            water.Indices.insert(water.Indices.end(), {a, b, c, a, c, d});
        }
    return water;
}

// Near sectors in full with their props, far ones as their skyline version.
MeshData SceneAround(const CityLayout& layout, const CityArt& art, Vec3 eye) {
    MeshData scene = WaterStandIn(layout);
    std::vector<MeshData> props;
    for (PropKind kind : AllPropKinds()) props.push_back(BuildPropMesh(kind));
    for (const SectorArt& sector : art.Sectors) {
        Vec2 centre = (SectorMin(sector.Id) + SectorMax(sector.Id)) * 0.5f;
        float distance = Length2(centre - Vec2(eye.x, eye.z));
        scene.Append(distance < 320 ? sector.Near : sector.Far);
        if (distance > 200) continue;
        auto place = [&](PropKind kind, Vec3 at, float heading) {
            Mat4 m = glm::translate(Mat4(1), at) *
                     glm::mat4_cast(glm::angleAxis(heading * Art::Math::Deg2Rad, Art::Math::Up));
            scene.Append(props[size_t(kind)], m);
        };
        for (const StreetProp& p : sector.Props) place(p.Kind, p.Position, p.Heading);
        for (const Breakable& b : sector.Breakables) place(b.Kind, b.Position, b.Heading);
    }
    return scene;
}

struct View {
    std::string Name;
    Vec3 Eye, Target;
};

// What a district's pictures look at: the top of its highest hill where it has hills, else its landmark.
Vec3 FocusOf(const CityLayout& layout, int district, Vec3 landmark) {
    const HillDescription* top = nullptr;
    for (const HillDescription& hill : layout.Description.Districts[size_t(district)].Hills)
        if (!top || hill.Height > top->Height) top = &hill;
    return top ? Vec3(top->At.x, layout.HillHeight(top->At), top->At.y) : landmark;
}

// From a pavement near the focus, looking along the street towards it, where the fewest buildings block it and
// no pole or sign stands in front of the lens.
View StreetView(const CityLayout& layout, const CityArt& art, int district, Vec3 focus, bool crowdedToo = false) {
    // A first pass takes only clear spots; a district with none is pictured from the least cluttered.
    View best{"", Vec3(0), Vec3(0)};
    int bestBlocked = 1 << 30;
    Vec2 l{focus.x, focus.z};
    for (const auto& point : layout.PedestrianNodes.Points) {
        Vec2 p{point.Position.x, point.Position.z};
        float d = Length2(l - p);
        if (layout.DistrictAt(p) != district || d < 35 || d > 150 ||
            DistanceToPolygonEdge(p, layout.Description.Coast) < 30)
            continue;
        int edge = -1;
        layout.Roads.DistanceToRoad(p, &edge);
        const RoadEdge& e = layout.Roads.Edges[size_t(edge)];
        Vec2 along = Unit2(layout.Roads.Nodes[size_t(e.B)] - layout.Roads.Nodes[size_t(e.A)]);
        if (Art::Math::Dot(Vec3(along, 0), Vec3(l - p, 0)) < 0) along = -along;
        Vec2 look = Unit2(along * 2.0f + Unit2(l - p));
        // Stand at the back of the pavement, clear of the lamps along its kerb.
        float t = 0;
        Vec2 a = layout.Roads.Nodes[size_t(e.A)], b = layout.Roads.Nodes[size_t(e.B)];
        DistanceToSegment(p, a, b, &t);
        Vec2 back = Unit2(p - (a + (b - a) * t));
        p += back * 1.1f;
        int crowded = 0; // signs, lamps and solids right in front of the lens
        int sights = 0;  // cranes, stacks, machines and the like in view a little way off
        for (const StreetProp& prop : layout.Props) {
            Vec2 q = Vec2(prop.Position.x, prop.Position.z) - p;
            float ahead = q.x * look.x + q.y * look.y, aside = std::abs(Cross2(look, q));
            crowded += Length2(q) < 4 || (ahead > -1 && ahead < 14 && aside < 0.9f * ahead + 1.0f);
        }
        // Nor a crane's leg, a stack of containers or any other solid close up.
        for (const SectorArt& sector : art.Sectors)
            for (const BoxCollider& box : sector.Boxes) {
                Vec2 q = Vec2(box.Center.x, box.Center.z) - p;
                float reach = std::max(box.Half.x, box.Half.z);
                if (box.Half.y > 50 || Length2(q) > 90 + reach) continue; // the world's edge walls
                float ahead = q.x * look.x + q.y * look.y, aside = std::abs(Cross2(look, q));
                if (layout.BuildingAt({box.Center.x, box.Center.z})) continue;
                crowded += ahead > -reach && ahead < 8 + reach && aside < ahead + reach;
                sights += ahead > 30 && aside < 0.5f * ahead;
            }
        int blocked = 0;
        for (int k = 1; k < 16; ++k) blocked += layout.BuildingAt(p + (l - p) * (float(k) / 16.0f)) != nullptr;
        blocked += int(8 * (1 - Art::Math::Dot(Vec3(look, 0), Vec3(Unit2(l - p), 0))));
        for (float ahead = 10; ahead <= 80; ahead += 10) blocked += layout.OnLand(p + look * ahead) ? 0 : 3;
        blocked -= std::min(sights, 40) / 3;
        // Where every spot has something close up, the one with the least.
        if (crowded && !crowdedToo) continue;
        blocked += crowded * 8;
        // Looking along the pavement rather than across a junction's asphalt.
        for (float ahead = 2; ahead <= 12; ahead += 2) blocked += layout.Roads.OnCarriageway(p + look * ahead);
        if (blocked < bestBlocked) {
            bestBlocked = blocked;
            Vec3 eye = Vec3(p.x, point.Position.y + 1.7f + layout.Description.KerbHeight, p.y);
            float rise = focus.y - point.Position.y;
            best = {"", eye, eye + Vec3(look.x * 60, 7 + rise * 0.5f, look.y * 60)};
        }
    }
    if (bestBlocked == 1 << 30 && !crowdedToo) return StreetView(layout, art, district, focus, true);
    return best;
}

// From just beyond the edge of the tallest roof near the focus, looking over it, so that the roof itself stays
// out of the picture.
View RoofView(const CityLayout& layout, int district, Vec3 focus) {
    const Building* tallest = nullptr;
    for (const Building& b : layout.Buildings) {
        float d = Length2(b.Footprint.Center - Vec2(focus.x, focus.z));
        if (b.District == district && d > 50 && d < 190 &&
            (!tallest || b.Base + b.Height > tallest->Base + tallest->Height))
            tallest = &b;
    }
    if (!tallest) return {"", focus + Vec3(60, 40, 60), focus};
    bool pitched = tallest->Style == BuildingStyle::House || tallest->Style == BuildingStyle::Shed ||
                   tallest->Style == BuildingStyle::Warehouse;
    Vec2 toward = Unit2(Vec2(focus.x, focus.z) - tallest->Footprint.Center);
    Vec2 at = tallest->Footprint.Center + toward * (std::max(tallest->Footprint.Half.x, tallest->Footprint.Half.y) + 1);
    Vec3 eye(at.x, tallest->Base + tallest->Height + (pitched ? 6.0f : 3.0f), at.y);
    return {"", eye, Vec3(focus.x, focus.y + (eye.y - focus.y) * 0.45f, focus.z)};
}

TEST(IslandViews, EveryDistrictIsDrawnFromTheStreetAndFromARoof) {
    const CityLayout& layout = Testing::IslandLayout();
    const CityArt& art = Testing::IslandArt();
    auto folder = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    std::vector<View> views;
    for (const Landmark& landmark : layout.Landmarks) {
        ASSERT_GE(landmark.District, 0) << landmark.Name;
        const DistrictDescription& described = layout.Description.Districts[size_t(landmark.District)];
        if (described.Landmark != landmark.Name) continue; // the arenas are pictured by their own test
        const std::string& district = described.Name;
        Vec3 focus = FocusOf(layout, landmark.District, landmark.Position);
        View street = StreetView(layout, art, landmark.District, focus);
        View roof = RoofView(layout, landmark.District, focus);
        street.Name = district + "-street";
        roof.Name = district + "-roof";
        views.insert(views.end(), {street, roof});
    }
    // A swimmer's eye: the quay walls and a slipway from the harbour water, and the canal's bridges.
    if (!layout.Slipways.empty()) {
        const Slipway& slip = layout.Slipways[0];
        Vec2 at = slip.At + slip.Out * 40.0f + LeftOf(slip.Out) * 12.0f;
        views.push_back(
            {"Harbour-water", Vec3(at.x, layout.Description.SeaLevel + 1.2f, at.y), Vec3(slip.At.x, 2, slip.At.y)});
    }
    views.push_back({"Canal-water", Vec3(-136, layout.Description.SeaLevel + 1.2f, 10), Vec3(-136, 2, 90)});
    for (const View& view : views) {
        Testing::SoftRaster picture(960, 540);
        picture.ClearSky(Zenith, Horizon);
        picture.DrawPerspective(SceneAround(layout, art, view.Eye), view.Eye, view.Target, 60, Horizon, 150, 650);
        EXPECT_LT(picture.BackFaceShare(0, 0, 540), 0.01f) << view.Name << " shows faces from behind";
        auto file = (folder / ("city-" + view.Name + ".png")).string();
        ASSERT_TRUE(picture.WritePng(file));
    }
}

} // namespace
