/*
 * Stores a baked mesh in a binary file and reads it back. Save gathers the whole file in a Writer
 * before it opens anything on disk; Load takes the values off a Reader in the same order, so a
 * change on one side needs its match on the other. Strings and byte blocks have a 32-bit length in
 * front of them, and lists a 32-bit count. Load fills a local object and moves it into place at
 * the very end, so a failed load leaves the old contents as they were.
 */
#include "engine/navigation/NavMeshData.h"

#include "engine/core/Log.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace Engine {

// Values are written as they lie in memory; every device the game ships on keeps them little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr char Magic[4] = {'P', 'M', 'N', 'V'};
// Raise it whenever the order or width of a stored value changes: Load accepts this one number and
// refuses older and newer files alike.
constexpr uint32_t Version = 2;
// Guards against a damaged count asking for gigabytes.
constexpr uint32_t MaxCount = 1u << 24;

class Writer {
public:
    // The argument's type decides the width in the file, which is why callers cast plain ints to
    // int32_t.
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Put(const T& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof(T));
    }
    void Put(const std::string& text) {
        Put(uint32_t(text.size()));
        data.insert(data.end(), text.begin(), text.end());
    }
    void Put(const std::vector<uint8_t>& bytes) {
        Put(uint32_t(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> data;
};

// Reads bytes that it does not own, so the vector must outlive it. A Get that succeeds moves `at`
// past what it read, and `at` never goes beyond data.size(), which the subtractions below rely on.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : data(bytes) {}
    template <class T>
    requires std::is_trivially_copyable_v<T>
    bool Get(T& value) {
        if (at + sizeof(T) > data.size()) return false;
        std::memcpy(&value, data.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool Get(std::string& text) {
        uint32_t size = 0;
        // The length is checked against what is left before anything is allocated. With 10 bytes
        // and a length stored at offset 2, `at` is now 6 and 4 bytes remain: a length of 4 passes,
        // 5 is refused.
        if (!Get(size) || size > data.size() - at) return false;
        text.assign(reinterpret_cast<const char*>(data.data() + at), size);
        at += size;
        return true;
    }
    bool Get(std::vector<uint8_t>& bytes) {
        uint32_t size = 0;
        if (!Get(size) || size > data.size() - at) return false;
        bytes.assign(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + size));
        at += size;
        return true;
    }
    bool AtEnd() const { return at == data.size(); }

private:
    const std::vector<uint8_t>& data;
    size_t at = 0;
};

void PutSettings(Writer& w, const NavBakeSettings& s) {
    w.Put(s.AgentRadius), w.Put(s.AgentHeight), w.Put(s.AgentClimb), w.Put(s.MaxSlope);
    w.Put(s.CellSize), w.Put(s.CellHeight), w.Put(int32_t(s.TileSize)), w.Put(s.MaxEdgeError);
    w.Put(int32_t(s.MaxObstacles));
}

bool GetSettings(Reader& r, NavBakeSettings& s) {
    // Read as int32_t to match the width that PutSettings wrote. A failed read ends the chain and
    // leaves the later values unread, so the caller must drop the settings when this returns
    // false.
    int32_t tileSize = 0, maxObstacles = 0;
    bool ok = r.Get(s.AgentRadius) && r.Get(s.AgentHeight) && r.Get(s.AgentClimb) && r.Get(s.MaxSlope) &&
              r.Get(s.CellSize) && r.Get(s.CellHeight) && r.Get(tileSize) && r.Get(s.MaxEdgeError) &&
              r.Get(maxObstacles);
    s.TileSize = tileSize;
    s.MaxObstacles = maxObstacles;
    return ok;
}

} // namespace

bool NavMeshData::Save(const std::string& path) const {
    Writer w;
    w.Put(Magic);
    w.Put(Version);
    PutSettings(w, Settings);
    w.Put(Origin), w.Put(Area.Min), w.Put(Area.Max);
    w.Put(int32_t(TilesX)), w.Put(int32_t(TilesZ));
    w.Put(uint32_t(AreaNames.size()));
    for (const std::string& name : AreaNames) w.Put(name);
    w.Put(uint32_t(Layers.size()));
    for (const TileLayer& layer : Layers) {
        w.Put(int32_t(layer.X)), w.Put(int32_t(layer.Z)), w.Put(int32_t(layer.Layer));
        w.Put(layer.Bytes);
    }
    w.Put(uint32_t(Tiles.size()));
    for (const std::vector<uint8_t>& tile : Tiles) w.Put(tile);

    std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(w.data.data()), std::streamsize(w.data.size()));
        if (!file) {
            Log::Error("Navigation: cannot write {}", temporary);
            return false;
        }
    }
    std::error_code error;
    // Until the rename succeeds, `path` keeps whatever file it held before.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Error("Navigation: cannot replace {}: {}", path, error.message());
        return false;
    }
    return true;
}

bool NavMeshData::Load(const std::string& path) {
    std::error_code error;
    // This form reports through `error` instead of throwing and returns the largest value on
    // failure, so `error` must be tested before the size is used for the buffer.
    const uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        Log::Error("Navigation: cannot open the mesh {}", path);
        return false;
    }
    // Read whole at once: the city's mesh is several megabytes.
    std::vector<uint8_t> bytes(size);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        Log::Error("Navigation: cannot read the mesh {}", path);
        return false;
    }
    Reader r(bytes);
    char magic[4] = {};
    uint32_t version = 0;
    if (!r.Get(magic) || std::memcmp(magic, Magic, sizeof Magic) != 0 || !r.Get(version) || version != Version) {
        Log::Error("Navigation: {} is not a navigation mesh of version {}", path, Version);
        return false;
    }
    NavMeshData loaded;
    int32_t tilesX = 0, tilesZ = 0;
    uint32_t names = 0, layers = 0;
    bool ok = GetSettings(r, loaded.Settings) && r.Get(loaded.Origin) && r.Get(loaded.Area.Min) &&
              r.Get(loaded.Area.Max) && r.Get(tilesX) && r.Get(tilesZ) && r.Get(names) && names <= MaxCount;
    loaded.TilesX = tilesX;
    loaded.TilesZ = tilesZ;
    // Each name is added empty and filled in place. The first failed read clears ok, which ends
    // this loop and skips the ones after it, so a count that is too high stops where the bytes run
    // out.
    for (uint32_t i = 0; ok && i < names; ++i) ok = r.Get(loaded.AreaNames.emplace_back());
    ok = ok && r.Get(layers) && layers <= MaxCount;
    for (uint32_t i = 0; ok && i < layers; ++i) {
        TileLayer& layer = loaded.Layers.emplace_back();
        int32_t x = 0, z = 0, index = 0;
        ok = r.Get(x) && r.Get(z) && r.Get(index) && r.Get(layer.Bytes);
        layer.X = x, layer.Z = z, layer.Layer = index;
    }
    uint32_t tiles = 0;
    ok = ok && r.Get(tiles) && tiles <= MaxCount;
    for (uint32_t i = 0; ok && i < tiles; ++i) ok = r.Get(loaded.Tiles.emplace_back());
    // Bytes left over count as damage too, since the counts and the contents then disagree.
    if (!ok || !r.AtEnd()) {
        Log::Error("Navigation: the mesh {} is damaged", path);
        return false;
    }
    *this = std::move(loaded);
    return true;
}

} // namespace Engine
