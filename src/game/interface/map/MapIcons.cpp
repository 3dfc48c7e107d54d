/*
 * Draws the map's icons from distance formulas rather than image files. Shapes() pairs a picture's
 * name with an outline and an optional inlay, Draw turns those distances into pixels, and
 * MapIconTexture and MapIconMaterial wrap the result and keep it by name in one cache. The first
 * request for a material therefore sets off the whole chain, and later ones get the same shared
 * object.
 */
#include "game/interface/map/MapIcons.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace Game {

namespace {

using Engine::Vec2;

constexpr int IconSize = 128;     ///< pixels across every icon
constexpr float RimWidth = 0.09f; ///< of the half-size: the dark edge round each shape

// Signed distances in the icon's square, which runs -1..1 with +y up; negative inside.
float Circle(Vec2 p, float r) { return std::hypot(p.x, p.y) - r; }

// Outside, the distance is to the nearest side or corner; inside, the larger of the two negative
// gaps is the nearest side. Subtracting a radius from the result, as Metro does, rounds the
// corners and grows the box by that much: 0.68 + 0.17 reaches 0.85, the same as the discs.
float Box(Vec2 p, Vec2 half) {
    Vec2 d{std::abs(p.x) - half.x, std::abs(p.y) - half.y};
    float outside = std::hypot(std::max(d.x, 0.0f), std::max(d.y, 0.0f));
    return outside + std::min(std::max(d.x, d.y), 0.0f);
}

// The clamp keeps the nearest point between a and b, which gives round ends. The two points must
// differ, since their squared distance divides.
float Segment(Vec2 p, Vec2 a, Vec2 b, float width) {
    Vec2 ab = b - a, ap = p - a;
    float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return std::hypot(ap.x - ab.x * t, ap.y - ab.y * t) - width;
}

// A triangle pointing up, with its base notched for a chevron when `notch` > 0.
float Chevron(Vec2 p, float notch) {
    float edge = std::max(std::abs(p.x) * 0.87f + p.y * 0.5f - 0.55f, -p.y - 0.75f);
    // The notch is deepest in the middle: 0.4 lifts the base there from -0.75 to -0.35, and the
    // cut closes at |x| of about 0.44.
    if (notch > 0) edge = std::max(edge, -(p.y + 0.75f - notch + std::abs(p.x) * 0.9f));
    return edge;
}

float Star(Vec2 p, float r) {
    float angle = std::atan2(p.x, p.y), length = std::hypot(p.x, p.y);
    float sector = 2 * Engine::Math::Pi / 5;
    // Folds the angle, counted from straight up, into one fifth of a turn, so a runs from -36 to
    // 36 degrees: the edge lies at r where a is 0 and at 0.45 r at either end.
    float a = std::fmod(std::abs(angle) + sector / 2, sector) - sector / 2;
    float inner = r * 0.45f;
    float spike = inner + (r - inner) * std::max(0.0f, 1 - std::abs(a) / (sector / 2));
    return length - spike;
}

float Merge(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

struct Shape {
    std::function<float(Vec2)> Outline; ///< the whole icon
    std::function<float(Vec2)> Inlay;   ///< drawn dark inside it (a letter or sign); may be empty
};

const std::map<std::string, Shape, std::less<>>& Shapes() {
    static const std::map<std::string, Shape, std::less<>> shapes = {
        {"Dot", {[](Vec2 p) { return Circle(p, 0.7f); }, {}}},
        {"Player",
         {[](Vec2 p) {
              return Chevron({p.x * 1.5f, p.y}, 0.4f);
          },
          {}}},
        {"Arrow",
         {[](Vec2 p) {
              return Chevron({p.x * 0.8f, p.y}, 0.35f);
          },
          {}}},
        {"Ring",
         {[](Vec2 p) { return std::abs(Circle(p, MapIconShapes::RingRadius)) - MapIconShapes::RingHalfWidth; }, {}}},
        {"Quest",
         {[](Vec2 p) { return Circle(p, MapIconShapes::DiscRadius); },
          [](Vec2 p) {
              return Merge(Segment(p, {0, 0.45f}, {0, -0.05f}, 0.13f), Circle(p - Vec2(0, -0.4f), 0.14f));
          }}},
        {"Mission",
         {[](Vec2 p) { return Circle(p, MapIconShapes::DiscRadius); }, [](Vec2 p) { return Star(p, 0.6f); }}},
        {"Metro",
         {[](Vec2 p) { return Box(p, Vec2(MapIconShapes::StationHalf)) - MapIconShapes::StationRounding; },
          [](Vec2 p) {
              float m = Segment(p, {-0.45f, -0.45f}, {-0.45f, 0.45f}, 0.1f);
              m = Merge(m, Segment(p, {-0.45f, 0.45f}, {0, -0.05f}, 0.1f));
              m = Merge(m, Segment(p, {0, -0.05f}, {0.45f, 0.45f}, 0.1f));
              return Merge(m, Segment(p, {0.45f, 0.45f}, {0.45f, -0.45f}, 0.1f));
          }}},
        {"Waypoint",
         {[](Vec2 p) {
              // The hole is cut from the outline, so it stays clear and gets a rim of its own; an
              // inlay would be opaque and dark.
              return Cut(Merge(Circle(p - Vec2(0, 0.25f), 0.55f), Chevron({p.x, -p.y - 0.1f}, 0)),
                         Circle(p - Vec2(0, 0.25f), 0.22f));
          },
          {}}},
    };
    return shapes;
}

// Coverage of a distance, smoothed over about a pixel and a half.
float Cover(float distance) { return std::clamp(0.5f - distance * float(IconSize) / 3, 0.0f, 1.0f); }

std::vector<uint8_t> Draw(const Shape& shape) {
    std::vector<uint8_t> rgba(size_t(IconSize * IconSize) * 4);
    for (int y = 0; y < IconSize; ++y)
        for (int x = 0; x < IconSize; ++x) {
            // Rows go bottom first, so y grows upwards like the shape's own y.
            Vec2 p{(float(x) + 0.5f) / IconSize * 2 - 1, (float(y) + 0.5f) / IconSize * 2 - 1};
            float outline = shape.Outline(p);
            float alpha = Cover(outline);
            // Judging the shape as if it were 0.09 smaller leaves a dark band about 5.8 pixels
            // wide (0.09 * 64) inside its edge; light is 0 there, and the shade of 0.15 gives a
            // grey of 38.
            float light = Cover(outline + RimWidth);
            if (shape.Inlay) light *= 1 - Cover(shape.Inlay(p));
            float shade = 0.15f + 0.85f * light;
            uint8_t* px = &rgba[size_t(y * IconSize + x) * 4];
            px[0] = px[1] = px[2] = uint8_t(shade * 255);
            px[3] = uint8_t(alpha * 255);
        }
    return rgba;
}

struct Cache {
    std::map<std::string, std::shared_ptr<Engine::Texture>, std::less<>> Textures;
    std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>> Materials;
};

Cache& IconCache() {
    static Engine::RunStatic<Cache> cache;
    return *cache;
}

} // namespace

std::shared_ptr<Engine::Texture> MapIconTexture(std::string_view name) {
    Cache& cache = IconCache();
    if (auto found = cache.Textures.find(name); found != cache.Textures.end()) return found->second;
    auto shape = Shapes().find(name);
    if (shape == Shapes().end()) {
        Engine::Log::Error("map icon '{}' is not one of the map's pictures; drawn as a dot", name);
        shape = Shapes().find("Dot");
    }
    // Drawn again for a new device rather than held beside the device's copy.
    const Shape& drawn = shape->second;
    // The lambda holds a reference into the static table, which is not changed once built, so it
    // still holds when the picture is drawn again.
    auto texture = std::make_shared<Engine::Texture>(
        IconSize, IconSize, [&drawn] { return Draw(drawn); }, Engine::Texture::Filter::Mipmapped,
        Engine::Texture::Wrap::Clamp);
    // Kept under the name asked for even when the dot stood in, so the next request finds it and
    // skips the error.
    cache.Textures.emplace(std::string(name), texture);
    return texture;
}

std::shared_ptr<Engine::Material> MapIconMaterial(std::string_view name) {
    Cache& cache = IconCache();
    if (auto found = cache.Materials.find(name); found != cache.Materials.end()) return found->second;
    // Every user of a picture shares this material, so a mark's own colour belongs on its sprite's
    // Tint; a change here would show on them all.
    auto material = Engine::Material::Make({1, 1, 1, 1}, Engine::ShaderKind::Unlit);
    material->Name = "MapIcon" + std::string(name);
    material->MainTexture = MapIconTexture(name);
    material->Blend = Engine::BlendMode::Fade;
    material->VertexColors = true;
    material->ReceiveShadows = false;
    material->TwoSided = true;
    cache.Materials.emplace(std::string(name), material);
    return material;
}

} // namespace Game
