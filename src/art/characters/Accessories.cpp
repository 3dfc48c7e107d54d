// What is worn over the body: a scarf wound round the neck with its end hanging in front, a backpack, and a
// skirt's cone from the waist.

#include "art/characters/BodyParts.h"
#include "art/characters/Wardrobe.h"
#include "art/kit/Lathe.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Outline.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"
#include "art/kit/Sweep.h"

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

std::vector<BodyPart> BagParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    if (!look.Bag) return parts;
    float depth = 0.105f * ShapeOf(look.Build).Depth;
    MeshData bag = Transformed(Box({0.27f, 0.34f, 0.11f}, 0.03f, 1),
                               Math::TRS({0, 1.26f, -depth - 0.065f}, Math::Identity, Vec3(1)));
    Paint(bag, look.BagColor);
    // Straps over the shoulders.
    for (float side : {-1.0f, 1.0f}) {
        Path strap = {{side * 0.1f, 1.1f, -depth - 0.02f},
                      {side * 0.11f, 1.47f, -0.05f},
                      {side * 0.11f, 1.46f, 0.06f},
                      {side * 0.115f, 1.3f, 0.12f * ShapeOf(look.Build).Depth}};
        MeshData band = Sweep(Rectangle({0.035f, 0.008f}), strap, {.Up = Math::Up});
        Paint(band, Darker(look.BagColor, 0.6f));
        bag.Append(band);
    }
    parts.push_back({std::move(bag), SegmentsOf(skeleton, {"spine", "chest"})});
    return parts;
}

std::vector<BodyPart> SkirtParts(const Look& look, const Skeleton& skeleton) {
    std::vector<BodyPart> parts;
    if (!ShapeOf(look.Bottom).Skirt) return parts;
    float width = ShapeOf(look.Build).Width;
    MeshData skirt =
        Lathe({{0.16f, 1.04f}, {0.2f, 0.86f}, {0.245f, 0.62f}}, {.Segments = 12, .CreaseDegrees = 80, .Caps = false});
    for (Vec3& p : skirt.Positions) p = {p.x * width, p.y, p.z * 0.72f * ShapeOf(look.Build).Depth};
    skirt.ComputeNormals();
    Paint(skirt, look.BottomColor);
    // The hips carry the waistband; the thighs swing the hem with the legs.
    parts.push_back({std::move(skirt), SegmentsOf(skeleton, {"hips", "thigh.L", "thigh.R"}), 2.5f});
    return parts;
}

} // namespace Art::Characters
