#include "art/characters/Headgear.h"

#include "art/characters/BodyParts.h"
#include "art/kit/Lathe.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"
#include "art/kit/Rings.h"
#include "art/models/ModelBake.h"
#include "engine/render/MeshLibrary.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Art::Characters {

namespace {

/// Where the accessory point of that name is on the reference body.
Vec3 PointOnReferenceBody(std::string_view name) {
    static const Skeleton skeleton;
    for (const AttachmentPoint& point : skeleton.AttachmentPoints())
        if (point.Name == name) return skeleton[point.Bone].Head + point.LocalPosition;
    return Vec3(0);
}
// A hat's band sits at the brow, just wider than the hair there, so that no hair shows through the felt.
constexpr float BandHeight = HeadCentre.y + 0.035f;
constexpr float BandRadius = 0.108f, BandDepth = 1.1f; // metres across; front to back as a share of that

const Color Slate = Color::Hex(0x46546B), Sand = Color::Hex(0xE9D8B4), Coral = Color::Hex(0xE8836B),
            Mint = Color::Hex(0x9CCFB8), Teal = Color::Hex(0x2EC4B6), Amber = Color::Hex(0xFFB238),
            Charcoal = Color::Hex(0x2B2E33), Navy = Color::Hex(0x2F4A7A);

/// A round hat from its profile of (radius, height above the band) points, oval like the head and centred
/// over it.
MeshData HatShape(const std::vector<Vec2>& profile, Color color, int segments = 14) {
    MeshData hat = Lathe(profile, {.Segments = segments, .CreaseDegrees = 50});
    Paint(hat, color);
    return Transformed(hat, Math::TRS({0, BandHeight, HeadCentre.z}, Math::Identity, {1, 1, BandDepth}));
}

/// A flat ring round the crown: a brim from `inner` to `outer` metres, rising `lift` at its edge.
MeshData Brim(float inner, float outer, float lift, Color color, float height = 0.005f) {
    std::vector<Vec2> section{{inner, height - 0.006f},
                              {outer, height + lift - 0.004f},
                              {outer, height + lift + 0.004f},
                              {inner, height + 0.006f}};
    MeshData brim = Lathe(section, {.Segments = 16, .CreaseDegrees = 60, .ClosedProfile = true});
    Paint(brim, color);
    return Transformed(brim, Math::TRS({0, BandHeight, HeadCentre.z}, Math::Identity, {1, 1, BandDepth}));
}

MeshData Fedora() {
    // A pinched crown with a dent along the top, a coral band and a brim turned up a little at the edge.
    MeshData hat = HatShape(
        {{BandRadius, -0.01f}, {0.105f, 0.07f}, {0.094f, 0.115f}, {0.06f, 0.128f}, {0.03f, 0.118f}, {0, 0.105f}}, Sand);
    hat.Append(HatShape({{BandRadius + 0.003f, 0.01f}, {BandRadius + 0.002f, 0.04f}}, Coral));
    hat.Append(Brim(BandRadius - 0.004f, 0.185f, 0.018f, Sand));
    return hat;
}

MeshData Beanie() {
    // A knitted dome with a turned-up cuff and a bobble on top.
    MeshData hat =
        HatShape({{BandRadius + 0.004f, 0.02f}, {0.104f, 0.07f}, {0.08f, 0.115f}, {0.04f, 0.135f}, {0, 0.14f}}, Coral);
    hat.Append(HatShape({{BandRadius + 0.01f, -0.025f}, {BandRadius + 0.012f, 0.03f}}, Darker(Coral, 0.8f)));
    MeshData bobble = Sphere(0.035f, 8, 5);
    Paint(bobble, Sand);
    hat.Append(Translated(bobble, {0, BandHeight + 0.165f, HeadCentre.z}));
    return hat;
}

MeshData BucketHat() {
    // A soft, low crown and a wide brim that slopes down all round.
    MeshData hat = HatShape({{BandRadius, -0.012f}, {0.106f, 0.05f}, {0.095f, 0.085f}, {0, 0.092f}}, Mint, 12);
    hat.Append(Brim(BandRadius - 0.004f, 0.165f, -0.045f, Darker(Mint, 0.88f), -0.008f));
    return hat;
}

MeshData TallHat() {
    // A tall straight crown with an amber band and a narrow brim curled up at the sides.
    MeshData hat = HatShape({{BandRadius - 0.002f, -0.01f}, {0.112f, 0.19f}, {0, 0.19f}}, Slate);
    hat.Append(HatShape({{BandRadius + 0.002f, 0.01f}, {0.112f, 0.05f}}, Amber));
    hat.Append(Brim(BandRadius - 0.006f, 0.16f, 0.022f, Slate));
    return hat;
}

/// A sheet laid over the face from `left` to `right` across and from `top` down to `bottom` (model heights),
/// `lift` metres out, drawn where `keep` holds for a cell's middle (x, y).
MeshData FaceSheet(float left, float right, float top, float bottom, float lift, int across, int down,
                   const std::function<bool(float x, float y)>& keep = {}) {
    MeshData sheet;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            float x0 = Math::Lerp(left, right, float(i) / across), x1 = Math::Lerp(left, right, float(i + 1) / across);
            float y0 = Math::Lerp(top, bottom, float(j) / down), y1 = Math::Lerp(top, bottom, float(j + 1) / down);
            if (keep && !keep((x0 + x1) / 2, (y0 + y1) / 2)) continue;
            auto base = uint32_t(sheet.Positions.size());
            for (Vec3 p : {OnFace(x0, y0, lift), OnFace(x1, y0, lift), OnFace(x1, y1, lift), OnFace(x0, y1, lift)})
                sheet.Positions.push_back(p);
            // Seen from the front: top left, top right, bottom right, bottom left runs clockwise, so face out.
            for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) sheet.Indices.push_back(base + k);
        }
    sheet.ComputeNormals();
    return sheet;
}

