#include "support/TestSupport.h"

#include "IslandArt.h"
#include "art/city/BuildingMesh.h"
#include "art/city/CityBake.h"
#include "art/city/GroundMesh.h"
#include "art/city/MapPicture.h"
#include "art/city/StreetMesh.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Topology.h"
#include "art/kit/TriangleTree.h"
#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace Art::City;
using Art::MeshData;
using Art::Vec3;

namespace {

class IslandArtTest : public testing::Test {
protected:
    void TearDown() override { Testing::CheckLoggedErrors(); }
    const CityLayout& layout = Testing::IslandLayout();
    const CityArt& art = Testing::IslandArt();
};

TEST_F(IslandArtTest, EverySectorsMeshesAndCollidersAreValid) {
    ASSERT_EQ(art.Sectors.size(), size_t(SectorsAcross * SectorsAcross));
    size_t glass = 0;
    for (const SectorArt& sector : art.Sectors) {
        for (const MeshData* mesh : {&sector.Near, &sector.Far}) {
            EXPECT_EQ(mesh->Validate(), "") << "sector " << sector.Id.X << ", " << sector.Id.Z;
            EXPECT_EQ(Art::NormalsAgainstWinding(*mesh), 0u)
                << "faces turned inside out in sector " << sector.Id.X << ", " << sector.Id.Z;
            EXPECT_GT(mesh->TriangleCount(), 0u) << "even open sea has its bed";
            for (const MeshData::SubMesh& range : mesh->SubMeshes) {
                EXPECT_TRUE(range.Material == OpaqueMaterial || range.Material == GlassMaterial);
                glass += range.Material == GlassMaterial;
            }
        }
        for (const MeshCollider& collider : sector.Meshes) EXPECT_EQ(collider.Mesh.Validate(), "");
    }
    EXPECT_GT(glass, 10u) << "towers and windows are glass";
    for (const MeshData& prop : art.PropMeshes) EXPECT_EQ(prop.Validate(), "") << prop.Name;
}

TEST_F(IslandArtTest, EveryColliderLiesInsideItsSectorOnALayerThatExists) {
    std::set<std::string> layers;
    const Engine::Json* config = Engine::Assets::ReadJson("Config/Layers");
    ASSERT_NE(config, nullptr);
    for (const auto& name : (*config)["Layers"]) layers.insert(name.get<std::string>());
    for (const SectorArt& sector : art.Sectors) {
        Vec2 lo = SectorMin(sector.Id) - Vec2(1e-3f), hi = SectorMax(sector.Id) + Vec2(1e-3f);
        for (const MeshCollider& collider : sector.Meshes) {
            EXPECT_TRUE(layers.count(collider.Layer)) << collider.Layer;
            for (Vec3 p : collider.Mesh.Positions)
                ASSERT_TRUE(p.x >= lo.x && p.x <= hi.x && p.z >= lo.y && p.z <= hi.y)
                    << "a collider corner at " << p.x << ", " << p.z << " outside sector " << sector.Id.X << ", "
                    << sector.Id.Z;
        }
        for (const BoxCollider& box : sector.Boxes) {
            EXPECT_TRUE(layers.count(box.Layer)) << box.Layer;
            EXPECT_EQ(SectorOf({box.Center.x, box.Center.z}), sector.Id) << "a box in the wrong sector";
        }
        for (const Breakable& b : sector.Breakables) EXPECT_EQ(SectorOf({b.Position.x, b.Position.z}), sector.Id);
    }
}

TEST_F(IslandArtTest, TheWorldsEdgeIsWalledAllRound) {
    // Walk the edge in steps: each point is inside a wall of its sector.
    for (float s = -WorldHalfSize + 1; s < WorldHalfSize; s += 10)
        for (Vec2 p : {Vec2(-WorldHalfSize + 0.5f, s), Vec2(WorldHalfSize - 0.5f, s), Vec2(s, -WorldHalfSize + 0.5f),
                       Vec2(s, WorldHalfSize - 0.5f)}) {
            const SectorArt& sector = art.Sectors[size_t(SectorOf(p).Index())];
            bool walled = false;
            for (const BoxCollider& box : sector.Boxes)
                walled |= box.Layer == Layers::WorldEdge && std::abs(p.x - box.Center.x) <= box.Half.x &&
                          std::abs(p.y - box.Center.z) <= box.Half.z && box.Center.y + box.Half.y > 100;
            EXPECT_TRUE(walled) << "no wall at " << p.x << ", " << p.y;
        }
}

TEST_F(IslandArtTest, BuildingBoxesStandOnTheirFootprintsUpToTheirRoofs) {
    size_t most = 0, total = 0;
    for (const Building& building : layout.Buildings) {
        BuildingArt b = BuildBuilding(building);
        ASSERT_FALSE(b.Boxes.empty());
        const BoxCollider& body = b.Boxes[0];
        EXPECT_NEAR(body.Center.x, building.Footprint.Center.x, 1e-3f);
        EXPECT_NEAR(body.Center.z, building.Footprint.Center.y, 1e-3f);
        EXPECT_NEAR(body.Center.y - body.Half.y, building.Base - building.Plinth, 1e-3f) << "stands on the ground";
        EXPECT_NEAR(body.Half.x, building.Footprint.Half.x, 1e-3f);
        EXPECT_NEAR(body.Half.z, building.Footprint.Half.y, 1e-3f);
        // The box's x axis runs along the street, one way or the other.
        Vec2 axis(std::cos(body.Yaw * Art::Math::Deg2Rad), -std::sin(body.Yaw * Art::Math::Deg2Rad));
        EXPECT_NEAR(std::abs(axis.x * building.Footprint.Axis.x + axis.y * building.Footprint.Axis.y), 1, 1e-3f);
        float top = 0;
        for (const BoxCollider& box : b.Boxes) top = std::max(top, box.Center.y + box.Half.y);
        EXPECT_GE(top, building.Base + building.Height - 1e-3f) << "the roof can be stood on";
        EXPECT_EQ(b.Mesh.Validate(), "");
        most = std::max(most, b.Mesh.TriangleCount());
        total += b.Mesh.TriangleCount();
    }
    EXPECT_LT(total / layout.Buildings.size(), 700u) << "a few hundred triangles a building";
    EXPECT_LT(most, 2500u);
}

// What is drawn on a roof (plant rooms, masts, water tanks, chimneys) is solid, so that a walker on the roof goes
// round it and a flier meets it: every drawn corner higher than the roof line lies in one of the building's boxes or
// is a corner of a shape it collides as drawn.
TEST_F(IslandArtTest, WhatStandsOnARoofIsSolid) {
    constexpr float Above = 0.3f, Slack = 0.02f; // metres
    auto inBox = [&](const BoxCollider& box, Vec3 p) {
        const float yaw = box.Yaw * Art::Math::Deg2Rad;
        const Vec3 d = p - box.Center, x(std::cos(yaw), 0, -std::sin(yaw)), z(std::sin(yaw), 0, std::cos(yaw));
        return box.Pitch == 0 && std::abs(Art::Math::Dot(d, x)) <= box.Half.x + Slack &&
               std::abs(d.y) <= box.Half.y + Slack && std::abs(Art::Math::Dot(d, z)) <= box.Half.z + Slack;
    };
    std::map<BuildingStyle, int> checked;
    for (const Building& building : layout.Buildings) {
        const BuildingArt b = BuildBuilding(building);
        const float roof = building.Base + building.Height + Above;
        for (Vec3 p : b.Mesh.Positions) {
            if (p.y < roof) continue;
            const bool solid =
                std::any_of(b.Boxes.begin(), b.Boxes.end(), [&](const BoxCollider& box) { return inBox(box, p); }) ||
                std::any_of(b.Roofs.begin(), b.Roofs.end(), [&](const MeshCollider& m) {
                    return std::any_of(m.Mesh.Positions.begin(), m.Mesh.Positions.end(),
                                       [&](Vec3 q) { return Art::Math::Distance(p, q) < Slack; });
                });
            ASSERT_TRUE(solid) << "a " << int(building.Style) << " building at (" << building.Footprint.Center.x << ", "
                               << building.Footprint.Center.y << ") draws a corner at (" << p.x << ", " << p.y << ", "
                               << p.z << ") that nothing collides with, " << p.y - roof + Above << " m over its roof";
            ++checked[building.Style];
        }
    }
    // Each style that carries gear was looked at.
    for (BuildingStyle style : {BuildingStyle::Tower, BuildingStyle::Brick, BuildingStyle::Hotel, BuildingStyle::House})
        EXPECT_GT(checked[style], 0) << int(style);
}

TEST_F(IslandArtTest, EachSectorFitsTheLowestQualitysShareOfAView) {
    // About a dozen sectors are near at once at the lowest quality, inside 100,000 triangles; the far
    // versions of every sector together are the whole skyline.
    size_t skyline = 0;
    for (const SectorArt& sector : art.Sectors) {
        EXPECT_LT(sector.Near.TriangleCount(), 8000u) << "sector " << sector.Id.X << ", " << sector.Id.Z;
        EXPECT_LE(sector.Near.SubMeshes.size(), 2u) << "one draw per material";
        skyline += sector.Far.TriangleCount();
    }
    EXPECT_LT(skyline, 30000u);
}

TEST_F(IslandArtTest, DowntownTowersStandCloseEnoughToSwingBetween) {
    const float longestSwing = 30; // metres of open air from one tower's wall to the next
    int towers = 0;
    for (const Building& a : layout.Buildings) {
        if (a.Style != BuildingStyle::Tower) continue;
        ++towers;
        float nearest = 1e9f;
        for (const Building& b : layout.Buildings)
            if (&a != &b && b.Style == BuildingStyle::Tower)
                nearest = std::min(nearest, Length2(a.Footprint.Center - b.Footprint.Center) -
                                                std::min(a.Footprint.Half.x, a.Footprint.Half.y) -
                                                std::min(b.Footprint.Half.x, b.Footprint.Half.y));
        EXPECT_LT(nearest, longestSwing) << "a lone tower at " << a.Footprint.Center.x << ", " << a.Footprint.Center.y;
    }
    EXPECT_GT(towers, 30);
}

TEST_F(IslandArtTest, EachBossArenaHasALookOfItsOwnAndAnOpenFloorWithWallsRound) {
    std::set<std::string> looks;
    for (const char* name : {"BossArenaHarbour", "BossArenaOldTown", "BossArenaDepot"}) {
        const Place* place = layout.FindPlace(name);
        ASSERT_NE(place, nullptr) << name;
        auto arena = std::find_if(layout.Landmarks.begin(), layout.Landmarks.end(),
                                  [&](const Landmark& l) { return l.Position == place->Position; });
        ASSERT_NE(arena, layout.Landmarks.end()) << name;
        looks.insert(arena->Name);
        // The fight starts in the open: nothing solid within 8 m of the middle, but solid things round it.
        Vec2 middle{place->Position.x, place->Position.z};
        int around = 0;
        for (const SectorArt& sector : art.Sectors)
            for (const BoxCollider& box : sector.Boxes) {
                float d = Length2(Vec2(box.Center.x, box.Center.z) - middle);
                EXPECT_GT(d + std::max(box.Half.x, box.Half.z), 8.0f) << name << ": a solid in the middle";
                around += d > 8 && d < 26;
            }
        EXPECT_GE(around, 8) << name;
    }
    EXPECT_EQ(looks.size(), 3u);
}

// The highest walkable surface under a point.
float TopHeight(const Art::TriangleTree& tree, Vec2 p) {
    float d = tree.Cast({p.x, 20, p.y}, Art::Math::Down, 60);
    return 20 - d;
}

TEST_F(IslandArtTest, GroundStreetsAndPavementsMeetWithoutSeamsExceptKerbs) {
    MeshData walkable = StreetSurfaces(layout, StreetUse::Collider);
    for (int i = 0; i < SectorsAcross * SectorsAcross; ++i)
        walkable.Append(GroundSurface(layout, SectorId::FromIndex(i), GroundCell));
    Art::TriangleTree tree(walkable);
    float kerb = layout.Description.KerbHeight;
    Engine::Random random(5);
    int checked = 0;
    for (int k = 0; k < 20000; ++k) {
        Vec2 p(random.Range(-380.0f, 380.0f), random.Range(-380.0f, 380.0f));
        const CityDescription& city = layout.Description;
        bool wet = !layout.OnLand(p) || DistanceToPolygonEdge(p, city.Coast) < city.BeachWidth + GroundCell;
        for (const auto& water : city.Water) wet |= DistanceToPolygonEdge(p, water) < 6;
        // The metro's stairwells are holes on purpose, closed by their own walls and stairs.
        bool stairwell = layout.InMetroPit(p) || layout.InMetroPit(p + Vec2(0.1f)) || layout.InMetroPit(p - Vec2(0.1f));
        if (wet || stairwell) continue;
        ++checked;
        // On a hill the surfaces are chords of its curve, a centimetre or two off it.
        float hill = layout.HillHeight(p), chord = 1e-3f;
        for (const DistrictDescription& district : city.Districts)
            for (const HillDescription& rise : district.Hills) {
                Vec2 q = (p - rise.At) / (rise.Radius + 20.0f);
                if (q.x * q.x + q.y * q.y < 1) chord = 0.03f;
            }
        float h = TopHeight(tree, p);
        ASSERT_GE(h, hill - chord) << "a hole at " << p.x << ", " << p.y;
        ASSERT_LE(h, hill + kerb + chord) << "above the kerb at " << p.x << ", " << p.y;
        if (layout.Roads.OnCarriageway(p, -0.05f)) {
            EXPECT_NEAR(h, hill, chord) << "a bump of " << h - hill << " on the road at " << p.x << ", " << p.y;
        }
        // Nowhere does the surface rise faster than a kerb's slope, on a hill added to the hill's own: a wheel
        // rolls up, a foot never trips.
        float climb = chord > 1e-3f ? 0.1f * 0.08f + chord : 0.0f;
        for (Vec2 step : {Vec2(0.1f, 0), Vec2(0, 0.1f), Vec2(0.07f, 0.07f)}) {
            float rise = std::abs(TopHeight(tree, p + step) - h);
            EXPECT_LE(rise, kerb * 0.1f / 0.25f + climb) << "a step at " << p.x << ", " << p.y;
        }
    }
    EXPECT_GT(checked, 8000);
}

TEST_F(IslandArtTest, LevelCarriagewaysAreLeftToTheGroundAndTheCollidersStillCoverAllTheStreetsDid) {
    // Each sector's terrain colliders against the whole streets and ground they were cut from: the same top
    // everywhere on the carriageways, while on level ground nothing but the ground's grid lies under a wheel,
    // unless a street triangle there runs on to a slope or a stairwell.
    MeshData whole = StreetSurfaces(layout, StreetUse::Collider);
    for (int i = 0; i < SectorsAcross * SectorsAcross; ++i)
        whole.Append(GroundSurface(layout, SectorId::FromIndex(i), GroundCell));
    Art::TriangleTree before(whole);
    std::vector<Art::TriangleTree> laid;
    std::vector<MeshData> overGround;
    for (const SectorArt& sector : art.Sectors) {
        MeshData all, over;
        for (const MeshCollider& collider : sector.Meshes) {
            if (collider.Layer != Layers::Terrain) continue;
            all.Append(collider.Mesh);
            if (&collider != &sector.Meshes.front()) over.Append(collider.Mesh); // the first is the ground's grid
        }
        laid.emplace_back(all);
        overGround.push_back(std::move(over));
    }
    // A grid cell is level at `h` when its four corners are there and it is no stairwell.
    auto levelCell = [&](Vec2 p, float h) {
        Vec2 lo = SectorMin(SectorOf(p)), at = lo + glm::floor((p - lo) / GroundCell) * GroundCell;
        bool flat = !layout.InMetroPit(at + Vec2(GroundCell * 0.5f));
        for (Vec2 corner : {Vec2(0), Vec2(GroundCell, 0), Vec2(0, GroundCell), Vec2(GroundCell)})
            flat = flat && std::abs(layout.GroundHeight(at + corner) - h) < 1e-3f;
        return flat;
    };
    // Whether some cell under the triangle's box is not level at its height.
    auto reachesASlope = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec2 lo(std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z})),
            hi(std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z}));
        for (float x = lo.x; x < hi.x + GroundCell; x += GroundCell)
            for (float z = lo.y; z < hi.y + GroundCell; z += GroundCell)
                if (!levelCell({std::min(x, hi.x), std::min(z, hi.y)}, a.y)) return true;
        return false;
    };
    Engine::Random random(11);
    int level = 0, doubled = 0;
    for (int k = 0; k < 20000; ++k) {
        Vec2 p(random.Range(-380.0f, 380.0f), random.Range(-380.0f, 380.0f));
        if (!layout.OnLand(p) || !layout.Roads.OnCarriageway(p, -0.05f)) continue;
        size_t sector = size_t(SectorOf(p).Index());
        float h = TopHeight(before, p);
        // Landmarks lay their own ground over some streets; those are not the streets' to cover.
        if (TopHeight(laid[sector], p) > h + 1e-3f) continue;
        ASSERT_NEAR(TopHeight(laid[sector], p), h, 1e-3f) << "a hole in the street at " << p.x << ", " << p.y;
        if (!levelCell(p, h)) continue;
        ++level;
        const MeshData& over = overGround[sector];
        for (size_t t = 0; t + 2 < over.Indices.size(); t += 3) {
            Vec3 a = over.Positions[over.Indices[t]], b = over.Positions[over.Indices[t + 1]],
                 c = over.Positions[over.Indices[t + 2]];
            Vec2 a2(a.x, a.z), b2(b.x, b.z), c2(c.x, c.z);
            float s1 = Cross2(b2 - a2, p - a2), s2 = Cross2(c2 - b2, p - b2), s3 = Cross2(a2 - c2, p - c2);
            bool under = std::abs(Cross2(b2 - a2, c2 - a2)) > 1e-6f &&
                         ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0));
            if (!under || std::abs(a.y - h) > 1e-3f || std::abs(b.y - h) > 1e-3f || std::abs(c.y - h) > 1e-3f) continue;
            ++doubled;
            EXPECT_TRUE(reachesASlope(a, b, c)) << "a street triangle on the level ground at " << p.x << ", " << p.y;
        }
    }
    EXPECT_GT(level, 1000);
    EXPECT_LT(doubled, level / 4) << "most of the level carriageways are the ground's alone";
}

