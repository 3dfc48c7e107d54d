// The head: an egg narrowed to a jaw, a face of low geometry (eyes, brows, a nose and a mouth laid on its
// front), hair as a shell over the skull cut at the hairline, and what is worn on it.

#include "art/characters/BodyParts.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"

#include <cmath>

namespace Art::Characters {
namespace {

// Heights from the skull's centre, in metres.
constexpr float EyeHeight = HeadCentre.y + 0.014f, BrowHeight = HeadCentre.y + 0.037f,
                NoseHeight = HeadCentre.y - 0.013f, MouthHeight = HeadCentre.y - 0.05f;
constexpr float Crown = HeadCentre.y;

Vec3 Shaped(Vec3 p) {
    // Below the cheekbones the head narrows into a jaw and the chin comes forward.
    float below = Math::Clamp01((HeadCentre.y - 0.005f - p.y) / HeadRadii.y);
    Vec3 d = p - HeadCentre;
    d.x *= 1 - 0.28f * below;
    d.z = d.z > 0 ? d.z * (1 + 0.08f * below) : d.z * (1 - 0.25f * below);
    return HeadCentre + d;
}

/// A small flat plate on the face, facing out, `size` wide and high (metres).
MeshData FacePlate(Vec3 centre, Vec2 size, Color color) {
    Vec3 out = Math::Normalize(centre - HeadCentre);
    Quat facing = Math::LookRotation(out, Math::Up);
    MeshData plate = Transformed(Box({size.x, size.y, 0.004f}), Math::TRS(centre, facing, Vec3(1)));
    Paint(plate, color);
    return plate;
}

/// A shell over the skull, `grow` times its size, pulled inside the head below `hairline(z)` so that only the
/// part above shows; the seam where it dips in is the hairline.
MeshData Shell(float grow, int segments, int rings, float frontLine, float backLine) {
    MeshData shell = Sphere(1, segments, rings);
    for (Vec3& p : shell.Positions) {
        Vec3 onSkull = HeadCentre + p * HeadRadii;
        float line =
            Math::Lerp(backLine, frontLine, Math::InverseLerp(-HeadRadii.z, HeadRadii.z, onSkull.z - HeadCentre.z));
        float scale = onSkull.y > line ? grow : 0.9f;
        p = Shaped(HeadCentre + p * HeadRadii * scale);
    }
    shell.ComputeNormals();
    return shell;
}

std::vector<BoneSegment> HeadBones(const Skeleton& skeleton) { return SegmentsOf(skeleton, {"neck", "head"}); }

} // namespace

Vec3 OnFace(float x, float y, float lift) {
    float dy = (y - HeadCentre.y) / HeadRadii.y;
    float dx = x / HeadRadii.x;
    float dz = std::sqrt(std::max(1 - dx * dx - dy * dy, 0.05f));
    Vec3 p = Shaped(HeadCentre + Vec3(x, y - HeadCentre.y, dz * HeadRadii.z));
    return p + Math::Normalize(p - HeadCentre) * lift;
}

std::vector<BodyPart> HeadParts(const Look& look, const Skeleton& skeleton) {
    MeshData head = Sphere(1, 10, 7);
    for (Vec3& p : head.Positions) p = Shaped(HeadCentre + p * HeadRadii);
    head.ComputeNormals();
    Paint(head, look.Skin);

    Color eyes = look.Metallic ? Color::Hex(0x40E8FF) : Color::Hex(0x1E1A18);
    Color brows = look.Metallic ? Darker(look.Skin, 0.5f) : Darker(look.HairColor, 0.8f);
    Color lips =
        look.Metallic ? Darker(look.Skin, 0.4f) : Color(look.Skin.r * 0.7f, look.Skin.g * 0.45f, look.Skin.b * 0.42f);
    for (float side : {-1.0f, 1.0f}) {
        head.Append(FacePlate(OnFace(side * 0.031f, EyeHeight), {0.02f, 0.011f}, eyes));
        head.Append(FacePlate(OnFace(side * 0.032f, BrowHeight), {0.03f, 0.007f}, brows));
    }
    head.Append(FacePlate(OnFace(0, MouthHeight, 0.001f), {0.034f, 0.008f}, lips));
    // The nose: a small wedge standing off the face, lit by the sun so that it reads from its shading.
    Vec3 tip = OnFace(0, NoseHeight, 0.0f);
    MeshData nose = Transformed(Box({0.022f, 0.032f, 0.026f}),
                                Math::TRS(tip + Vec3(0, 0.004f, -0.006f), Math::Euler(-14, 0, 0), Vec3(1)));
    Paint(nose, Darker(look.Skin, 0.95f));
    head.Append(nose);
    if (!look.Metallic)
        for (float side : {-1.0f, 1.0f}) {
            MeshData ear = Transformed(Box({0.016f, 0.052f, 0.032f}),
                                       Math::TRS(HeadCentre + Vec3(side * HeadRadii.x * 0.96f, -0.008f, -0.012f),
                                                 Math::Euler(0, side * 12, 0), Vec3(1)));
            Paint(ear, Darker(look.Skin, 0.92f));
            head.Append(ear);
        }
    if (look.Metallic) {
        // Ears become bolts.
        for (float side : {-1.0f, 1.0f}) {
            MeshData bolt = Transformed(Cylinder(0.022f, 0.02f, 6), Math::TRS(HeadCentre + Vec3(side * 0.082f, 0, 0),
                                                                              Math::Euler(0, 0, side * 90), Vec3(1)));
            Paint(bolt, Darker(look.Skin, 0.5f));
            head.Append(bolt);
        }
    }
    std::vector<BodyPart> parts;
    parts.push_back({std::move(head), HeadBones(skeleton)});
    return parts;
}

std::vector<BodyPart> HairParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    if (look.Hair == HairStyle::Bald || look.Metallic) return parts;
    bool longHair = look.Hair == HairStyle::Long;
    // Under a hat only the sides and back show, so the shell can be coarser.
    bool hatted = look.Headwear != Headwear::None;
    MeshData hair = Shell(1.07f, hatted ? 8 : 10, hatted ? 3 : 6, Crown + 0.072f, Crown + (longHair ? -0.09f : -0.05f));
    if (longHair) {
        // Hair falls behind the neck to the shoulders.
        MeshData fall = Transformed(Box({0.16f, 0.2f, 0.05f}),
                                    Math::TRS({0, Crown - 0.1f, -0.08f}, Math::Euler(10, 0, 0), Vec3(1)));
        hair.Append(fall);
    }
    if (look.Hair == HairStyle::Bun)
        hair.Append(Transformed(Sphere(0.045f, 6, 4), Math::TRS({0, Crown + 0.08f, -0.09f}, Math::Identity, Vec3(1))));
    Paint(hair, look.HairColor);
    parts.push_back({std::move(hair), HeadBones(skeleton)});
    return parts;
}

