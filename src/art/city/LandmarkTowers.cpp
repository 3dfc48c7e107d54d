// The landmarks that are towers: the spire, the clock tower and the lighthouse.

#include "art/city/LandmarkParts.h"
#include "art/kit/Lathe.h"
#include "art/kit/Palette.h"

#include <cmath>

namespace Art::City {

void Spire(const CityLayout&, const Landmark& l, Parts& p) {
    Vec3 at = l.Position;
    const Color stone = Color::Hex(0xE6E1D6), glass = Color::Hex(0x5C93B5);
    p.Block(at, {22, 6, 22}, Color::Hex(0xD9D4C7));
    // Height at which the next stage starts: 6 on the plinth, then 64, 100 and 114, where the
    // needle stands.
    float base = 6;
    const Vec3 stages[] = {{18, 58, 18}, {13, 36, 13}, {8, 14, 8}};
    for (Vec3 s : stages) {
        p.Block(at + Vec3(0, base, 0), s, stone);
        // Four tall glass faces, slightly proud, with stone fins at the corners.
        for (int side = 0; side < 4; ++side) {
            // The width comes from s.x on all four sides, which works because each stage is square
            // in plan. The 20 cm pane sinks 5 cm into the stone.
            MeshData face = Box({s.x - 2.4f, s.y - 1.2f, 0.2f});
            Paint(face, glass);
            Vec3 out = glm::angleAxis(float(side) * Math::Pi * 0.5f, Math::Up) * Vec3(0, 0, s.z * 0.5f + 0.05f);
            p.Add(std::move(face), at + Vec3(0, base + s.y * 0.5f, 0) + out, float(side) * 90, GlassMaterial);
        }
        base += s.y;
        // The band's top is the terrace's drawn floor, 2 cm over the stage's top so that the two do not flicker.
        p.Block(at + Vec3(0, base - 0.78f, 0), {s.x + 1, 0.8f, s.z + 1}, Color::Hex(0xC9C3B3), 0, false);
    }
    MeshData needle = Cone(3.2f, 0.05f, 44, 8);
    PaintHeightGradient(needle, Color::Hex(0xD9D4C7), Color::Hex(0xFFB238));
    p.Add(std::move(needle), at + Vec3(0, base, 0), 22.5f, OpaqueMaterial, true);
}

void ClockTower(const CityLayout&, const Landmark& l, Parts& p) {
    Vec3 at = l.Position;
    const Color brick = Palette::Brick, trim = Color::Hex(0xE9DCC0);
    p.Block(at, {10, 2, 10}, trim);
    p.Block(at + Vec3(0, 2, 0), {8, 26, 8}, brick);
    p.Block(at + Vec3(0, 28, 0), {9, 6, 9}, trim);
    for (int side = 0; side < 4; ++side) {
        // The same angle as the yaw given to Add, here in radians and there in degrees; change
        // both together.
        Quat turn = glm::angleAxis(float(side) * Math::Pi * 0.5f, Math::Up);
        Vec3 out = turn * Vec3(0, 0, 4.55f);
        MeshData face =
            Transformed(Cylinder(2.4f, 0.15f, 16), glm::mat4_cast(glm::angleAxis(Math::Pi * 0.5f, Math::Right)));
        Paint(face, Color::Hex(0xFFF8E8));
        p.Add(std::move(face), at + Vec3(0, 31, 0) + out * 0.98f, float(side) * 90);
        // Each hand is shifted before it is yawed, so the offset turns with its side. The depths
        // of 4.72 and 4.74 keep both in front of the dial and their faces 2 cm apart.
        MeshData hand = Box({0.25f, 1.9f, 0.08f});
        Paint(hand, Color::Hex(0x2B3038));
        p.Add(Translated(hand, {0, 0.8f, 0}), at + Vec3(0, 31, 0) + turn * Vec3(0, 0, 4.72f), float(side) * 90);
        MeshData minute = Box({1.5f, 0.2f, 0.08f});
        Paint(minute, Color::Hex(0x2B3038));
        p.Add(Translated(minute, {0.6f, 0, 0}), at + Vec3(0, 31, 0) + turn * Vec3(0, 0, 4.74f), float(side) * 90);
    }
    // Four segments make a pyramid. Turned by 45 degrees, its edges reach 6.8 × 0.707 ≈ 4.8 m,
    // just past the block's 4.5 m.
    MeshData roof = Cone(6.8f, 0, 9, 4);
    Paint(roof, Palette::Slate);
    p.Add(std::move(roof), at + Vec3(0, 34, 0), 45, OpaqueMaterial, true);
    p.Block(at + Vec3(0, 43, 0), {0.2f, 3, 0.2f}, Color::Hex(0xFFB238), 0, false);
}

void Lighthouse(const CityLayout&, const Landmark& l, Parts& p) {
    Vec3 at = l.Position;
    MeshData tower = Lathe({{4.2f, 0}, {3.9f, 4}, {2.8f, 26}, {0, 26}}, {.Segments = 12});
    Paint(tower, Color::Hex(0xFFFFFF));
    PaintFacesWhere(tower, Color::Hex(0xE5484D), [](Vec3 c, Vec3) { return int(c.y / 5.2f) % 2 == 1; });
    p.Add(std::move(tower), at, 0, OpaqueMaterial, true);
    // Add makes no collider, so the shaft gets one by hand: a box from 0 to 26 m whose half-width
    // lies between the radii of foot and top.
    p.art.Boxes.push_back({at + Vec3(0, 13, 0), {3.2f, 13, 3.2f}, 0, Layers::Solid});
    // Deck, lamp and cap stack without gaps: 26 + 0.5 = 26.5, and 26.5 + 3.2 = 29.7.
    p.Add(Painted(Cylinder(4.0f, 0.5f, 12), Palette::Slate), at + Vec3(0, 26, 0));
    p.Add(Painted(Cylinder(2.2f, 3.2f, 10), Color::Hex(0xFFF2C8)), at + Vec3(0, 26.5f, 0), 0, GlassMaterial);
    p.Add(Painted(Cone(2.8f, 0, 2.6f, 10), Color::Hex(0xE5484D)), at + Vec3(0, 29.7f, 0), 0, OpaqueMaterial, true);
    p.Block(at + Vec3(7, 0, -2), {6, 3.2f, 5}, Color::Hex(0xF2E6CF));
    MeshData hut = Cone(4.6f, 0, 1.8f, 4);
    Paint(hut, Palette::Coral);
    p.Add(std::move(hut), at + Vec3(7, 3.2f, -2), 45);
}

} // namespace Art::City