TEST_F(IslandArtTest, AcrossEveryStreetNothingStandsHigherThanTheKerb) {
    // Wheels catch on anything proud of the pavement, so every street is swept across, kerb line to kerb line,
    // where the sampling above would step over a ridge a few centimetres wide. The ground that the landmarks
    // lay (a helipad, the yard's ramps, roofs) counts as much as the streets' own.
    MeshData walkable = StreetSurfaces(layout, StreetUse::Collider);
    for (int i = 0; i < SectorsAcross * SectorsAcross; ++i)
        walkable.Append(GroundSurface(layout, SectorId::FromIndex(i), GroundCell));
    for (const SectorArt& sector : art.Sectors)
        for (const MeshCollider& laid : sector.Meshes)
            if (laid.Layer == Layers::Terrain) walkable.Append(laid.Mesh);
    Art::TriangleTree tree(walkable);
    const RoadGraph& g = layout.Roads;
    float kerb = layout.Description.KerbHeight, reach = layout.Description.PavementWidth;
    for (const RoadEdge& e : g.Edges) {
        if (e.Bridge) continue;
        Vec2 a = g.Nodes[size_t(e.A)], d = Unit2(g.Nodes[size_t(e.B)] - a);
        float length = g.Length(e), worst = 0;
        Vec2 worstAt{};
        for (float s = 0; s <= length; s += 0.5f)
            for (float c = -(e.HalfWidth + reach); c <= e.HalfWidth + reach; c += 0.05f) {
                Vec2 p = a + d * s + LeftOf(d) * c;
                if (!layout.OnLand(p)) continue;
                float over = TopHeight(tree, p) - layout.HillHeight(p) - kerb;
                if (over > worst) worst = over, worstAt = p;
            }
        EXPECT_LE(worst, 0.03f) << "a ridge " << worst << " m above the kerb at " << worstAt.x << ", " << worstAt.y;
    }
}