std::vector<BodyPart> HeadwearParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    if (look.Headwear == Headwear::None) return parts;
    bool helmet = look.Headwear == Headwear::Helmet;
    MeshData hat = helmet ? Shell(1.22f, 10, 5, Crown + 0.025f, Crown - 0.025f)
                          : Shell(1.12f, 10, 5, Crown + 0.065f, Crown + 0.025f);
    // A cap's peak, or a helmet's rim all round.
    MeshData brim = helmet ? Transformed(Cylinder(1, 0.012f, 10),
                                         Math::TRS({0, Crown, 0.005f}, Math::Identity, {0.122f, 1, 0.136f}))
                           : Transformed(Box({0.15f, 0.01f, 0.09f}, 0.004f, 1),
                                         Math::TRS({0, Crown + 0.062f, 0.13f}, Math::Euler(-8, 0, 0), Vec3(1)));
    hat.Append(brim);
    Paint(hat, look.HeadwearColor);
    parts.push_back({std::move(hat), HeadBones(skeleton)});
    return parts;
}

std::vector<BodyPart> EyewearParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    if (!look.Sunglasses) return parts;
    // A machine's visor glows; a person's sunglasses are near black.
    Color lens = look.Metallic ? Color::Hex(0x40E8FF) : Color::Hex(0x121416);
    MeshData glasses = FacePlate(OnFace(0, EyeHeight, 0.008f), {0.1f, 0.022f}, lens);
    parts.push_back({std::move(glasses), HeadBones(skeleton)});
    return parts;
}

} // namespace Art::Characters
