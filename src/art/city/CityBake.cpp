#include "art/city/CityBake.h"

#include "art/city/Geometry2D.h"
#include "art/city/MapPicture.h"
#include "art/city/Parking.h"
#include "art/city/PropMeshes.h"
#include "art/kit/BakeStream.h"
#include "art/kit/Primitives.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"
#include "engine/navigation/NavMeshBaker.h"

#include <atomic>
#include <chrono>
#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Art::City {

namespace {

constexpr uint32_t Magic = 0x5954434D; // four letters at the head of every file

std::filesystem::path SectorFile(const std::filesystem::path& folder, SectorId id) {
    return folder / fmt::format("sector_{}_{}.bin", id.X, id.Z);
}

void WriteSector(BakeWriter& w, const SectorArt& s) {
    w.Int(s.Id.X);
    w.Int(s.Id.Z);
    w.Mesh(s.Near);
    w.Mesh(s.Far);
    w.Count(s.Props.size());
    for (const StreetProp& p : s.Props) {
        w.Int(int(p.Kind));
        w.Vector(p.Position);
        w.Float(p.Heading);
        w.Float(p.Reach);
        w.Int(p.RedFirst ? 1 : 0);
        w.Float(p.StopLine);
    }
    w.Count(s.Boxes.size());
    for (const BoxCollider& b : s.Boxes) {
        w.Vector(b.Center);
        w.Vector(b.Half);
        w.Float(b.Yaw);
        w.Text(b.Layer);
        w.Float(b.Pitch);
    }
    w.Count(s.Meshes.size());
    for (const MeshCollider& m : s.Meshes) {
        w.Mesh(m.Mesh);
        w.Text(m.Layer);
    }
    w.Count(s.Breakables.size());
    for (const Breakable& b : s.Breakables) {
        w.Int(int(b.Kind));
        w.Vector(b.Position);
        w.Float(b.Heading);
    }
    w.Count(s.Parked.size());
    for (const ParkedCar& car : s.Parked) {
        w.Vector(car.Position);
        w.Float(car.Heading);
        w.Int(int(car.Look));
    }
}

bool ReadSector(BakeReader& r, SectorArt& s) {
    s.Id.X = r.Int();
    s.Id.Z = r.Int();
    s.Near = r.Mesh();
    s.Far = r.Mesh();
    s.Props.resize(r.Count());
    for (StreetProp& p : s.Props) {
        p.Kind = PropKind(r.Int());
        p.Position = r.Vector();
        p.Heading = r.Float();
        p.Reach = r.Float();
        p.RedFirst = r.Int() != 0;
        p.StopLine = r.Float();
    }
    s.Boxes.resize(r.Count());
    for (BoxCollider& b : s.Boxes) {
        b.Center = r.Vector();
        b.Half = r.Vector();
        b.Yaw = r.Float();
        b.Layer = r.Text();
        b.Pitch = r.Float();
    }
    s.Meshes.resize(r.Count());
    for (MeshCollider& m : s.Meshes) {
        m.Mesh = r.Mesh();
        m.Layer = r.Text();
    }
    s.Breakables.resize(r.Count());
    for (Breakable& b : s.Breakables) {
        b.Kind = PropKind(r.Int());
        b.Position = r.Vector();
        b.Heading = r.Float();
    }
    s.Parked.resize(r.Count());
    for (ParkedCar& car : s.Parked) {
        car.Position = r.Vector();
        car.Heading = r.Float();
        car.Look = uint32_t(r.Int());
    }
    return r.Good();
}

void WriteShared(BakeWriter& w, const CityArt& city) {
    w.Count(city.PropMeshes.size());
    for (const MeshData& m : city.PropMeshes) w.Mesh(m);
    w.Count(city.Water.size());
    for (const WaterBody& water : city.Water) {
        w.Count(water.Outline.size());
        for (Vec2 p : water.Outline) w.Vector(Vec3(p.x, 0, p.y));
        w.Float(water.Level);
        w.Int(water.Sea ? 1 : 0);
        w.Float(water.Shore);
    }
    w.Count(city.Stations.size());
    for (const StationSite& station : city.Stations) {
        w.Text(station.Place);
        w.Vector(station.Position);
        w.Float(station.Yaw);
    }
}

constexpr const char* RoadsFile = "roads.bin";

void WriteNetwork(BakeWriter& w, const NodeNetwork& network) {
    w.Count(network.Points.size());
    for (const NodeNetwork::Point& point : network.Points) {
        w.Vector(point.Position);
        w.Int(point.LineCount);
        w.Float(point.SpeedLimit);
        w.Count(point.Links.size());
        for (const NodeNetwork::Link& link : point.Links) {
            w.Int(link.Target);
            w.Float(link.SpacerLineWidth);
        }
    }
}

bool ReadNetwork(BakeReader& r, NodeNetwork& network) {
    network.Points.resize(r.Count());
    for (NodeNetwork::Point& point : network.Points) {
        point.Position = r.Vector();
        point.LineCount = r.Int();
        point.SpeedLimit = r.Float();
        point.Links.resize(r.Count());
        for (NodeNetwork::Link& link : point.Links) {
            link.Target = r.Int();
            link.SpacerLineWidth = r.Float();
            if (link.Target < 0 || size_t(link.Target) >= network.Points.size()) return false;
        }
    }
    return r.Good();
}

std::optional<BakeReader> Open(const std::filesystem::path& file, uint64_t fingerprint) {
    BakeReader r(file);
    if (!r.Good() || r.U32() != Magic || r.U64() != fingerprint || !r.Good()) return std::nullopt;
    return r;
}

} // namespace