TEST_F(IslandArtTest, ASwimmerCanWalkUpEverySlipwayOutOfTheHarbour) {
    ASSERT_GE(layout.Slipways.size(), 2u);
    float sea = layout.Description.SeaLevel;
    for (const Slipway& slip : layout.Slipways) {
        const SectorArt& sector = art.Sectors[size_t(SectorOf(slip.At + slip.Out * 8.0f).Index())];
        MeshData terrain;
        for (const MeshCollider& m : sector.Meshes)
            if (m.Layer == Layers::Terrain) terrain.Append(m.Mesh);
        Art::TriangleTree tree(terrain);
        // From out in the water up to the quay, the surface is never steeper than a ramp.
        float previous = TopHeight(tree, slip.At + slip.Out * 14.0f);
        EXPECT_LT(previous, sea - 1) << "the ramp's foot is under water";
        for (float t = 14; t >= 0.5f; t -= 0.5f) {
            float h = TopHeight(tree, slip.At + slip.Out * t);
            EXPECT_LE(h - previous, 0.15f);
            previous = h;
        }
        EXPECT_NEAR(previous, 0, 0.1f) << "the ramp reaches the quay top";
    }
}

std::string Bytes(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        all += file.filename().string() + bytes.str();
    }
    return all;
}

/// Where two networks first differ, or "" when they are the same point for point and link for link.
std::string Difference(const NodeNetwork& read, const NodeNetwork& laid) {
    if (read.Points.size() != laid.Points.size())
        return fmt::format("{} points against {}", read.Points.size(), laid.Points.size());
    for (size_t i = 0; i < laid.Points.size(); ++i) {
        const NodeNetwork::Point &a = read.Points[i], &b = laid.Points[i];
        bool same = a.Position == b.Position && a.LineCount == b.LineCount && a.SpeedLimit == b.SpeedLimit &&
                    a.Links.size() == b.Links.size();
        for (size_t k = 0; same && k < b.Links.size(); ++k)
            same = a.Links[k].Target == b.Links[k].Target && a.Links[k].SpacerLineWidth == b.Links[k].SpacerLineWidth;
        if (!same) return fmt::format("point {}", i);
    }
    return "";
}

