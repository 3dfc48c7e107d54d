/*
 * Builds the city's drawn meshes and colliders in two passes over the thread pool. The first makes
 * buildings, landmarks, streets and shore for the whole island and merges them into one shared
 * set. The second runs a job per sector, which cuts its share from that set, adds ground and edge
 * walls, and sorts props and parked cars by position. The shared set is only read once the second
 * pass starts, so sector jobs need no locks. Each pass ends by waiting for the pool, because its
 * jobs hold references to the caller's locals.
 */
#include "art/city/CityArt.h"

#include "art/city/BuildingMesh.h"
#include "art/city/GroundMesh.h"
#include "art/city/LandmarkMesh.h"
#include "art/city/MetroMesh.h"
#include "art/city/PropMeshes.h"
#include "art/city/StreetMesh.h"
#include "art/kit/Assembly.h"
#include "art/kit/Optimize.h"
#include "art/kit/Paint.h"
#include "art/kit/Slice.h"
#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <mutex>

namespace Art::City {

namespace {

constexpr float WallThickness = 2; ///< metres, the invisible walls at the world's edge
constexpr float WallBottom = -60, WallTop = 400;
constexpr float FootDarkening = 0.35f;      ///< share of light lost at the foot of a wall
constexpr float FootDarkeningHeight = 1.4f; ///< metres up to which it fades

// Everything made once for the whole island, before it is cut into sectors.
struct Whole {
    MeshData Near, Far;
    MeshData Streets; ///< collider
    // Collider only; the drawn streets are a separate surface already merged into Near.
    MeshData Shore;
    // Handed to sectors whole, by centre, whereas the meshes are cut at the borders.
    std::vector<BoxCollider> Boxes;
    std::vector<MeshCollider> Meshes; ///< roofs, helipad, ramps
};

/// `ground`: metres, the height of the ground it stands on.
void DarkenFeet(MeshData& mesh, float ground) {
    // The cut gives walls vertices where the fade ends, so the shade doesn't stretch up a tall
    // wall's full height. With ground at 3 m the cut is at 4.4 m.
    const float heights[] = {ground + FootDarkeningHeight};
    SliceAtHeights(mesh, heights);
    ShadeTowardsGround(mesh, FootDarkening, ground, ground + FootDarkeningHeight);
}

// Assembly keeps one material per part, so a part of several is split first.
void AddByMaterial(Assembly& assembly, const MeshData& mesh) {
    // Only these two materials are carried over; a triangle in any other would be dropped here.
    for (int material : {OpaqueMaterial, GlassMaterial}) {
        MeshData part = MaterialPart(mesh, material);
        if (!part.Indices.empty()) assembly.Add(part, material);
    }
}

Whole BuildWhole(const CityLayout& layout, Engine::ThreadPool& pool) {
    std::vector<BuildingArt> buildings(layout.Buildings.size());
    // Metro entrances share this list, after the landmarks: with 5 landmarks, entrance 0 takes
    // slot 5. The lists are sized up front so that each job writes its own slot and nothing
    // reallocates under it.
    std::vector<LandmarkArt> landmarks(layout.Landmarks.size() + layout.MetroEntrances.size());
    MeshData drawnStreets, skylineStreets, streets, shore, bridges;
    std::vector<BoxCollider> railings;
    const size_t chunk = 16;
    // Buildings go in batches of 16, so 40 of them make jobs for 0-15, 16-31 and 32-39. `first` is
    // captured by value since the loop moves on before the job runs.
    for (size_t first = 0; first < buildings.size(); first += chunk)
        pool.Queue([&, first] {
            for (size_t i = first; i < std::min(buildings.size(), first + chunk); ++i) {
                const Building& building = layout.Buildings[i];
                buildings[i] = BuildBuilding(building);
                // Base is the height of the front door; the ground the walls rise from lies a
                // plinth lower.
                DarkenFeet(buildings[i].Mesh, building.Base - building.Plinth);
            }
        });
    for (size_t i = 0; i < layout.Landmarks.size(); ++i)
        pool.Queue([&, i] {
            landmarks[i] = BuildLandmark(layout, layout.Landmarks[i]);
            DarkenFeet(landmarks[i].Mesh, layout.Landmarks[i].Position.y);
        });
    for (size_t i = 0; i < layout.MetroEntrances.size(); ++i)
        pool.Queue(
            [&, i] { landmarks[layout.Landmarks.size() + i] = BuildMetroEntrance(layout, layout.MetroEntrances[i]); });
    pool.Queue([&] { drawnStreets = StreetSurfaces(layout, StreetUse::Drawn); });
    pool.Queue([&] { skylineStreets = StreetSurfaces(layout, StreetUse::Skyline); });
    pool.Queue([&] { streets = StreetSurfaces(layout, StreetUse::Collider); });
    // One job does both, and it alone fills the railings until the wait below.
    pool.Queue([&] {
        shore = ShoreWorks(layout);
        bridges = BridgeDecks(layout, &railings);
    });
    // Nothing above may be read before this. The merging that follows is on one thread in layout
    // order, so the result doesn't depend on which job finished first.
    pool.WaitIdle();

    Whole whole;
    Assembly near;
    near.Add(drawnStreets).Add(shore).Add(bridges);
    // A bay of 0 sets every UV to zero, a white texel of the skyline tile, so streets show no
    // windows.
    SkylineWindows(skylineStreets, 0);
    whole.Far.Append(skylineStreets);
    for (BuildingArt& b : buildings) {
        AddByMaterial(near, b.Mesh);
        whole.Far.Append(b.Far);
        whole.Boxes.insert(whole.Boxes.end(), b.Boxes.begin(), b.Boxes.end());
        for (MeshCollider& roof : b.Roofs) whole.Meshes.push_back(std::move(roof));
    }
    for (LandmarkArt& l : landmarks) {
        AddByMaterial(near, l.Mesh);
        SkylineWindows(l.Far, 0);
        whole.Far.Append(l.Far);
        whole.Boxes.insert(whole.Boxes.end(), l.Boxes.begin(), l.Boxes.end());
        for (MeshCollider& m : l.Meshes) whole.Meshes.push_back(std::move(m));
    }
    whole.Boxes.insert(whole.Boxes.end(), railings.begin(), railings.end());
    for (const StreetProp& prop : layout.Props) {
        // Props that break get no fixed box here; BuildSector lists them as breakables instead.
        if (!InfoOf(prop.Kind).Breaks) whole.Boxes.push_back(PropBox(prop.Kind, prop.Position, prop.Heading));
    }
    whole.Near = near.Build();
    whole.Streets = std::move(streets);
    whole.Shore = std::move(shore);
    return whole;
}

bool Inside(SectorId id, Vec3 p) { return SectorOf({p.x, p.z}) == id; }

// Invisible walls just inside the world's edge, on the sides of a sector that lie on it.
void EdgeWalls(SectorId id, std::vector<BoxCollider>& boxes) {
    // The y of these Vec2 corners is world z.
    Vec2 lo = SectorMin(id), hi = SectorMax(id), mid = (lo + hi) * 0.5f;
    // Boxes take a centre and half sizes: y is 170 and h is 230, which spans -60 to 400. Shifting
    // the centre inwards by t, 1 m, puts the outer face exactly on the edge. A corner sector gets
    // two walls.
    float half = SectorSize * 0.5f, t = WallThickness * 0.5f, y = (WallBottom + WallTop) * 0.5f,
          h = (WallTop - WallBottom) * 0.5f;
    if (id.X == 0) boxes.push_back({{lo.x + t, y, mid.y}, {t, h, half}, 0, Layers::WorldEdge});
    if (id.X == SectorsAcross - 1) boxes.push_back({{hi.x - t, y, mid.y}, {t, h, half}, 0, Layers::WorldEdge});
    if (id.Z == 0) boxes.push_back({{mid.x, y, lo.y + t}, {half, h, t}, 0, Layers::WorldEdge});
    if (id.Z == SectorsAcross - 1) boxes.push_back({{mid.x, y, hi.y - t}, {half, h, t}, 0, Layers::WorldEdge});
}

SectorArt BuildSector(const CityLayout& layout, const Whole& whole, SectorId id) {
    SectorArt art;
    art.Id = id;
    // Used twice: added to the drawn mesh first, then moved into the colliders, so that order must
    // hold.
    MeshData ground = GroundSurface(layout, id, GroundCell);
    Assembly near;
    near.Add(ground);
    AddByMaterial(near, ClippedToSector(whole.Near, id));
    art.Near = near.Build("Sector");
    Optimize(art.Near);
    art.Far = GroundSurface(layout, id, FarGroundCell);
    // Must come before the buildings are appended, or it would wipe the UVs of their windows.
    SkylineWindows(art.Far, 0);
    art.Far.Append(ClippedToSector(whole.Far, id));
    art.Far.Name = "SectorFar";
    Optimize(art.Far);

    art.Meshes.push_back({std::move(ground), Layers::Terrain});
    for (const MeshData* surface : {&whole.Streets, &whole.Shore}) {
        MeshData cut = ClippedToSector(*surface, id);
        // Carriageways and junctions on level ground are the ground's own triangles over again.
        if (surface == &whole.Streets) LeaveOutWhatTheGroundCovers(cut, layout, id, GroundCell);
        if (!cut.Indices.empty()) art.Meshes.push_back({std::move(cut), Layers::Terrain});
    }
    // A roof across a border is split between its sectors, each piece keeping its layer.
    for (const MeshCollider& m : whole.Meshes) {
        MeshData cut = ClippedToSector(m.Mesh, id);
        if (!cut.Indices.empty()) art.Meshes.push_back({std::move(cut), m.Layer});
    }
    for (MeshCollider& m : art.Meshes) {
        // Colliders need positions and triangles only.
        m.Mesh.Normals.clear();
        m.Mesh.Colors.clear();
        m.Mesh.UVs.clear();
        m.Mesh.SubMeshes.clear();
    }
    for (const BoxCollider& box : whole.Boxes)
        if (Inside(id, box.Center)) art.Boxes.push_back(box);
    EdgeWalls(id, art.Boxes);
    // A prop that doesn't break already has its box among the shared ones, so only the prop itself
    // is added.
    for (const StreetProp& prop : layout.Props) {
        if (!Inside(id, prop.Position)) continue;
        if (InfoOf(prop.Kind).Breaks)
            art.Breakables.push_back({prop.Kind, prop.Position, prop.Heading});
        else
            art.Props.push_back(prop);
    }
    for (const ParkedCar& car : layout.Parked)
        if (Inside(id, car.Position)) art.Parked.push_back(car);
    return art;
}

} // namespace

std::vector<WaterBody> WaterBodies(const CityLayout& layout) {
    // The sea comes first, with its beach width; inland waters follow at the same level.
    std::vector<WaterBody> water{
        {layout.Description.Coast, layout.Description.SeaLevel, true, layout.Description.BeachWidth}};
    for (const auto& outline : layout.Description.Water) water.push_back({outline, layout.Description.SeaLevel, false});
    return water;
}

CityArt BuildCityArt(const CityLayout& layout, Engine::ThreadPool& pool) {
    Whole whole = BuildWhole(layout, pool);
    CityArt city;
    city.Sectors.resize(size_t(SectorsAcross * SectorsAcross));
    // Sectors are stored by index, the order SectorId::FromIndex counts in.
    for (int i = 0; i < SectorsAcross * SectorsAcross; ++i)
        pool.Queue([&, i] { city.Sectors[size_t(i)] = BuildSector(layout, whole, SectorId::FromIndex(i)); });
    city.Water = WaterBodies(layout);
    for (const MetroEntrance& pit : layout.MetroEntrances) {
        const Vec2 head = pit.Head();
        // The heading is in degrees from +z towards +x: a Down of (1, 0) gives 90.
        city.Stations.push_back(
            {pit.Place, {head.x, pit.Top, head.y}, std::atan2(pit.Down.x, pit.Down.y) * Engine::Math::Rad2Deg});
    }
    // Done on the calling thread while the pool works on the sectors.
    for (PropKind kind : AllPropKinds()) {
        city.PropMeshes.push_back(BuildPropMesh(kind));
        Optimize(city.PropMeshes.back());
    }
    // `whole` and `city` must outlive the sector jobs, so this wait has to precede the return.
    pool.WaitIdle();
    return city;
}

} // namespace Art::City
