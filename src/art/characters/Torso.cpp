// The torso from the crotch to the top of the neck, lofted through rounded sections, dressed by colouring its
// faces: the top garment above its hem, the bottom garment below the waist, and the trims a garment shows.

#include "art/characters/BodyParts.h"
#include "art/characters/Wardrobe.h"
#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"

#include <array>
#include <cmath>

namespace Art::Characters {
namespace {

struct TorsoSection {
    float Height;    ///< metres at 1.8 m
    float HalfWidth; ///< metres
    float HalfDepth;
    float Forward; ///< metres the section's centre sits in front of the spine
    float Belly;   ///< how much of a heavy build's belly this section carries
};

const std::array<TorsoSection, 11> Sections = {{
    {0.85f, 0.09f, 0.07f, -0.005f, 0},
    {0.9f, 0.176f, 0.104f, -0.012f, 0},
    {0.97f, 0.172f, 0.104f, -0.01f, 0.3f},
    {1.06f, 0.152f, 0.093f, 0.0f, 1},
    {1.16f, 0.152f, 0.096f, 0.006f, 0.8f},
    {1.27f, 0.168f, 0.104f, 0.014f, 0.3f},
    {1.36f, 0.183f, 0.1f, 0.012f, 0},
    {1.455f, 0.178f, 0.08f, -0.008f, 0},
    {1.505f, 0.125f, 0.066f, -0.015f, 0},
    {1.54f, 0.064f, 0.058f, -0.008f, 0},
    {1.63f, 0.058f, 0.056f, 0.0f, 0},
}};

constexpr int RingPoints = 12;
constexpr float Squareness = 2.6f; // superellipse exponent: 2 is an ellipse, higher squares the chest off
constexpr float Waist = 1.06f;     // metres: where the bottom garment starts
// Garment edges sit on section heights, so that they run straight round the body rather than zigzag.
constexpr float NeckLine = 1.505f; // metres: a plain neckline
constexpr float CollarLine = 1.54f;

Ring SectionRing(const TorsoSection& section, const BuildShape& build, float thickness) {
    Ring ring;
    float belly = build.Belly * section.Belly;
    // The neck keeps its size; the shoulders follow the joints, so the arms meet them whatever the build.
    float width = section.Height > 1.5f
                      ? 1.0f
                      : Math::Lerp(build.Width, build.ShoulderWidth, Math::InverseLerp(1.27f, 1.44f, section.Height));
    float halfWidth = section.HalfWidth * width + thickness;
    float halfDepth = section.HalfDepth * (section.Height > 1.5f ? 1.0f : build.Depth) * (1 + belly * 0.5f) + thickness;
    float forward = section.Forward + belly * 0.05f;
    for (int i = 0; i < RingPoints; ++i) {
        // Half a step round, so that a face, not an edge, sits in the middle of the front and back.
        float a = (float(i) + 0.5f) * 2 * Math::Pi / RingPoints;
        float c = std::cos(a), s = std::sin(a);
        float x = std::copysign(std::pow(std::abs(c), 2 / Squareness), c);
        float z = std::copysign(std::pow(std::abs(s), 2 / Squareness), s);
        // The front (z > 0) of a belly rounds out more than the back.
        float depth = halfDepth * (z > 0 ? 1 + belly * 0.25f : 1);
        ring.push_back({x * halfWidth, section.Height, forward + z * depth});
    }
    return ring;
}

void Dress(MeshData& torso, const Look& look, const TopShape& top) {
    Paint(torso, look.Skin);
    const float hem = top.Hem;
    PaintFacesWhere(torso, look.BottomColor, [](Vec3 c, Vec3) { return c.y < Waist; });
    float neck = top.Collar ? CollarLine : NeckLine;
    Colours colours = look.TopColours;
    PaintFacesWhere(torso, colours.Main, [&](Vec3 c, Vec3) { return c.y > hem && c.y < neck; });
    if (look.Checked)
        PaintFacesWhere(torso, colours.Accent, [&](Vec3 c, Vec3) {
            // Whole quads of the loft alternate, by their step round the body and their band up it.
            float turn = std::atan2(c.z, c.x) / (2 * Math::Pi) * RingPoints + RingPoints - 0.5f;
            int around = int(std::floor(turn)), band = 0;
            while (band + 1 < int(Sections.size()) && Sections[size_t(band + 1)].Height < c.y) ++band;
            return c.y > hem && c.y < neck && (around + band) % 2 == 0;
        });
    if (top.OpenFront) {
        // A suit shows a white shirt with the accent as its tie; a jacket shows the accent as what is under it.
        Color inner = top.Tie ? Color::Hex(0xECEAE4) : colours.Accent;
        PaintFacesWhere(torso, inner, [&](Vec3 c, Vec3 n) {
            return n.z > 0.3f && std::abs(c.x) < 0.05f && c.y > 1.12f && c.y < NeckLine + 0.02f;
        });
    }
    if (top.Tie)
        PaintFacesWhere(torso, colours.Accent, [&](Vec3 c, Vec3 n) {
            return n.z > 0.5f && std::abs(c.x) < 0.025f && c.y > 1.14f && c.y < NeckLine;
        });
    if (top.Badge)
        PaintFacesWhere(torso, colours.Accent, [&](Vec3 c, Vec3 n) {
            return n.z > 0.3f && c.x < -0.04f && c.x > -0.13f && std::abs(c.y - 1.33f) < 0.04f;
        });
    if (top.Belt)
        PaintFacesWhere(torso, Darker(look.BottomColor, 0.35f),
                        [&](Vec3 c, Vec3) { return std::abs(c.y - 1.015f) < 0.04f; });
}

/// A machine's armour: a plate on each shoulder that turns rigidly with its arm, and one over the chest.
std::vector<BodyPart> Plates(const Look& look, const Skeleton& skeleton) {
    const BuildShape& build = ShapeOf(look.Build);
    std::vector<BodyPart> plates;
    for (char side : {'L', 'R'}) {
        const Bone& arm = skeleton[*skeleton.Find(std::string("upper_arm.") + side)];
        float out = arm.Head.x > 0 ? 1.0f : -1.0f;
        // A flattened dome round the shoulder joint looks the same however far the arm turns about it.
        MeshData pad = Transformed(Sphere(1, 5, 3), Math::TRS(arm.Head + Vec3(out * 0.012f, 0.012f, 0), Math::Identity,
                                                              Vec3(0.075f, 0.07f, 0.08f) * build.Limbs));
        Paint(pad, look.TopColours.Accent);
        plates.push_back({std::move(pad), {SegmentOf(skeleton, std::string("upper_arm.") + side)}});
    }
    float front = 0.104f * build.Depth + ShapeOf(look.Top).Thickness;
    MeshData chest = Transformed(Box({0.2f * build.Width, 0.16f, 0.03f}),
                                 Math::TRS({0, 1.33f, front + 0.01f}, Math::Euler(-8, 0, 0), Vec3(1)));
    Paint(chest, look.TopColours.Accent);
    plates.push_back({std::move(chest), SegmentsOf(skeleton, {"chest"})});
    return plates;
}

} // namespace

std::vector<BodyPart> TorsoParts(const Look& look, const Skeleton& skeleton) {
    const BuildShape& build = ShapeOf(look.Build);
    const TopShape& top = ShapeOf(look.Top);
    const BottomShape& bottom = ShapeOf(look.Bottom);
    std::vector<Ring> rings;
    for (const TorsoSection& section : Sections) {
        float thickness = section.Height < Waist ? bottom.Thickness : 0;
        if (section.Height > top.Hem && section.Height < NeckLine + 0.01f) thickness = top.Thickness;
        rings.push_back(SectionRing(section, build, thickness));
    }
    MeshData torso = Loft(rings, {.Caps = true, .CreaseDegrees = CreaseFor(look)});
    Dress(torso, look, top);

    BodyPart part{std::move(torso),
                  SegmentsOf(skeleton, {"hips", "spine", "chest", "neck", "shoulder.L", "shoulder.R"})};
    // The arms and thighs pull only the torso's outer edge, so an arm lowered to the side keeps its armpit.
    for (std::string_view arm : {"upper_arm.L", "upper_arm.R"}) part.Bones.push_back(SegmentOf(skeleton, arm, 0.05f));
    for (std::string_view thigh : {"thigh.L", "thigh.R"}) part.Bones.push_back(SegmentOf(skeleton, thigh, -0.08f));
    std::vector<BodyPart> parts;
    parts.push_back(std::move(part));

    if (look.Top == Top::Armour)
        for (BodyPart& plate : Plates(look, skeleton)) parts.push_back(std::move(plate));
    if (top.Hood) {
        MeshData hood = Transformed(Sphere(1, 7, 4),
                                    Math::TRS({0, 1.5f, -0.085f}, Math::Euler(-20, 0, 0), {0.14f, 0.075f, 0.075f}));
        Paint(hood, look.TopColours.Main);
        parts.push_back({std::move(hood), SegmentsOf(skeleton, {"chest", "neck"})});
    }
    return parts;
}

} // namespace Art::Characters