// The vehicles the game leaves about the city stand where they are put and stay there: none is born inside a
// solid, which pushes it out at random as the world wakes, and none stands on the ground a metro station clears of
// vehicles as the hero comes up its stairs, which destroys it each time.
TEST_F(IslandArtTest, EveryVehicleLeftAboutTheCityStandsClearOfTheSolidsAndOfEveryMetroExit) {
    constexpr float Body = 1.5f; // metres from a mark to the nearest of any vehicle's body, at the least
    const Engine::Json* vehicles = Engine::Assets::ReadJson(VehicleMarksAsset);
    const Engine::Json* station = Engine::Assets::ReadJson(MetroStationAsset);
    ASSERT_TRUE(vehicles && station);
    const Engine::Json& clearing = station->at("components").at("Metro").at("DeathBox");
    const Vec2 centre{clearing.at("Center")[0].get<float>(), clearing.at("Center")[2].get<float>()},
        half{clearing.at("Extents")[0].get<float>(), clearing.at("Extents")[2].get<float>()};
    ASSERT_EQ(art.Stations.size(), 4u);
    int marks = 0;
    for (const auto& [name, child] : vehicles->at("children").items()) {
        const Vec2 mark{child.at("position")[0].get<float>(), child.at("position")[2].get<float>()};
        ++marks;
        for (const SectorArt& sector : art.Sectors)
            for (const BoxCollider& box : sector.Boxes) {
                if (box.Layer != Layers::Solid) continue;
                const float yaw = box.Yaw * Engine::Math::Deg2Rad;
                const Vec2 d = mark - Vec2(box.Center.x, box.Center.z), x{std::cos(yaw), -std::sin(yaw)};
                const Vec2 local{std::abs(Dot2(d, x)), std::abs(Dot2(d, LeftOf(x)))};
                EXPECT_FALSE(local.x < box.Half.x + Body && local.y < box.Half.z + Body)
                    << name << " at " << mark.x << ", " << mark.y << " stands in a solid at " << box.Center.x << ", "
                    << box.Center.z;
            }
        for (const StationSite& site : art.Stations) {
            const float yaw = site.Yaw * Engine::Math::Deg2Rad;
            const Vec2 down{std::sin(yaw), std::cos(yaw)}, right{down.y, -down.x};
            const Vec2 d = mark - Vec2(site.Position.x, site.Position.z);
            const Vec2 local = Vec2(Dot2(d, right), Dot2(d, down)) - centre;
            EXPECT_FALSE(std::abs(local.x) < half.x + Body && std::abs(local.y) < half.y + Body)
                << name << " at " << mark.x << ", " << mark.y << " stands where " << site.Place
                << "'s exit clears the street of vehicles";
        }
    }
    EXPECT_GT(marks, 10);
}