uint64_t CityFingerprint(std::string_view text) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    auto mix = [&](uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (char c : text) mix(uint8_t(c));
    for (const char* asset : {VehicleMarksAsset, MetroStationAsset})
        for (char c : Engine::Assets::ReadText(asset).value_or("")) mix(uint8_t(c));
    for (int k = 0; k < 4; ++k) mix(uint8_t(CityGeneratorVersion >> (8 * k)));
    return h;
}

CityAreas DefineCityAreas() {
    CityAreas areas;
    areas.Road = Engine::NavAreas::Define(RoadArea, RoadAreaCost);
    areas.Water = Engine::NavAreas::Define(WaterArea);
    areas.Waterside = Engine::NavAreas::Define(WatersideArea);
    areas.Parked = Engine::NavAreas::Define(ParkedArea);
    areas.ParkedCar = Engine::NavAreas::Define(ParkedCarArea);
    return areas;
}

Engine::NavAreaMask WalkingAreas() {
    return Engine::NavAreas::All & ~Engine::NavAreas::Bit(Engine::NavAreas::FromName(ParkedCarArea));
}

std::filesystem::path CityCacheFolder() { return Engine::Assets::BakeRoot() / "city"; }

std::optional<uint64_t> BakedFingerprint(const std::filesystem::path& folder) {
    BakeReader r(folder / "city.bin");
    if (!r.Good() || r.U32() != Magic) return std::nullopt;
    uint64_t fingerprint = r.U64();
    return r.Good() ? std::optional(fingerprint) : std::nullopt;
}

namespace {

/// Which way is out of a closed outline, seen from each of its edges: the sign of its turning.
float OutwardSign(const std::vector<Vec2>& outline) {
    float twiceArea = 0;
    for (size_t i = 0; i < outline.size(); ++i) twiceArea += Cross2(outline[i], outline[(i + 1) % outline.size()]);
    return twiceArea > 0 ? -1.0f : 1.0f; // anticlockwise: the left of each edge is inside
}

/// Prisms over everything beyond a convex outline, out to `reach`: a band beyond each edge and a wedge at each
/// corner, rounded with three more points so that a sharp corner's wedge keeps nearly all of its reach.
std::vector<std::vector<Vec2>> Beyond(const std::vector<Vec2>& outline, float reach) {
    const float sign = OutwardSign(outline);
    auto out = [&](Vec2 a, Vec2 b) { return LeftOf(Unit2(b - a)) * sign; };
    std::vector<std::vector<Vec2>> prisms;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
        Vec2 first = out(a, b), last = out(b, c);
        prisms.push_back({a, b, b + first * reach, a + first * reach});
        std::vector<Vec2> wedge{b, b + first * reach};
        for (float t : {0.25f, 0.5f, 0.75f}) wedge.push_back(b + Unit2(first + (last - first) * t) * reach);
        wedge.push_back(b + last * reach);
        prisms.push_back(std::move(wedge));
    }
    return prisms;
}

/// Prisms over the ground under a body of water: its own outline inland; for the sea, which lies outside
/// the (convex) coast, everything beyond it.
std::vector<std::vector<Vec2>> UnderWater(const WaterBody& water) {
    constexpr float Reach = 300; // past the world's edge from any coast
    return water.Sea ? Beyond(water.Outline, Reach) : std::vector<std::vector<Vec2>>{water.Outline};
}

