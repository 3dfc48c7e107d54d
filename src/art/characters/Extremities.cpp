// Hands and shoes. A hand is a mitten with a thumb, flat across the palm; a shoe is lofted from heel to toe
// with a flat sole, a band of sole colour round its foot and an upper that rises to the ankle.

#include "art/characters/BodyParts.h"
#include "art/characters/Wardrobe.h"
#include "art/kit/Loft.h"
#include "art/kit/Outline.h"
#include "art/kit/Paint.h"
#include "art/kit/Sweep.h"

#include <array>
#include <cmath>

namespace Art::Characters {
namespace {

struct HandSection {
    float Along;     ///< metres from the wrist
    float HalfWidth; ///< metres across the palm
    float HalfThickness;
    float Curl; ///< metres the section sits towards the palm: relaxed fingers curl in
};
const std::array<HandSection, 5> HandSections = {{
    {-0.01f, 0.03f, 0.022f, 0},
    {0.04f, 0.042f, 0.024f, 0},
    {0.085f, 0.045f, 0.021f, 0.004f},
    {0.13f, 0.04f, 0.017f, 0.016f},
    {0.16f, 0.028f, 0.012f, 0.03f},
}};
constexpr int HandRingPoints = 6;

// Stations from heel to toe, as shares of the shoe's length, with the upper's height as a share of the
// shoe's ankle height (the toe is lower) and half widths as shares of its width.
struct ShoeSection {
    float Along, HalfWidth, Height;
};
const std::array<ShoeSection, 6> ShoeSections = {{
    {0.0f, 0.32f, 0.7f},
    {0.08f, 0.42f, 1.0f},
    {0.3f, 0.44f, 0.95f},
    {0.55f, 0.48f, 0.6f},
    {0.82f, 0.47f, 0.42f},
    {1.0f, 0.28f, 0.3f},
}};
constexpr float SoleHeight = 0.022f;      // metres
constexpr float HeelBehindAnkle = 0.085f; // metres from the ankle joint back to the heel

Ring HandRing(Vec3 centre, Vec3 across, Vec3 thick, const HandSection& section, float scale) {
    Ring ring;
    for (int i = 0; i < HandRingPoints; ++i) {
        float a = float(i) * 2 * Math::Pi / HandRingPoints;
        ring.push_back(centre + across * (std::cos(a) * section.HalfWidth * scale) +
                       thick * (std::sin(a) * section.HalfThickness * scale));
    }
    return ring;
}

Ring ShoeRing(float x, float z, float halfWidth, float height) {
    // A flat sole, straight sides and a rounded instep, wound round the shoe's length.
    const std::array<Vec2, 8> shape = {
        {{-1, 0}, {-1, SoleHeight}, {-1, 0.6f}, {-0.5f, 1}, {0.5f, 1}, {1, 0.6f}, {1, SoleHeight}, {1, 0}}};
    Ring ring;
    for (Vec2 p : shape) {
        float y = p.y == SoleHeight ? SoleHeight : p.y * height;
        ring.push_back({x + p.x * halfWidth, y, z});
    }
    return ring;
}

} // namespace

std::vector<BodyPart> HandParts(const Look& look, const Skeleton& skeleton) {
    float scale = ShapeOf(look.Build).Limbs * 0.5f + 0.5f;
    std::vector<BodyPart> parts;
    for (char side : {'L', 'R'}) {
        std::string s(1, side);
        const Bone& hand = skeleton[*skeleton.Find("hand." + s)];
        Vec3 along = Math::Normalize(hand.Tail - hand.Head);
        Vec3 across = Math::Forward;
        Vec3 thick = Math::Normalize(Math::Cross(along, across));
        // The palm faces the body: down and in at rest.
        Vec3 palm = Math::Dot(thick, Vec3(-hand.Head.x, 0, 0)) > 0 ? thick : -thick;
        std::vector<Ring> rings;
        for (const HandSection& section : HandSections)
            rings.push_back(
                HandRing(hand.Head + along * section.Along + palm * section.Curl, across, thick, section, scale));
        MeshData mitten = Loft(rings, {.Caps = true, .CreaseDegrees = CreaseFor(look)});
        // The thumb leaves the front edge of the palm and points down the hand and a little forward.
        Vec3 base = hand.Head + along * 0.03f + across * 0.03f * scale;
        Path thumb = {base, base + (along * 0.035f + across * 0.02f) * scale,
                      base + (along * 0.065f + across * 0.022f) * scale};
        MeshData thumbMesh =
            Sweep(Circle(0.011f * scale, 4), thumb, {.Caps = true, .Up = thick, .Scales = {1, 0.95f, 0.75f}});
        mitten.Append(thumbMesh);
        Paint(mitten, look.Metallic ? Darker(look.Skin, 0.7f) : look.Skin);
        parts.push_back({std::move(mitten), SegmentsOf(skeleton, {"forearm." + s, "hand." + s})});
    }
    return parts;
}

std::vector<BodyPart> FootParts(const Look& look, const Skeleton& skeleton) {
    const FootwearShape& shoe = ShapeOf(look.Footwear);
    std::vector<BodyPart> parts;
    for (char side : {'L', 'R'}) {
        std::string s(1, side);
        const Bone& foot = skeleton[*skeleton.Find("foot." + s)];
        // Toes turn out a little.
        float outwards = foot.Head.x > 0 ? 1.0f : -1.0f;
        std::vector<Ring> rings;
        for (const ShoeSection& section : ShoeSections) {
            float z = foot.Head.z - HeelBehindAnkle + section.Along * shoe.Length;
            float height = (section.Along < 0.4f ? shoe.Height : 0.1f) * section.Height;
            rings.push_back(
                ShoeRing(foot.Head.x + outwards * section.Along * 0.012f, z, section.HalfWidth * shoe.Width, height));
        }
        MeshData mesh = Loft(rings, {.Caps = true, .CreaseDegrees = 60});
        Paint(mesh, look.ShoeColor);
        Color sole = shoe.PaleSole ? Color::Hex(0xF2F0EA) : Color::Hex(0x24211F);
        PaintFacesWhere(mesh, sole, [](Vec3 c, Vec3) { return c.y < SoleHeight * 0.99f; });
        parts.push_back({std::move(mesh), SegmentsOf(skeleton, {"shin." + s, "foot." + s, "toe." + s})});
    }
    return parts;
}

} // namespace Art::Characters
