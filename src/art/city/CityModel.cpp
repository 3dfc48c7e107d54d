#include "art/city/CityModel.h"

#include "engine/assets/Templates.h"

#include "art/city/CityBake.h"
#include "art/city/Geometry2D.h"
#include "art/city/PropMeshes.h"
#include "art/city/WaterVolumes.h"
#include "art/kit/MeshOps.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Quality.h"
#include "engine/render/Water.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>

namespace Art::City {

namespace {

const bool cityModelRegistered = Engine::Register<CityModel>({.WakeOrder = -50});

constexpr float SeaSize = 1400; ///< metres across the sea plane, past the world's edge
constexpr int SeaCells = 96;
/// Wave cells along a side of one sea tile. The sea is drawn in tiles so that the view and the far clip
/// leave out the water behind and beyond the camera; one grid of the whole sea sent every wave vertex
/// through the pipeline in every frame.
constexpr int SeaTileCells = 12;
constexpr float SeaShoreMargin = 40; ///< metres inside the coast past every beach and a grid cell more

/// One tile of the sea: its wave grid in the tile's own space, about its centre on the water plane.
struct SeaTile {
    Vec2 Centre{0};
    Vec2 Size{0};
    MeshData Surface;
};

/// The sea's wave grid in tiles, without the cells that lie well inside the coast, where it would only show
/// through a hole dug below sea level (the metro's stairwells). Cells over the beaches stay, for the shore's
/// foam; a tile with no cell left is not made.
std::vector<SeaTile> SeaSurface(const std::vector<Vec2>& coast) {
    constexpr int tilesAcross = SeaCells / SeaTileCells;
    constexpr float tileSize = SeaSize / float(tilesAcross);
    std::vector<SeaTile> tiles;
    for (int tz = 0; tz < tilesAcross; ++tz)
        for (int tx = 0; tx < tilesAcross; ++tx) {
            SeaTile tile;
            tile.Centre = Vec2{float(tx) + 0.5f, float(tz) + 0.5f} * tileSize - Vec2(SeaSize * 0.5f);
            tile.Size = Vec2(tileSize);
            tile.Surface = Engine::MeshShapes::Grid(tile.Size, SeaTileCells);
            auto dry = [&](Vec3 p) {
                Vec2 q = Vec2{p.x, p.z} + tile.Centre;
                return PointInPolygon(q, coast) && DistanceToPolygonEdge(q, coast) > SeaShoreMargin;
            };
            std::vector<uint32_t> kept;
            const MeshData& grid = tile.Surface;
            for (size_t t = 0; t + 2 < grid.Indices.size(); t += 3) {
                const uint32_t* corner = &grid.Indices[t];
                if (dry(grid.Positions[corner[0]]) && dry(grid.Positions[corner[1]]) && dry(grid.Positions[corner[2]]))
                    continue;
                kept.insert(kept.end(), corner, corner + 3);
            }
            if (kept.empty()) continue;
            tile.Surface.Indices = std::move(kept);
            tile.Surface.SubMeshes.clear();
            Art::RemoveUnusedVertices(tile.Surface);
            tiles.push_back(std::move(tile));
        }
    return tiles;
}

Engine::SceneObject& Child(Engine::SceneObject& parent, std::string_view name, std::string_view layer) {
    Engine::SceneObject& child = Engine::SceneObject::Create(name, &parent.GetTransform());
    int number = Engine::Layers::FromName(layer);
    if (number >= 0) child.SetLayer(number);
    return child;
}

/// The triangles of one material as a mesh of their own. A mesh that holds that material alone is handed over
/// whole, leaving `mesh` empty: most sectors' skylines and many of their streets have no glass, and copying and
/// compacting them at every start was most of what laying out a sector cost.
MeshData TakeMaterial(MeshData& mesh, int material) {
    const bool alone = mesh.SubMeshes.empty()
                           ? material == OpaqueMaterial
                           : std::all_of(mesh.SubMeshes.begin(), mesh.SubMeshes.end(),
                                         [&](const MeshData::SubMesh& sub) { return sub.Material == material; });
    if (alone) {
        MeshData part = std::exchange(mesh, {});
        part.SubMeshes.clear();
        return part;
    }
    MeshData part = mesh;
    part.Indices.clear();
    part.SubMeshes.clear();
    for (const MeshData::SubMesh& sub : mesh.SubMeshes)
        if (sub.Material == material)
            part.Indices.insert(part.Indices.end(), mesh.Indices.begin() + sub.FirstIndex,
                                mesh.Indices.begin() + sub.FirstIndex + sub.IndexCount);
    Art::RemoveUnusedVertices(part);
    return part;
}

struct CityMaterials {
    std::shared_ptr<Engine::Material> Opaque = Engine::Material::Make();
    std::shared_ptr<Engine::Material> Glass = [] {
        auto glass = Engine::Material::Make(Engine::Color(0.85f, 0.95f, 1.0f, 0.6f));
        glass->Name = "CityGlass";
        glass->Blend = Engine::BlendMode::Fade;
        return glass;
    }();
    /// The far buildings' walls carry rows of windows from a repeated tile. Without mipmaps: the smaller
    /// pictures blur the windows into the wall from a few hundred metres, and seen from a roof the walls are
    /// foreshortened enough that they never showed.
    std::shared_ptr<Engine::Material> Skyline = [] {
        auto skyline = Engine::Material::Make();
        skyline->Name = "CitySkyline";
        skyline->MainTexture = std::make_shared<Engine::Texture>(SkylineTileSize, SkylineTileSize, SkylineTile,
                                                                 Engine::Texture::Filter::Linear);
        return skyline;
    }();
};

// The working light on a light pole: its lamps, and the stop box across the lanes that arrive at it.
void PlaceTrafficLight(Engine::SceneObject& sector, const StreetProp& prop) {
    Engine::SceneObject* light = Engine::Templates::Spawn(
        prop.RedFirst ? "traffic/TrafficLightRedFirst" : "traffic/TrafficLight", &sector.GetTransform());
    if (!light) return;
    light->GetTransform().SetPose(prop.Position, Engine::Math::Euler(0, prop.Heading, 0));
    for (size_t k = 0; k < light->GetTransform().ChildCount(); ++k) {
        Engine::Transform* child = &light->GetTransform().Child(k);
        if (child->Owner().Name() != "StopBox") continue;
        const float inner = 1.0f, outer = std::max(inner + 1, prop.Reach - 0.3f);
        child->SetLocalPosition({(inner + outer) / 2, 1, prop.StopLine});
        child->SetLocalScale({outer - inner, 1, 1});
    }
}

/// A respawner of a parked car at its place, which brings the car back whenever its sector comes into play; its
/// look picks one of the city's parked-car respawners.
void PlaceParkedCar(Engine::SceneObject& holder, const ParkedCar& car, const std::vector<std::string>& looks,
                    float lift) {
    if (looks.empty()) return;
    Engine::SceneObject* respawner = Engine::Templates::Spawn(looks[car.Look % looks.size()], &holder.GetTransform());
    if (respawner)
        respawner->GetTransform().SetPose(car.Position + Engine::Vec3(0, lift, 0),
                                          Engine::Math::Euler(0, car.Heading, 0));
}

/// The prop templates by kind; a kind without one, or whose template cannot be built, is left out.
using BreakableRoots = std::vector<const Engine::SceneObject*>;

/// The sector's drawn meshes, detailed and skyline, whose switch-over distance follows the quality level.
struct SectorDrawing {
    std::vector<Engine::MeshRenderer*> Streets, Skylines;
};

/// A breakable prop's collider on its own object, where its hits reach the prop: a box standing on the ground, or,
/// for a prop with round ends, a box shortened by its half depth at each end with an upright capsule closing each.
void AddPropCollider(Engine::SceneObject& object, const PropInfo& info) {
    const Engine::Vec3 half = info.Half;
    const float cap = info.RoundEnds ? std::min(half.z, half.x) : 0;
    auto& box = object.Add<Engine::BoxCollider>();
    box.SetSize({(half.x - cap) * 2, half.y * 2, half.z * 2});
    box.SetCenter({0, half.y, 0});
    if (cap <= 0) return;
    for (float end : {-1.0f, 1.0f}) {
        auto& round = object.Add<Engine::CapsuleCollider>();
        round.SetRadius(cap);
        round.SetHeight(std::max(half.y * 2, cap * 2));
        round.SetCenter({end * (half.x - cap), half.y, 0});
    }
}

/// Where the sectors were baked, for a drawn mesh to be read again from.
struct BakedCity {
    std::filesystem::path Folder;
    uint64_t Fingerprint = 0;
};

/// Lays out one loaded sector; its meshes are moved into the scene, so `art` is used up.
void BuildSector(Engine::SceneObject& city, SectorArt& art, const BakedCity& baked, const CityMaterials& materials,
                 const std::vector<std::shared_ptr<Engine::Mesh>>& props, const BreakableRoots& breakables,
                 float propDistance, SectorDrawing& drawing) {
    Engine::SceneObject& sector =
        Child(city, "Sector_" + std::to_string(art.Id.X) + "_" + std::to_string(art.Id.Z), Layers::Terrain);
    const Engine::Vec2 near{0, propDistance};
    // One renderer per material, so that the opaque city joins its sector's batch and is drawn near to far,
    // and only the glass goes through the blended pass.
    auto draw = [&](MeshData& mesh, std::string_view name, std::vector<Engine::MeshRenderer*>& into) {
        const bool far = &mesh == &art.Far;
        const std::shared_ptr<Engine::Material> byIndex[] = {far ? materials.Skyline : materials.Opaque,
                                                             materials.Glass};
        for (int material : {OpaqueMaterial, GlassMaterial}) {
            MeshData part = TakeMaterial(mesh, material);
            if (part.Indices.empty()) continue;
            auto& renderer = Child(sector, name, Layers::Terrain).Add<Engine::MeshRenderer>();
            // Once merged into its sector's batch (or, for glass, on the device) the mesh is only needed again
            // for a new device or a batch merged again; it is read back from the bake then rather than held.
            renderer.SharedMesh =
                Engine::Mesh::Make(std::move(part), [baked, id = art.Id, far, material]() -> MeshData {
                    auto read = LoadSectorMesh(baked.Folder, id, baked.Fingerprint, far);
                    return read ? TakeMaterial(*read, material) : MeshData{};
                });
            renderer.SetMaterial(byIndex[material]);
            renderer.Static = true;
            into.push_back(&renderer);
        }
    };
    // A sector without a skyline version keeps its detail at every distance.
    std::vector<Engine::MeshRenderer*> always;
    draw(art.Near, "Streets", art.Far.Positions.empty() ? always : drawing.Streets);
    draw(art.Far, "Skyline", drawing.Skylines);
    for (MeshCollider& collider : art.Meshes) {
        Engine::SceneObject& ground = Child(sector, "Ground", collider.Layer);
        ground.Add<Engine::MeshCollider>().SetMesh(std::make_shared<const Engine::MeshData>(std::move(collider.Mesh)));
    }
    for (const BoxCollider& box : art.Boxes) {
        Engine::SceneObject& solid = Child(sector, "Solid", box.Layer);
        solid.GetTransform().SetPose(box.Center, Engine::Math::Euler(box.Pitch, box.Yaw, 0));
        solid.Add<Engine::BoxCollider>().SetSize(box.Half * 2.0f);
    }
    auto drawProp = [&](Engine::SceneObject& prop, PropKind kind) {
        auto& renderer = prop.Add<Engine::MeshRenderer>();
        renderer.SharedMesh = props[size_t(kind)];
        renderer.Materials = {materials.Opaque};
        renderer.DrawDistance = near;
        return &renderer;
    };
    for (const StreetProp& prop : art.Props) {
        if (!props[size_t(prop.Kind)]) continue;
        Engine::SceneObject& object = Child(sector, "Prop", Layers::Solid);
        object.GetTransform().SetPose(prop.Position, Engine::Math::Euler(0, prop.Heading, 0));
        drawProp(object, prop.Kind)->Static = true;
    }
    for (const Breakable& prop : art.Breakables) {
        if (!props[size_t(prop.Kind)]) continue;
        const Engine::Quat heading = Engine::Math::Euler(0, prop.Heading, 0);
        const Engine::SceneObject* root = breakables[size_t(prop.Kind)];
        Engine::SceneObject& object = root ? Engine::Instantiate(*root, prop.Position, heading, &sector.GetTransform())
                                           : Child(sector, "Prop", Layers::Breakable);
        if (!root) object.GetTransform().SetPose(prop.Position, heading);
        // A knocked prop moves, so it is not batched with the sector.
        if (!object.Get<Engine::MeshRenderer>()) drawProp(object, prop.Kind);
        if (!object.Get<Engine::Collider>()) AddPropCollider(object, InfoOf(prop.Kind));
    }
    for (const StreetProp& prop : art.Props)
        if (prop.Kind == PropKind::TrafficLight) PlaceTrafficLight(sector, prop);
}

/// The water's trigger volumes, each with its origin on the surface, where the water sensors read its height.
void AddWaterVolumes(Engine::SceneObject& city, const WaterBody& body) {
    for (const Engine::Bounds& box : WaterVolumes(body)) {
        Engine::SceneObject& volume = Child(city, "WaterVolume", "Water");
        const Engine::Vec3 centre = box.Center();
        volume.GetTransform().SetPosition({centre.x, body.Level, centre.z});
        auto& collider = volume.Add<Engine::BoxCollider>();
        collider.SetTrigger(true);
        collider.SetCenter({0, centre.y - body.Level, 0});
        collider.SetSize(box.Size());
    }
}

void BuildWater(Engine::SceneObject& city, const std::vector<WaterBody>& bodies) {
    for (const WaterBody& body : bodies) {
        Engine::Bounds bounds;
        for (Engine::Vec2 p : body.Outline) bounds.Encapsulate({p.x, body.Level, p.y});
        if (body.Sea) {
            Engine::SceneObject& sea = Child(city, "Sea", "Water");
            for (SeaTile& tile : SeaSurface(body.Outline)) {
                Engine::SceneObject& water = Child(sea, "SeaTile", "Water");
                water.GetTransform().SetPosition({tile.Centre.x, body.Level, tile.Centre.y});
                auto& renderer = water.Add<Engine::Water>();
                renderer.Size = tile.Size;
                renderer.Cells = SeaTileCells;
                renderer.SetSurface(Engine::Mesh::Make(tile.Surface));
            }
        } else {
            Engine::SceneObject& water = Child(city, "Water", "Water");
            auto& renderer = water.Add<Engine::Water>();
            water.GetTransform().SetPosition({bounds.Center().x, body.Level, bounds.Center().z});
            renderer.Size = {bounds.Size().x + 4, bounds.Size().z + 4};
            renderer.Cells = 16;
        }
        AddWaterVolumes(city, body);
    }
}

} // namespace

float CityModel::DetailDistance() const {
    return std::min(NearDistance, NearShare * Engine::Quality::Current().FarClip);
}

void CityModel::ApplyDetailDistance() {
    appliedLevel_ = Engine::Quality::Level();
    const float detail = DetailDistance();
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : streets_)
        if (Engine::MeshRenderer* alive = renderer.Get()) alive->DrawDistance = {0, detail};
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : skylines_)
        if (Engine::MeshRenderer* alive = renderer.Get()) alive->DrawDistance = {detail, Engine::Math::Infinity};
}