// A station clears of vehicles the ground where one would stand in the hero's way as he comes up its stairs: the
// stairwell and the pavement in front of its head. Traffic passing in the street, and cars parked at its kerb, are
// no obstacle to him and keep going.
TEST_F(IslandArtTest, AMetroExitClearsTheWayOutOfItsStairsAndNoneOfTheStreet) {
    const Engine::Json* station = Engine::Assets::ReadJson(MetroStationAsset);
    ASSERT_NE(station, nullptr);
    const Engine::Json& clearing = station->at("components").at("Metro").at("DeathBox");
    const Vec2 centre{clearing.at("Center")[0].get<float>(), clearing.at("Center")[2].get<float>()},
        half{clearing.at("Extents")[0].get<float>(), clearing.at("Extents")[2].get<float>()};
    auto point = [](const Engine::Json& at) { return Vec2(at[0].get<float>(), at[2].get<float>()); };
    const Vec2 bottom = point(station->at("children").at("EnterPoint").at("position")),
               out = point(station->at("children").at("Exit").at("children").at("WayOut").at("position"));
    for (Vec2 at : {bottom, out})
        EXPECT_TRUE(std::abs(at.x - centre.x) <= half.x && std::abs(at.y - centre.y) <= half.y)
            << "the cleared ground leaves out " << at.x << ", " << at.y << " of the hero's way up";
    ASSERT_EQ(art.Stations.size(), 4u);
    for (const StationSite& site : art.Stations) {
        const float yaw = site.Yaw * Engine::Math::Deg2Rad;
        const Vec2 down{std::sin(yaw), std::cos(yaw)}, right{down.y, -down.x};
        const Vec2 origin{site.Position.x, site.Position.z};
        std::optional<Vec2> onStreet;
        for (float v = -half.y; !onStreet && v <= half.y; v += 0.25f)
            for (float u = -half.x; !onStreet && u <= half.x; u += 0.25f) {
                const Vec2 p = origin + right * (centre.x + u) + down * (centre.y + v);
                if (layout.Roads.OnCarriageway(p, 0.3f)) onStreet = p;
            }
        EXPECT_FALSE(onStreet) << site.Place << "'s exit clears the street at " << onStreet->x << ", " << onStreet->y;
    }
}