/// Prisms over the bank along a body of water, WatersideWidth deep, and over the water itself, where the
/// shallows and a slipway lie: inland water's outline and what lies beyond it; the sea and a band inside
/// each stretch of its coast.
std::vector<std::vector<Vec2>> Waterside(const WaterBody& water) {
    std::vector<std::vector<Vec2>> prisms = UnderWater(water);
    if (!water.Sea) {
        for (std::vector<Vec2>& prism : Beyond(water.Outline, WatersideWidth)) prisms.push_back(std::move(prism));
        return prisms;
    }
    const std::vector<Vec2>& coast = water.Outline;
    const float sign = OutwardSign(coast);
    for (size_t i = 0; i < coast.size(); ++i) {
        Vec2 a = coast[i], b = coast[(i + 1) % coast.size()];
        Vec2 in = LeftOf(Unit2(b - a)) * -sign * WatersideWidth;
        prisms.push_back({a, b, b + in, a + in});
    }
    return prisms;
}

/// The walking ground of the whole island: streets, pavements, squares, beaches, quays, bridges and the roofs
/// of what stands on them, with the carriageways marked as roads so that walkers keep to the pavements and
/// cross where they must, and the ground under water marked as water.
Engine::NavMeshData BakeWalkingGround(const CityLayout& layout, const CityArt& city) {
    Engine::NavBakeInput input;
    const CityAreas areas = DefineCityAreas();
    const int road = areas.Road;
    for (const SectorArt& sector : city.Sectors)
        for (const MeshCollider& collider : sector.Meshes) input.Sources.push_back({&collider.Mesh});
    // Solids as boxes: the same shapes the physics collides with.
    static const Engine::MeshData unitBox = Box(Vec3(1.0f));
    auto solid = [&](const BoxCollider& box) {
        Engine::Mat4 pose = glm::translate(Engine::Mat4(1.0f), box.Center) *
                            glm::mat4_cast(Engine::Math::Euler(box.Pitch, box.Yaw, 0)) *
                            glm::scale(Engine::Mat4(1.0f), box.Half * 2.0f);
        input.Sources.push_back({&unitBox, pose});
    };
    for (const SectorArt& sector : city.Sectors) {
        for (const BoxCollider& box : sector.Boxes) solid(box);
        for (const Breakable& prop : sector.Breakables)
            if (InfoOf(prop.Kind).WalkedRound) solid(PropBox(prop.Kind, prop.Position, prop.Heading));
    }
    auto prism = [&](const std::vector<Vec2>& outline, float minY, float maxY, int area) {
        Engine::NavVolume volume;
        for (Vec2 p : outline) volume.Outline.push_back({p.x, 0, p.y});
        volume.MinY = minY;
        volume.MaxY = maxY;
        volume.Area = area;
        input.Volumes.push_back(std::move(volume));
    };
    // A bridge's carriageway reaches this far onto each bank, through the waterside band, however slanted it
    // crosses; its railings go 4 m onto the bank.
    constexpr float BridgeLanding = 3 * WatersideWidth;
    // A carriageway's marking reaches from below its lowest ground to above its highest, so that the streets
    // climbing the hills are roads too; on a street marked up to the sea's level alone, a car's way up the
    // hillside weighed the pavements the same as the road and ran along them.
    auto groundSpan = [&](const std::vector<Vec2>& outline) {
        float low = 0, high = 0;
        for (size_t i = 0; i < outline.size(); ++i) {
            Vec2 from = outline[i], to = outline[(i + 1) % outline.size()];
            const int steps = std::max(1, int(std::ceil(Length2(to - from) / 2.0f)));
            for (int k = 0; k < steps; ++k) {
                const float height = layout.GroundHeight(from + (to - from) * (float(k) / float(steps)));
                low = std::min(low, height);
                high = std::max(high, height);
            }
        }
        return std::pair(low - 2, high + 1);
    };
    auto carriageway = [&](const RoadEdge& edge, float landing) {
        Vec2 a = layout.Roads.Nodes[size_t(edge.A)], b = layout.Roads.Nodes[size_t(edge.B)];
        Vec2 along = glm::normalize(b - a), side = Vec2(-along.y, along.x) * edge.HalfWidth;
        a -= along * landing;
        b += along * landing;
        std::vector<Vec2> outline{a + side, b + side, b - side, a - side};
        auto [low, high] = groundSpan(outline);
        prism(outline, low, edge.Bridge ? std::max(12.0f, high) : high, road);
    };
    for (const RoadEdge& edge : layout.Roads.Edges)
        if (!edge.Bridge) carriageway(edge, 0);
    for (const TurningHead& head : layout.Roads.Heads) {
        std::vector<Vec2> rim;
        constexpr int Corners = 16;
        for (int k = 0; k < Corners; ++k) {
            rim.push_back(head.At(2 * Engine::Math::Pi * float(k) / float(Corners), head.Radius));
        }
        auto [low, high] = groundSpan(rim);
        prism(rim, low, high, road);
    }
    for (const ParkedCar& car : layout.Parked) {
        const float heading = car.Heading * Engine::Math::Deg2Rad;
        OrientedRect place;
        place.Center = {car.Position.x, car.Position.z};
        place.Half = ParkedCarHalfSize + Vec2(ParkedClearance);
        place.Axis = {std::cos(heading), -std::sin(heading)}; // across the car
        prism(place.Corners(), car.Position.y - 2, car.Position.y + 2, areas.Parked);
        place.Half = ParkedCarHalfSize + Vec2(ParkedCarMargin);
        prism(place.Corners(), car.Position.y - 2, car.Position.y + 2, areas.ParkedCar);
    }
    // Later volumes win: the waterside over the streets along the water, the bridges over the waterside, and
    // the water over all of them, so that the beds under bridges are water; the decks stay above it.
    constexpr float BankTop = 1.5f; // above the quays and the banks, below the roofs
    for (const WaterBody& water : city.Water)
        for (const std::vector<Vec2>& outline : Waterside(water)) prism(outline, -20, BankTop, areas.Waterside);
    for (const RoadEdge& edge : layout.Roads.Edges)
        if (edge.Bridge) carriageway(edge, BridgeLanding);
    for (const WaterBody& water : city.Water)
        for (const std::vector<Vec2>& outline : UnderWater(water))
            prism(outline, -1e6f, water.Level - WaterDepthForArea, areas.Water);
    float half = layout.Description.WorldSize * 0.5f;
    input.Limits = Engine::Bounds{{-half, -20, -half}, {half, 200, half}};
    Engine::NavBakeSettings settings;
    settings.CellSize = 0.3f;
    settings.CellHeight = 0.1f;
    settings.TileSize = 96;
    return Engine::BakeNavMesh(input, settings);
}

} // namespace