void CityModel::OnFrame() {
    if (Engine::Quality::Level() != appliedLevel_) ApplyDetailDistance();
}

void CityModel::PlaceStations(const std::vector<StationSite>& sites) {
    Engine::SceneObject* stations = MetroStations.Get();
    if (!stations) return;
    for (const StationSite& site : sites) {
        Engine::SceneObject* station = stations->Find(site.Place);
        if (!station) {
            Engine::Log::Error("{}: no metro station {} under {}", DebugName(), site.Place, stations->Name());
            continue;
        }
        station->GetTransform().SetPosition(site.Position);
        station->GetTransform().SetEuler({0, site.Yaw, 0});
    }
}

void CityModel::OnWake() {
    std::filesystem::path folder = CityCacheFolder();
    auto report = BakeCity(Description, folder);
    if (!report) return;
    auto shared = LoadShared(folder, report->Fingerprint);
    if (!shared) {
        Engine::Log::Error("{}: the baked city in {} cannot be read", DebugName(), folder.string());
        return;
    }
    PlaceStations(shared->Stations);
    const BakedCity baked{folder, report->Fingerprint};
    CityMaterials materials;
    std::vector<std::shared_ptr<Engine::Mesh>> props;
    for (const auto& mesh : shared->PropMeshes)
        props.push_back(mesh.Positions.empty() ? nullptr : Engine::Mesh::Make(mesh));
    BreakableRoots breakables(props.size(), nullptr);
    for (PropKind kind : AllPropKinds()) {
        auto named = BreakableTemplates.find(InfoOf(kind).Name);
        if (named != BreakableTemplates.end() && size_t(kind) < breakables.size())
            breakables[size_t(kind)] = Engine::Templates::Get(named->second);
    }
    // The parked cars' respawners are put in place before they come on: a respawner places its car the moment it
    // is enabled.
    Engine::SceneObject& parked = Child(Owner(), "ParkedCars", "Default");
    parked.SetActive(false);
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 10; ++x) {
            auto sector = LoadSector(folder, SectorId{x, z}, report->Fingerprint);
            if (!sector) continue;
            SectorDrawing drawing;
            BuildSector(Owner(), *sector, baked, materials, props, breakables, NearDistance, drawing);
            for (const ParkedCar& car : sector->Parked) PlaceParkedCar(parked, car, ParkedCars, ParkedCarLift);
            for (Engine::MeshRenderer* renderer : drawing.Streets) streets_.emplace_back(renderer);
            for (Engine::MeshRenderer* renderer : drawing.Skylines) skylines_.emplace_back(renderer);
            ++sectors_;
        }
    parked.SetActive(true);
    ApplyDetailDistance();
    BuildWater(Owner(), shared->Water);
    // The walking ground comes into play with the city and leaves with it. The surface is enabled as it is
    // added, so it is handed the mesh rather than a file it would read only at its next enable.
    DefineCityAreas();
    auto walking = std::make_shared<Engine::NavMeshData>();
    if (walking->Load((folder / NavMeshFile).string()))
        Owner().Add<Engine::NavMeshSurface>().SetData(std::move(walking));
    else
        Engine::Log::Error("{}: the city's walking ground in {} cannot be read", DebugName(), folder.string());
}

} // namespace Art::City