TEST(IslandBake, AFullBakeIsQuickTheSameEachTimeAndReadsBack) {
    auto root = std::filesystem::temp_directory_path() / ("meridian-city-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    auto first = BakeCity("city/Island", root / "a", true);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Rebuilt);
    auto second = BakeCity("city/Island", root / "b", true);
    ASSERT_TRUE(second);
    EXPECT_EQ(Bytes(root / "a"), Bytes(root / "b"));

    auto again = BakeCity("city/Island", root / "a");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->Rebuilt) << "an unchanged city is not made again";

    auto fingerprint = BakedFingerprint(root / "a");
    ASSERT_TRUE(fingerprint);
    auto sector = LoadSector(root / "a", SectorOf({0, 0}), *fingerprint);
    ASSERT_TRUE(sector);
    const SectorArt& made = Testing::IslandArt().Sectors[size_t(SectorOf({0, 0}).Index())];
    EXPECT_EQ(sector->Near.Positions, made.Near.Positions);
    EXPECT_EQ(sector->Near.Indices, made.Near.Indices);
    EXPECT_EQ(sector->Boxes.size(), made.Boxes.size());
    EXPECT_EQ(sector->Meshes.size(), made.Meshes.size());
    EXPECT_FALSE(LoadSector(root / "a", SectorOf({0, 0}), *fingerprint + 1)) << "another city's files are refused";
    auto shared = LoadShared(root / "a", *fingerprint);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->PropMeshes.size(), Testing::IslandArt().PropMeshes.size());
    EXPECT_EQ(shared->Water.size(), Testing::IslandArt().Water.size());
    // Traffic finds its way by these without laying the city out again.
    auto roads = LoadRoadNetworks(root / "a", *fingerprint);
    ASSERT_TRUE(roads);
    EXPECT_EQ(Difference(roads->Vehicles, Testing::IslandLayout().VehicleNodes), "");
    EXPECT_EQ(Difference(roads->Pedestrians, Testing::IslandLayout().PedestrianNodes), "");
    EXPECT_FALSE(LoadRoadNetworks(root / "a", *fingerprint + 1));
    std::printf("city bake: %.2f s, %zu triangles near\n", first->Seconds, first->Triangles);
    std::filesystem::remove_all(root);
}

