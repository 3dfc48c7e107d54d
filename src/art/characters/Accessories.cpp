// What is worn over the body: a scarf wound round the neck with its end hanging in front, a backpack, a cape or
// wings on the back, and a skirt's cone from the waist.

#include "art/characters/BodyParts.h"
#include "art/characters/Wardrobe.h"
#include "art/kit/Lathe.h"
#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Outline.h"
#include "art/kit/Paint.h"
#include "art/kit/Palette.h"
#include "art/kit/Primitives.h"
#include "art/kit/Sweep.h"
#include "art/kit/Triangulate.h"

namespace Art::Characters {

std::vector<BodyPart> ScarfParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    if (!look.Scarf) return parts;
    // A thick roll round the base of the neck, lower at the front where it lies on the collarbones.
    Path loop;
    constexpr int LoopPoints = 8;
    for (int i = 0; i < LoopPoints; ++i) {
        float a = float(i) * 2 * Math::Pi / LoopPoints;
        float front = 0.5f + 0.5f * std::cos(a);
        loop.push_back(
            {std::sin(a) * 0.088f, 1.54f - 0.035f * front, -0.012f + std::cos(a) * (0.085f + 0.012f * front)});
    }
    MeshData scarf = Sweep(Circle(0.032f, 5), loop, {.ClosedPath = true, .CreaseDegrees = 89});
    // The loose end hangs down the chest, off to the hero's right.
    Path end = {{0.045f, 1.5f, 0.1f}, {0.058f, 1.4f, 0.128f}, {0.065f, 1.27f, 0.135f}};
    MeshData tail = Sweep(Rectangle({0.07f, 0.018f}), end, {.Up = Math::Forward, .CreaseDegrees = 60});
    scarf.Append(tail);
    Paint(scarf, look.ScarfColor);
    PaintFacesWhere(scarf, Darker(look.ScarfColor, 0.75f), [](Vec3 c, Vec3) { return c.y < 1.3f; });
    parts.push_back({std::move(scarf), SegmentsOf(skeleton, {"chest", "neck"})});
    return parts;
}

namespace {

BodyPart Backpack(const Look& look, const Skeleton& skeleton) {
    float depth = 0.105f * ShapeOf(look.Build).Depth;
    MeshData bag = Transformed(Box({0.27f, 0.34f, 0.11f}, 0.03f, 1),
                               Math::TRS({0, 1.26f, -depth - 0.065f}, Math::Identity, Vec3(1)));
    Paint(bag, look.BackColor);
    // Straps over the shoulders.
    for (float side : {-1.0f, 1.0f}) {
        Path strap = {{side * 0.1f, 1.1f, -depth - 0.02f},
                      {side * 0.11f, 1.47f, -0.05f},
                      {side * 0.11f, 1.46f, 0.06f},
                      {side * 0.115f, 1.3f, 0.12f * ShapeOf(look.Build).Depth}};
        MeshData band = Sweep(Rectangle({0.035f, 0.008f}), strap, {.Up = Math::Up});
        Paint(band, Darker(look.BackColor, 0.6f));
        bag.Append(band);
    }
    return {std::move(bag), SegmentsOf(skeleton, {"spine", "chest"})};
}

struct CapeSection {
    float Height;    ///< metres
    float HalfWidth; ///< metres
    float Behind;    ///< metres behind the spine at the middle of the back
    float Bulge;     ///< metres the middle stands further out than the edges
};
const CapeSection CapeSections[] = {
    {1.5f, 0.12f, 0.07f, 0.02f}, {1.34f, 0.24f, 0.13f, 0.06f}, {1.0f, 0.27f, 0.16f, 0.07f}, {0.62f, 0.3f, 0.2f, 0.08f}};

BodyPart Cape(const Look& look, const Skeleton& skeleton) {
    // Each section is a thin crescent behind the body: its outer arc, then its inner arc coming back.
    constexpr int ArcPoints = 6;
    constexpr float Thickness = 0.012f; // metres
    const BuildShape& build = ShapeOf(look.Build);
    std::vector<Ring> rings;
    for (const CapeSection& section : CapeSections) {
        Ring ring;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < ArcPoints; ++i) {
                float t = float(side == 0 ? i : ArcPoints - 1 - i) / (ArcPoints - 1) * 2 - 1;
                float out = section.Behind * build.Depth + section.Bulge * (1 - t * t) + (side == 0 ? Thickness : 0);
                ring.push_back({t * section.HalfWidth * build.Width, section.Height, -out});
            }
        rings.push_back(ring);
    }
    MeshData cape = Loft(rings, {.Caps = true, .CreaseDegrees = 60});
    Paint(cape, look.BackColor);
    return {std::move(cape), SegmentsOf(skeleton, {"chest", "spine", "hips"}), 2};
}

// A thin flat piece in the xy plane, `thickness` through: a face either side and no rim, so that a feather
// costs only the triangles of its two faces.
MeshData Vane(const Outline& outline, float thickness) {
    MeshData vane;
    const std::vector<uint32_t> triangles = Triangulate(outline);
    for (float side : {1.0f, -1.0f}) {
        const uint32_t base = uint32_t(vane.Positions.size());
        for (Vec2 p : outline) {
            vane.Positions.push_back({p.x, p.y, side * thickness * 0.5f});
            vane.Normals.push_back({0, 0, side});
            vane.UVs.push_back(p);
        }
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const uint32_t a = base + triangles[t], b = base + triangles[t + 1], c = base + triangles[t + 2];
            if (side > 0)
                vane.Indices.insert(vane.Indices.end(), {a, b, c});
            else
                vane.Indices.insert(vane.Indices.end(), {a, c, b});
        }
    }
    return vane;
}

