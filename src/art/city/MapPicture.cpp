/*
 * Paints the city from above by asking the layout what lies at the world position of each pixel's
 * centre, and stores or loads the result as a PNG. DrawMap works out the kerb bays once, then
 * hands out bands of rows that write to separate parts of one buffer, so the tasks need no lock
 * among themselves. Within a row each layer paints over the one before: ground, streets, bays,
 * turning heads, buildings. The stb code is compiled in here with internal linkage.
 */
#include "art/city/MapPicture.h"

#include "art/city/Parking.h"
#include "engine/core/ThreadPool.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>

namespace Art::City {

namespace {

using Engine::Color;

Color Mix(Color a, Color b, float t) { return Engine::Lerp(a, b, t); }

const Color Sea = Color::Hex(0x2E8FA3);
const Color DeepSea = Color::Hex(0x1F6F86);
const Color Shallows = Color::Hex(0x5FB8C2);
const Color Sand = Color::Hex(0xE9D8B4);
const Color Grass = Color::Hex(0x7FB069);
const Color Asphalt = Color::Hex(0x3B4048);
const Color Pavement = Color::Hex(0xC9C3B6);
const Color Ground = Color::Hex(0xD8CFBE);
const Color Marking = Color::Hex(0xE8E2D0);

// What covers the ground at a point, before buildings.
Color GroundColor(const CityLayout& layout, Vec2 p) {
    const CityDescription& city = layout.Description;
    float height = layout.GroundHeight(p);
    if (height < city.SeaLevel) {
        float depth = city.SeaLevel - height;
        // Both branches give plain Sea at 1.5 m, so no seam shows. A depth of 0.75 m is half
        // Shallows, half Sea; DeepSea is reached in full at 13.5 m.
        return depth < 1.5f ? Mix(Shallows, Sea, depth / 1.5f) : Mix(Sea, DeepSea, std::min(1.0f, (depth - 1.5f) / 12));
    }
    if (height < -0.05f) return Sand;
    for (const auto& open : city.OpenSpaces)
        if (PointInPolygon(p, open))
            return layout.DistrictAt(p) >= 0 &&
                           city.Districts[size_t(layout.DistrictAt(p))].Style == BuildingStyle::House
                       ? Grass
                       : Pavement;
    // A negative index means no district, so it must be ruled out before Districts is indexed.
    int district = layout.DistrictAt(p);
    if (district >= 0 && city.Districts[size_t(district)].Style == BuildingStyle::House) return Grass;
    return Ground;
}

void Put(MapImage& image, int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= image.Size || y >= image.Size) return;
    uint8_t* px = &image.Pixels[size_t(y * image.Size + x) * 4];
    // Clamped first, because converting a float outside the byte's range is undefined. The
    // fraction is cut off: 0.5 becomes 127.
    px[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255);
    px[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255);
    px[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255);
    px[3] = 255;
}

} // namespace

Vec2 MapImage::WorldAt(int x, int y, float worldSize) const {
    float metres = worldSize / float(Size);
    // Rows run downwards while z runs up, hence the flipped sign. With 1024 pixels over 1280 m a
    // pixel is 1.25 m wide, and pixel (0, 0) lies at (-639.375, 639.375).
    return {-worldSize / 2 + (float(x) + 0.5f) * metres, worldSize / 2 - (float(y) + 0.5f) * metres};
}

bool MapImage::WritePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), Size, Size, 4, Pixels.data(), Size * 4) != 0;
}

std::optional<MapImage> MapImage::ReadPng(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels only receives the file's own
    // count.
    uint8_t* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    std::optional<MapImage> image;
    if (width == height && width > 0) {
        image.emplace();
        image->Size = width;
        image->Pixels.assign(pixels, pixels + size_t(width * height) * 4);
    }
    // The pixels were copied above, so stb's buffer is released for square and rejected pictures
    // alike.
    stbi_image_free(pixels);
    return image;
}