namespace {

/// A folder beside `folder`, of this process and this bake alone, on the same disk so that it can be renamed.
std::filesystem::path StagingFolder(const std::filesystem::path& folder, std::string_view purpose) {
    static std::atomic<unsigned> made = 0;
    std::filesystem::path staging = folder;
    staging += fmt::format(".{}-{}-{}", purpose, ::getpid(), made++);
    return staging;
}

/// Holds an advisory lock on a file beside the bake folder while one bake swaps its folder in, waiting for
/// any other bake doing the same. The system drops it if the process dies.
class SwapLock {
public:
    explicit SwapLock(const std::filesystem::path& folder) {
        std::filesystem::path file = folder;
        file += ".lock";
        descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX) != 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~SwapLock() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    SwapLock(const SwapLock&) = delete;
    SwapLock& operator=(const SwapLock&) = delete;
    bool Held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

/// Puts a whole bake in `staging` in the place of `folder` in one rename, so that a reader finds either the
/// old bake, none, or the whole new one, never a mixture. When another bake has put this very city there in
/// the meantime, that one stays (a reader may be using it) and ours goes.
bool Publish(const std::filesystem::path& staging, const std::filesystem::path& folder, uint64_t fingerprint,
             bool force) {
    std::error_code error;
    SwapLock lock(folder);
    if (!lock.Held()) {
        Engine::Log::Error("city: the bake folder {} cannot be locked", folder.string());
        std::filesystem::remove_all(staging, error);
        return false;
    }
    if (!force && BakedFingerprint(folder) == fingerprint) {
        std::filesystem::remove_all(staging, error);
        return true;
    }
    std::filesystem::path old = StagingFolder(folder, "old");
    if (std::filesystem::exists(folder, error)) std::filesystem::rename(folder, old, error);
    if (error) {
        Engine::Log::Error("city: the old bake in {} cannot be moved aside: {}", folder.string(), error.message());
        std::filesystem::remove_all(staging, error);
        return false;
    }
    std::filesystem::rename(staging, folder, error);
    if (error) {
        Engine::Log::Error("city: the new bake cannot be moved into {}: {}", folder.string(), error.message());
        std::filesystem::remove_all(staging, error);
        return false;
    }
    std::filesystem::remove_all(old, error);
    return true;
}

} // namespace

std::optional<BakeReport> BakeCity(const std::string& descriptionAsset, const std::filesystem::path& folder,
                                   bool force) {
    auto start = std::chrono::steady_clock::now();
    auto text = Engine::Assets::ReadText(descriptionAsset + ".json");
    if (!text) {
        Engine::Log::Error("city: no description at {}.json", descriptionAsset);
        return std::nullopt;
    }
    BakeReport report;
    report.Fingerprint = CityFingerprint(*text);
    if (!force && BakedFingerprint(folder) == report.Fingerprint) {
        report.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return report;
    }
    CityDescription description;
    if (!CityDescription::Load(descriptionAsset, description)) return std::nullopt;
    CityLayout layout = BuildLayout(description);
    Engine::ThreadPool& pool = Engine::ThreadPool::Shared();
    CityArt city = BuildCityArt(layout, pool);
    // Made in a folder of its own and renamed into place whole: another process may be baking the same city
    // at the same moment, or reading the bake that is there.
    const std::filesystem::path staging = StagingFolder(folder, "baking");
    std::error_code error;
    std::filesystem::remove_all(staging, error);
    std::filesystem::create_directories(staging);
    std::atomic<bool> written = true;
    for (const SectorArt& sector : city.Sectors)
        pool.Queue([&staging, &sector, &report, &written] {
            BakeWriter w;
            w.U32(Magic);
            w.U64(report.Fingerprint);
            WriteSector(w, sector);
            if (!w.Save(SectorFile(staging, sector.Id))) written = false;
        });
    pool.WaitIdle();
    Engine::NavMeshData walking = BakeWalkingGround(layout, city);
    BakeWriter index;
    index.U32(Magic);
    index.U64(report.Fingerprint);
    WriteShared(index, city);
    BakeWriter roads;
    roads.U32(Magic);
    roads.U64(report.Fingerprint);
    WriteNetwork(roads, layout.VehicleNodes);
    WriteNetwork(roads, layout.PedestrianNodes);
    if (!written || !DrawMap(layout, MapPictureSize, MapSpan, &pool).WritePng((staging / MapPictureFile).string()) ||
        walking.Empty() || !walking.Save((staging / NavMeshFile).string()) || !roads.Save(staging / RoadsFile) ||
        !index.Save(staging / "city.bin") || !Publish(staging, folder, report.Fingerprint, force)) {
        Engine::Log::Error("city: the bake into {} could not be written", folder.string());
        std::filesystem::remove_all(staging, error);
        return std::nullopt;
    }
    for (const SectorArt& sector : city.Sectors) report.Triangles += sector.Near.TriangleCount();
    report.Rebuilt = true;
    report.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

std::optional<SectorArt> LoadSector(const std::filesystem::path& folder, SectorId id, uint64_t fingerprint) {
    auto r = Open(SectorFile(folder, id), fingerprint);
    SectorArt sector;
    if (!r || !ReadSector(*r, sector) || !(sector.Id == id)) return std::nullopt;
    return sector;
}

std::optional<MeshData> LoadSectorMesh(const std::filesystem::path& folder, SectorId id, uint64_t fingerprint,
                                       bool far) {
    auto r = Open(SectorFile(folder, id), fingerprint);
    if (!r) return std::nullopt;
    // The streets and the skyline come first in a sector's file, as ReadSector reads them.
    SectorId read;
    read.X = r->Int();
    read.Z = r->Int();
    MeshData mesh = r->Mesh();
    if (far) mesh = r->Mesh();
    if (!r->Good() || !(read == id)) return std::nullopt;
    return mesh;
}

std::optional<CityArt> LoadShared(const std::filesystem::path& folder, uint64_t fingerprint) {
    auto r = Open(folder / "city.bin", fingerprint);
    if (!r) return std::nullopt;
    CityArt city;
    city.PropMeshes.resize(r->Count());
    for (MeshData& m : city.PropMeshes) m = r->Mesh();
    city.Water.resize(r->Count());
    for (WaterBody& water : city.Water) {
        water.Outline.resize(r->Count());
        for (Vec2& p : water.Outline) {
            Vec3 v = r->Vector();
            p = {v.x, v.z};
        }
        water.Level = r->Float();
        water.Sea = r->Int() != 0;
        water.Shore = r->Float();
    }
    city.Stations.resize(r->Count());
    for (StationSite& station : city.Stations) {
        station.Place = r->Text();
        station.Position = r->Vector();
        station.Yaw = r->Float();
    }
    if (!r->Good()) return std::nullopt;
    return city;
}

std::optional<RoadNetworks> LoadRoadNetworks(const std::filesystem::path& folder, uint64_t fingerprint) {
    auto r = Open(folder / RoadsFile, fingerprint);
    RoadNetworks networks;
    if (!r || !ReadNetwork(*r, networks.Vehicles) || !ReadNetwork(*r, networks.Pedestrians)) return std::nullopt;
    return networks;
}

} // namespace Art::City