BodyPart Wings(const Look& look, const Skeleton& skeleton) {
    // A bird's spread wing on each shoulder blade: a broad cream arm along the leading edge, and under it a fan
    // of pointed feathers whose outer ones, the primaries, are warmer so that the wing's tip reads against a
    // pale sky. Each piece is a thin vane in the wing's own plane (x out from the spine, y up), which is then
    // swept back and set on the back.
    struct Feather {
        Vec2 Base;     ///< metres, where it comes out from under the arm
        float Degrees; ///< its heading above the outward line
        float Length;  ///< metres
        float Width;   ///< metres at its widest
        bool Primary;  ///< one of the warm outer feathers
    };
    constexpr Feather Fan[] = {
        {{0.5f, 0.27f}, 22, 0.4f, 0.13f, true},     {{0.45f, 0.21f}, 2, 0.41f, 0.15f, true},
        {{0.39f, 0.14f}, -20, 0.37f, 0.16f, true},  {{0.3f, 0.07f}, -43, 0.33f, 0.17f, false},
        {{0.19f, 0.01f}, -63, 0.29f, 0.17f, false}, {{0.08f, -0.04f}, -82, 0.23f, 0.15f, false},
    };
    constexpr Vec3 Root = {0.07f, 1.33f, -0.15f};
    constexpr float SweepDegrees = 14;  // the tips lie back behind the shoulders
    constexpr float Thickness = 0.001f; // metres: a vane's two faces never part far enough to show its rim
    constexpr float Layer = 0.004f;     // metres the feathers lie in front of the arm, and the arm behind
    const Color primary = Engine::Lerp(look.BackColor, Palette::Coral, 0.6f);
    const Color secondary = Darker(look.BackColor, 0.93f);

    MeshData wing;
    const Outline arm = {{0, -0.07f},   {0.13f, -0.1f}, {0.32f, 0.0f},  {0.52f, 0.14f},
                         {0.64f, 0.3f}, {0.5f, 0.33f},  {0.24f, 0.22f}, {0, 0.07f}};
    MeshData armVane = Translated(Vane(arm, Thickness), {0, 0, -Layer});
    Paint(armVane, look.BackColor);
    wing.Append(armVane);
    for (const Feather& feather : Fan) {
        // Widest two fifths of the way out, to a point; tucked a little under the arm so the pieces read as one.
        const float w = feather.Width * 0.5f, l = feather.Length;
        const Outline shape = {{0, -w * 0.6f}, {l * 0.4f, -w}, {l, 0}, {l * 0.4f, w}, {0, w * 0.6f}};
        MeshData vane = Vane(shape, Thickness);
        Paint(vane, feather.Primary ? primary : secondary);
        const Quat turn = Math::AngleAxis(feather.Degrees, Math::Forward);
        wing.Append(Transformed(vane, Math::TRS(Vec3(feather.Base, Layer), turn, Vec3(1))));
    }
    MeshData wings;
    const Mat4 right = Math::TRS(Root, Math::AngleAxis(SweepDegrees, Math::Up), Vec3(1));
    MeshData placed = Transformed(wing, right);
    wings.Append(placed);
    wings.Append(Mirrored(placed, Axis::X));
    return {std::move(wings), SegmentsOf(skeleton, {"chest"})};
}

} // namespace

std::vector<BodyPart> BackParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    switch (look.Back) {
    case BackItem::None:
        break;
    case BackItem::Backpack:
        parts.push_back(Backpack(look, skeleton));
        break;
    case BackItem::Cape:
        parts.push_back(Cape(look, skeleton));
        break;
    case BackItem::Wings:
        parts.push_back(Wings(look, skeleton));
        break;
    }
    return parts;
}

std::vector<BodyPart> SkirtParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    if (!ShapeOf(look.Bottom).Skirt) return parts;
    float width = ShapeOf(look.Build).Width;
    // The skirt starts over the top garment's hem when that comes down past its waistband.
    float top = std::min(1.04f, ShapeOf(look.Top).Hem + 0.03f);
    float topRadius =
        Math::Lerp(0.2f, 0.16f, Math::InverseLerp(0.86f, 1.04f, top)) + ShapeOf(look.Top).Thickness + 0.01f;
    // A lip tucked in under the waistband hides the skirt's inside from above.
    MeshData skirt = Lathe({{topRadius * 0.8f, top + 0.015f},
                            {topRadius, top},
                            {std::max(0.2f, topRadius + 0.01f), 0.86f},
                            {0.245f, 0.62f}},
                           {.Segments = 12, .CreaseDegrees = 80, .Caps = false});
    for (Vec3& p : skirt.Positions) p = {p.x * width, p.y, p.z * 0.72f * ShapeOf(look.Build).Depth};
    skirt.ComputeNormals();
    Paint(skirt, look.BottomColor);
    // The hips carry the waistband; the thighs swing the hem with the legs.
    parts.push_back({std::move(skirt), SegmentsOf(skeleton, {"hips", "thigh.L", "thigh.R"}), 2.5f});
    return parts;
}

} // namespace Art::Characters