namespace {

/// A kerbside bay as the map draws it: its middle at the kerb, the way along its street and the way out of it.
struct MapBay {
    Vec2 Middle{0}, Along{0}, Out{0};
    // Extra metres the pavement reaches back behind the bay.
    float Widen = 0;
};

std::vector<MapBay> MapBays(const CityLayout& layout) {
    std::vector<MapBay> bays;
    for (const KerbBay& bay : layout.Bays) {
        const RoadEdge& e = layout.Roads.Edges[size_t(bay.Edge)];
        const Vec2 a = layout.Roads.Nodes[size_t(e.A)], d = Unit2(layout.Roads.Nodes[size_t(e.B)] - a);
        // The sign of Side picks the left or right of the direction from node A to node B.
        const Vec2 out = LeftOf(d) * bay.Side;
        bays.push_back({a + d * bay.Along + out * e.HalfWidth, d, out, bay.Widen});
    }
    return bays;
}

void DrawRow(const CityLayout& layout, const std::vector<MapBay>& bays, MapImage& image, float world, int y) {
    const RoadGraph& roads = layout.Roads;
    const float pavement = layout.Description.PavementWidth;
    for (int x = 0; x < image.Size; ++x) {
        Vec2 p = image.WorldAt(x, y, world);
        Color c = GroundColor(layout, p);
        // Streets and pavements: by distance to the nearest centre line.
        int edge = -1;
        // If edge stays -1 there is no street to draw. Otherwise d is measured from the centre
        // line, so the marking is 0.7 m wide in all.
        float d = roads.DistanceToRoad(p, &edge);
        if (edge >= 0) {
            const RoadEdge& e = roads.Edges[size_t(edge)];
            if (d < e.HalfWidth)
                c = (e.Lanes > 1 && d < 0.35f) ? Marking : Asphalt;
            else if (d < e.HalfWidth + pavement)
                c = Pavement;
        }
        // A bay is carriageway cut into the pavement, whose back steps out behind it.
        for (const MapBay& bay : bays) {
            const Vec2 q = p - bay.Middle;
            // Across is measured from the kerb away from the street. The share scales both the
            // bay's depth and the pavement's widening: at 0.5 the asphalt goes half of BayDepth
            // in.
            const float across = glm::dot(q, bay.Out), share = BayShareAt(glm::dot(q, bay.Along));
            if (share <= 0 || across < 0 || across > pavement + bay.Widen) continue;
            if (across < BayDepth * share)
                c = Asphalt;
            else if (across < pavement + bay.Widen * share)
                c = Pavement;
        }
        // The ring of pavement skips the carriageway, or it would cut across the street that leads
        // into the head.
        for (const TurningHead& head : roads.Heads) {
            float fromCentre = Length2(p - head.Centre);
            if (fromCentre < head.Radius)
                c = Asphalt;
            else if (fromCentre < head.Radius + layout.Description.PavementWidth && !roads.OnCarriageway(p))
                c = Pavement;
        }
        if (const Building* b = layout.BuildingAt(p)) {
            // Taller buildings are brighter: 30 m gives 0.875, and 60 m or more the full facade
            // colour. The rim is 1.2 pixels turned into metres, so it looks equally wide at any
            // picture size.
            float shade = 0.75f + 0.25f * std::min(1.0f, b->Height / 60.0f);
            c = Color(b->Facade.r * shade, b->Facade.g * shade, b->Facade.b * shade);
            // A darker rim reads as the roof's edge.
            if (!b->Footprint.Contains(p, -1.2f * world / float(image.Size)))
                c = Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.7f);
        }
        Put(image, x, y, c);
    }
}

} // namespace

MapImage DrawMap(const CityLayout& layout, int size, float span, Engine::ThreadPool* pool) {
    MapImage image;
    image.Size = size;
    // Sized before any task is queued, since the tasks write straight into this buffer.
    image.Pixels.assign(size_t(size * size) * 4, 0);
    float world = span > 0 ? span : layout.Description.WorldSize;
    constexpr int RowsPerTask = 16;
    const std::vector<MapBay> bays = MapBays(layout);
    for (int first = 0; first < size; first += RowsPerTask) {
        // The row number is captured by value because the loop moves on before a queued task runs.
        // The last band may be short: with 100 rows it covers 96 to 99.
        auto rows = [&layout, &bays, &image, world, first, size] {
            for (int y = first; y < std::min(size, first + RowsPerTask); ++y) DrawRow(layout, bays, image, world, y);
        };
        if (pool)
            pool->Queue(rows);
        else
            rows();
    }
    // The queued tasks hold references to locals of this function, so it must not return before
    // they finish.
    if (pool) pool->WaitIdle();
    return image;
}

} // namespace Art::City
