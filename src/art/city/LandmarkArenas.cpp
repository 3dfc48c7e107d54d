// The three boss arenas, each with a look of its own: a yard walled by stacked containers at the harbour, a
// walled brick courtyard with gateways in the old town, and a proving ground of barriers and floodlights at the
// depot. Each keeps its middle clear, where the fight starts.

#include "art/city/LandmarkParts.h"
#include "art/kit/Palette.h"
#include "engine/core/Random.h"

#include <cmath>

namespace Art::City {

namespace {

/// A floodlight mast: a post, a head of lamps facing the middle, glowing.
void Floodlight(Parts& p, Vec3 base, float yaw, float height) {
    p.Block(base, {0.35f, height, 0.35f}, Palette::Slate, yaw);
    p.Block(base + Vec3(0, height, 0), {2.2f, 0.9f, 0.5f}, Palette::Slate, yaw, false);
    MeshData lamp = Box({1.9f, 0.6f, 0.1f});
    Paint(lamp, Color::Hex(0xFFF2C8));
    Vec3 facing = Math::Euler(0, yaw, 0) * Math::Forward;
    p.Add(std::move(lamp), base + Vec3(0, height + 0.45f, 0) + facing * 0.3f, yaw, GlassMaterial);
}

} // namespace

void ContainerArena(const CityLayout& layout, const Landmark& l, Parts& p) {
    Engine::Random random(layout.Description.Seed + 71);
    const Color paint[] = {Color::Hex(0xE8836B), Color::Hex(0x7FB3CF), Color::Hex(0x9CCFB8),
                           Color::Hex(0xFFB238), Color::Hex(0xB5573F), Color::Hex(0x46546B)};
    constexpr float Half = 19, Long = 6.1f, Wide = 2.45f, High = 2.6f;
    // Four walls of containers end to end, one or two high, with a gap in the middle of each for a way in.
    for (int side = 0; side < 4; ++side) {
        float yaw = 90.0f * float(side);
        Vec3 along = Math::Euler(0, yaw, 0) * Math::Right, out = Math::Euler(0, yaw, 0) * Math::Forward;
        for (int k = -3; k <= 3; ++k) {
            if (k == 0) continue;
            Vec3 base = l.Position + out * Half + along * (float(k) * Long);
            int stack = std::abs(k) == 3 || random.Value() < 0.45f ? 2 : 1;
            for (int level = 0; level < stack; ++level)
                p.Block(base + Vec3(0, High * float(level), 0), {Long - 0.1f, High, Wide},
                        paint[random.Range(0, int(std::size(paint)) - 1)],
                        yaw + (level ? random.Range(-4.0f, 4.0f) : 0));
        }
        Floodlight(p, l.Position + out * (Half + 3) + along * (Half + 3), yaw + 180 + 45, 14);
    }
    // Hazard paint: a ring of yellow marks round the middle.
    for (int i = 0; i < 16; ++i) {
        float a = float(i) / 16 * Math::Pi * 2;
        Vec3 at = l.Position + Vec3(std::cos(a), 0, std::sin(a)) * 10.0f;
        p.Block(at, {1.6f, 0.02f, 0.5f}, Color::Hex(0xFFD23F), -a * Math::Rad2Deg, false);
    }
}

void CourtyardArena(const CityLayout&, const Landmark& l, Parts& p) {
    constexpr float Half = 15, WallHeight = 2.4f;
    const Color brick = Palette::Brick, coping = Color::Hex(0xE9D8B4);
    for (int side = 0; side < 4; ++side) {
        float yaw = 90.0f * float(side);
        Vec3 along = Math::Euler(0, yaw, 0) * Math::Right, out = Math::Euler(0, yaw, 0) * Math::Forward;
        // Two lengths of wall either side of a gateway of two piers under a lintel.
        for (float s : {-1.0f, 1.0f}) {
            Vec3 middle = l.Position + out * Half + along * (s * (Half + 3.5f) * 0.5f);
            p.Block(middle, {Half - 3.5f, WallHeight, 0.8f}, brick, yaw);
            p.Block(middle + Vec3(0, WallHeight, 0), {Half - 3.3f, 0.25f, 1.0f}, coping, yaw, false);
            p.Block(l.Position + out * Half + along * (s * 3.5f), {1.4f, 5.2f, 1.4f}, brick, yaw);
        }
        p.Block(l.Position + out * Half + Vec3(0, 5.2f, 0), {8.4f, 1.2f, 1.6f}, coping, yaw, false);
        // A planter with a tree in each corner, and a lantern on each pier's top.
        Vec3 corner = l.Position + (out + along) * (Half - 3.5f);
        p.Block(corner, {3, 0.7f, 3}, coping, yaw);
        p.Block(corner + Vec3(0, 0.7f, 0), {0.3f, 2.2f, 0.3f}, Color::Hex(0x7A5236), yaw);
        MeshData crown = Sphere(1.6f, 8, 5);
        Paint(crown, Palette::Grass);
        p.Add(std::move(crown), corner + Vec3(0, 3.6f, 0), 0, OpaqueMaterial, true);
    }
    // A paved star in the middle of the square, flush with the ground.
    for (int i = 0; i < 8; ++i) p.Block(l.Position, {14, 0.02f, 0.8f}, Color::Hex(0xC99E7A), 22.5f * float(i), false);
}

void ProvingGround(const CityLayout&, const Landmark& l, Parts& p) {
    constexpr float Half = 20;
    const Color concrete = Color::Hex(0xC9C3B3), stripe = Color::Hex(0xFFD23F);
    // A ring of concrete barriers with striped ends, broken on two sides for the way in.
    for (int i = 0; i < 28; ++i) {
        float a = (float(i) + 0.5f) / 28 * Math::Pi * 2;
        if (std::abs(std::cos(a)) > 0.97f) continue;
        Vec3 at = l.Position + Vec3(std::cos(a), 0, std::sin(a)) * Half;
        float yaw = -a * Math::Rad2Deg + 90;
        p.Block(at, {3.6f, 0.9f, 0.7f}, concrete, yaw);
        p.Block(at + Vec3(0, 0.9f, 0), {3.6f, 0.12f, 0.5f}, i % 2 ? stripe : Palette::Slate, yaw, false);
    }
    for (int corner = 0; corner < 4; ++corner) {
        float yaw = 45.0f + 90.0f * float(corner);
        Vec3 out = Math::Euler(0, yaw, 0) * Math::Forward;
        Floodlight(p, l.Position + out * (Half + 4), yaw + 180, 16);
    }
    // Tyre stacks and a painted target in the middle.
    for (int i = 0; i < 6; ++i) {
        float a = float(i) / 6 * Math::Pi * 2 + 0.3f;
        Vec3 at = l.Position + Vec3(std::cos(a), 0, std::sin(a)) * 13.0f;
        MeshData tyres = Cylinder(0.6f, 1.2f, 10);
        Paint(tyres, Color::Hex(0x2B2F36));
        p.Add(std::move(tyres), at, 0, OpaqueMaterial, true);
        p.art.Boxes.push_back({at + Vec3(0, 0.6f, 0), {0.55f, 0.6f, 0.55f}, 0, Layers::Solid});
    }
    for (float r : {7.0f, 4.5f, 2.0f}) {
        MeshData ring = Cylinder(r, 0.02f, 24);
        Paint(ring, r == 4.5f ? concrete : stripe);
        p.Add(std::move(ring), l.Position + Vec3(0, 0.01f * (8 - r), 0));
    }
}

} // namespace Art::City
