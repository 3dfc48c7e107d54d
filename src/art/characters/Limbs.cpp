// Arms and legs as tubes swept along their bones, thick at the shoulder and thigh, narrow at the elbow, knee,
// wrist and ankle, with sleeves and trouser legs standing off the skin where they cover it.

#include "art/characters/BodyParts.h"
#include "art/characters/Wardrobe.h"
#include "art/kit/Outline.h"
#include "art/kit/Paint.h"
#include "art/kit/Sweep.h"

#include <array>

namespace Art::Characters {
namespace {

struct LimbStation {
    float Along;  ///< metres from the limb's first joint, along the limb (at 1.8 m)
    float Radius; ///< metres
};

// Distances along the arm from the shoulder joint; the elbow is at 0.285, the wrist at 0.54.
// The first station rounds the top of the arm into a shoulder that turns with it.
const std::array<LimbStation, 9> ArmStations = {{
    {-0.035f, 0.026f},
    {0.0f, 0.045f},
    {0.05f, 0.052f},
    {0.12f, 0.05f},
    {0.22f, 0.043f},
    {0.285f, 0.038f},
    {0.36f, 0.04f},
    {0.45f, 0.033f},
    {0.545f, 0.026f},
}};

// Heights of the leg from the hip down; the knee is at 0.515, the ankle at 0.085.
struct LegStation {
    float Height, Radius, Forward;
};
const std::array<LegStation, 8> LegStations = {{
    {0.99f, 0.064f, -0.005f},
    {0.9f, 0.075f, 0.0f},
    {0.74f, 0.071f, 0.005f},
    {0.6f, 0.06f, 0.01f},
    {0.515f, 0.053f, 0.012f},
    {0.4f, 0.056f, -0.005f},
    {0.24f, 0.042f, 0.0f},
    {0.08f, 0.034f, -0.01f},
}};

constexpr int TubeSides = 8;

MeshData Tube(const Path& path, const std::vector<float>& radii, Vec3 up, const Look& look) {
    return Sweep(Circle(1, TubeSides), path,
                 {.Caps = true, .Up = up, .Scales = radii, .CreaseDegrees = CreaseFor(look)});
}

} // namespace

std::vector<BodyPart> ArmParts(const Look& look, const Skeleton& skeleton) {
    const BuildShape& build = ShapeOf(look.Build);
    const TopShape& top = ShapeOf(look.Top);
    std::vector<BodyPart> parts;
    for (char side : {'L', 'R'}) {
        std::string name = std::string("upper_arm.") + side;
        const Bone& upper = skeleton[*skeleton.Find(name)];
        Vec3 along = Math::Normalize(upper.Tail - upper.Head);
        Path path;
        std::vector<float> radii;
        float sleeveEnd = top.Sleeve;
        for (const LimbStation& station : ArmStations) {
            path.push_back(upper.Head + along * station.Along);
            bool covered = station.Along < sleeveEnd;
            radii.push_back(station.Radius * build.Limbs + (covered ? top.Thickness : 0));
        }
        MeshData arm = Tube(path, radii, Math::Forward, look);
        Paint(arm, look.Skin);
        Vec3 root = upper.Head;
        auto alongOf = [=](Vec3 c) { return Math::Dot(c - root, along); };
        if (look.Tattoo)
            PaintFacesWhere(arm, look.TopColours.Accent,
                            [&](Vec3 c, Vec3) { return alongOf(c) > 0.1f && alongOf(c) < 0.5f; });
        PaintFacesWhere(arm, look.TopColours.Main, [&](Vec3 c, Vec3) { return alongOf(c) < sleeveEnd; });
        if (look.Metallic)
            PaintFacesWhere(arm, Darker(look.Skin, 0.45f),
                            [&](Vec3 c, Vec3) { return std::abs(alongOf(c) - 0.285f) < 0.04f; });
        std::string s(1, side);
        parts.push_back({std::move(arm),
                         {SegmentOf(skeleton, "shoulder." + s), SegmentOf(skeleton, "upper_arm." + s),
                          SegmentOf(skeleton, "forearm." + s), SegmentOf(skeleton, "hand." + s)}});
    }
    return parts;
}

std::vector<BodyPart> LegParts(const Look& look, const Skeleton& skeleton) {
    const BuildShape& build = ShapeOf(look.Build);
    const BottomShape& bottom = ShapeOf(look.Bottom);
    std::vector<BodyPart> parts;
    for (char side : {'L', 'R'}) {
        std::string s(1, side);
        float x = skeleton[*skeleton.Find("thigh." + s)].Head.x;
        float coveredDown = bottom.End;
        Path path;
        std::vector<float> radii;
        for (const LegStation& station : LegStations) {
            path.push_back({x, station.Height, station.Forward});
            bool covered = station.Height > coveredDown;
            radii.push_back(station.Radius * build.Limbs + (covered ? bottom.Thickness : 0));
        }
        MeshData leg = Tube(path, radii, Math::Forward, look);
        Paint(leg, look.Skin);
        Color cloth = bottom.Skirt ? Darker(look.BottomColor, 0.8f) : look.BottomColor;
        PaintFacesWhere(leg, cloth, [&](Vec3 c, Vec3) { return c.y > coveredDown; });
        if (look.Metallic)
            PaintFacesWhere(leg, Darker(look.Skin, 0.45f),
                            [&](Vec3 c, Vec3) { return std::abs(c.y - 0.515f) < 0.05f; });
        parts.push_back({std::move(leg),
                         {SegmentOf(skeleton, "hips"), SegmentOf(skeleton, "thigh." + s),
                          SegmentOf(skeleton, "shin." + s), SegmentOf(skeleton, "foot." + s)}});
    }
    return parts;
}

} // namespace Art::Characters