MeshData Bandana() {
    // A navy cloth over the nose and mouth, tied behind, its point hanging below the chin.
    MeshData mask = FaceSheet(-0.092f, 0.092f, HeadCentre.y - 0.002f, HeadCentre.y - 0.118f, 0.01f, 10, 4);
    Vec3 chinLeft = OnFace(-0.06f, HeadCentre.y - 0.118f, 0.01f),
         chinRight = OnFace(0.06f, HeadCentre.y - 0.118f, 0.01f);
    Vec3 tip = OnFace(0, HeadCentre.y - 0.118f, 0.03f) + Vec3(0, -0.07f, 0.01f);
    mask.Append(Polyhedron({{chinLeft, chinRight, tip}, {chinLeft, tip, chinRight + Vec3(0, 0, -0.004f)}}));
    Paint(mask, Navy);
    PaintFacesWhere(mask, Darker(Navy, 0.75f), [](Vec3 c, Vec3) { return c.y < HeadCentre.y - 0.1f; });
    return mask;
}

MeshData DominoMask() {
    // A teal band across the eyes with holes to see through and its ends swept up.
    auto open = [](float x, float y) {
        float ex = (std::abs(x) - 0.031f) / 0.022f, ey = (y - (HeadCentre.y + 0.014f)) / 0.014f;
        return ex * ex + ey * ey > 1;
    };
    MeshData mask = FaceSheet(-0.085f, 0.085f, HeadCentre.y + 0.035f, HeadCentre.y - 0.005f, 0.006f, 14, 4, open);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 a = OnFace(side * 0.085f, HeadCentre.y + 0.035f, 0.006f), b = OnFace(side * 0.085f, HeadCentre.y, 0.006f);
        Vec3 wing = a + Vec3(side * 0.02f, 0.02f, -0.02f);
        mask.Append(Polyhedron({{a, b, wing}, {a, wing, b + Vec3(0, 0, -0.003f)}}));
    }
    Paint(mask, Teal);
    return mask;
}

MeshData Respirator() {
    // A slate cup over the nose and mouth with an amber filter on each cheek and a grille in front.
    Vec3 mouth = OnFace(0, HeadCentre.y - 0.045f, 0.0f);
    MeshData cup = Transformed(
        Sphere(1, 10, 6), Math::TRS(mouth + Vec3(0, 0, -0.012f), Math::Euler(-10, 0, 0), {0.058f, 0.052f, 0.045f}));
    Paint(cup, Slate);
    MeshData grille = Transformed(Cylinder(0.022f, 0.02f, 8),
                                  Math::TRS(mouth + Vec3(0, -0.008f, 0.028f), Math::Euler(90, 0, 0), Vec3(1)));
    Paint(grille, Charcoal);
    cup.Append(grille);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 at = OnFace(side * 0.06f, HeadCentre.y - 0.06f, 0.012f);
        MeshData filter =
            Transformed(Cylinder(0.026f, 0.032f, 10), Math::TRS(at, Math::Euler(90, side * 40, 0), Vec3(1)));
        Paint(filter, Amber);
        cup.Append(filter);
    }
    return cup;
}

struct Accessory {
    std::function<MeshData()> Build;
    HeadgearPoint Point;
};

const std::map<std::string, Accessory, std::less<>>& Accessories() {
    using enum HeadgearPoint;
    static const std::map<std::string, Accessory, std::less<>> table{
        {"Fedora", {Fedora, Hat}},          {"Beanie", {Beanie, Hat}},    {"BucketHat", {BucketHat, Hat}},
        {"TallHat", {TallHat, Hat}},        {"Bandana", {Bandana, Mask}}, {"DominoMask", {DominoMask, Mask}},
        {"Respirator", {Respirator, Mask}},
    };
    return table;
}

const bool headgearProvided = [] {
    Engine::MeshLibrary::AddMaker("accessories/", [](std::string_view name) {
        return KeptHeadgear(ModelBake::Folder(), name.substr(std::string_view("accessories/").size()));
    });
    return true;
}();

} // namespace

std::vector<HeadgearEntry> HeadgearNames() {
    std::vector<HeadgearEntry> names;
    for (const auto& [name, accessory] : Accessories()) names.push_back({name, accessory.Point});
    return names;
}

std::optional<MeshData> BuildHeadgear(std::string_view name) {
    auto found = Accessories().find(name);
    if (found == Accessories().end()) return std::nullopt;
    bool hat = found->second.Point == HeadgearPoint::Hat;
    return Translated(found->second.Build(), -PointOnReferenceBody(hat ? "Hat" : "Mask"));
}

std::optional<MeshData> KeptHeadgear(const std::filesystem::path& folder, std::string_view name) {
    return ModelBake::KeptMesh(folder, "accessories", name, [name] {
        std::optional<MeshData> mesh = BuildHeadgear(name);
        if (mesh) mesh->Name = "accessories/" + std::string(name);
        return mesh;
    });
}

} // namespace Art::Characters