/// How much of a baked city in `folder` reads back whole: every sector, the shared index, the walking ground,
/// the road networks and the map picture. Nothing when the folder holds no bake of this fingerprint.
std::optional<size_t> WholeSectors(const std::filesystem::path& folder, uint64_t fingerprint, size_t sectors) {
    if (BakedFingerprint(folder) != fingerprint) return std::nullopt;
    size_t whole = LoadShared(folder, fingerprint) ? 1 : 0;
    for (const SectorArt& sector : Testing::IslandArt().Sectors)
        if (LoadSector(folder, sector.Id, fingerprint)) ++whole;
    Engine::NavMeshData walking;
    if (walking.Load((folder / NavMeshFile).string())) ++whole;
    if (MapImage::ReadPng(folder / MapPictureFile)) ++whole;
    if (LoadRoadNetworks(folder, fingerprint)) ++whole;
    return whole == sectors + 4 ? sectors : whole;
}

TEST(IslandBake, ProcessesThatFindTheBakeStaleAtOnceAllLeaveAWholeReadableBake) {
    auto root = std::filesystem::temp_directory_path() / ("meridian-city-race-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::filesystem::path folder = root / "city";
    // An out-of-date bake: an index of another city and a sector file of it.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "city.bin") << "an older city";
    std::ofstream(folder / "sector_0_0.bin") << "an older sector";
    const uint64_t fingerprint = CityFingerprint(*Engine::Assets::ReadText("city/Island.json"));
    const size_t sectors = Testing::IslandArt().Sectors.size();

    std::string tool = MERIDIAN_CITY_TOOL, bake = "bake", out = "--out", where = folder.string();
    std::vector<char*> arguments{tool.data(), bake.data(), out.data(), where.data(), nullptr};
    std::vector<pid_t> bakers(3);
    for (pid_t& baker : bakers)
        ASSERT_EQ(posix_spawn(&baker, tool.c_str(), nullptr, nullptr, arguments.data(), environ), 0);
    // Read as the game would while they bake: whenever the folder says it holds this city, all of it reads.
    std::vector<int> exits;
    int looks = 0, partial = 0;
    while (exits.size() < bakers.size()) {
        if (auto whole = WholeSectors(folder, fingerprint, sectors)) {
            ++looks;
            if (*whole != sectors) ++partial;
        }
        for (pid_t& baker : bakers) {
            int status = 0;
            if (baker > 0 && waitpid(baker, &status, WNOHANG) == baker) {
                exits.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                baker = 0;
            }
        }
    }
    EXPECT_EQ(exits, std::vector<int>(bakers.size(), 0)) << "every bake succeeds";
    EXPECT_EQ(partial, 0) << "of " << looks << " looks at the folder while the other bake ran";
    EXPECT_EQ(WholeSectors(folder, fingerprint, sectors), sectors);
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_directory()) folders.push_back(entry.path().filename());
    EXPECT_EQ(folders, std::vector<std::string>{"city"}) << "no half bake is left lying beside it";
    std::filesystem::remove_all(root);
}

} // namespace
