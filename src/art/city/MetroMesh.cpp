#include "art/city/MetroMesh.h"

#include "art/city/LandmarkParts.h"
#include "art/city/SurfaceBuilder.h"

#include <cmath>

namespace Art::City {

namespace {

constexpr int Steps = 16;
constexpr float RailingHeight = 1.0f, RailingThickness = 0.2f;
constexpr float WallThickness = 0.5f;  ///< metres of collider behind each face of the pit
constexpr float FloorThickness = 1.0f; ///< metres of solid under the stairs and the landing
const Color Stone = Color::Hex(0xB9B2A3), Wall = Color::Hex(0x8C8F8A), Tread = Color::Hex(0xA39C8E),
            Landing = Color::Hex(0x7E8488), Doorway = Color::Hex(0x1E232B), Railing = Color::Hex(0x46546B),
            SignBlue = Color::Hex(0x2E6FB0), SignWhite = Color::Hex(0xF6F1E4);

} // namespace

LandmarkArt BuildMetroEntrance(const CityLayout&, const MetroEntrance& e) {
    Parts parts;
    SurfaceBuilder faces;
    const Vec2 down = e.Down, across = LeftOf(e.Down);
    const Vec2 head = e.Head();
    const float length = Length2((e.Max - e.Min) * Vec2(std::abs(down.x), std::abs(down.y)));
    const float half = Length2((e.Max - e.Min) * Vec2(std::abs(across.x), std::abs(across.y))) * 0.5f;
    const float top = e.Top, bottom = e.Top - MetroDepth;
    // A point of the pit by its distance along the stairs and across them, at a height.
    auto at = [&](float along, float side, float y) { return At(head + down * along + across * side, y); };
    const Vec3 up = Math::Up, back = At(-down, 0);

    // The stairs: a tread and a riser for each step, the risers facing the head of the stairs.
    float tread = MetroStairsLength / Steps, rise = MetroDepth / Steps;
    for (int i = 0; i < Steps; ++i) {
        float a0 = tread * float(i), a1 = a0 + tread, y0 = top - rise * float(i), y1 = y0 - rise;
        faces.Quad(at(a0, -half, y0), at(a0, half, y0), at(a0, half, y1), at(a0, -half, y1), Wall, back);
        faces.Quad(at(a0, -half, y1), at(a0, half, y1), at(a1, half, y1), at(a1, -half, y1), i % 2 ? Tread : Stone, up);
    }
    faces.Quad(at(MetroStairsLength, -half, bottom), at(MetroStairsLength, half, bottom), at(length, half, bottom),
               at(length, -half, bottom), Landing, up);
    // The walls of the pit, facing in, and the dark way in at the end of the landing.
    for (float side : {-half, half})
        faces.Quad(at(0, side, top), at(length, side, top), at(length, side, bottom), at(0, side, bottom), Wall,
                   At(across * -side, 0));
    faces.Quad(at(length, -half, top), at(length, half, top), at(length, half, bottom), at(length, -half, bottom), Wall,
               back);
    faces.Quad(at(length - 0.02f, -1.2f, bottom + 2.6f), at(length - 0.02f, 1.2f, bottom + 2.6f),
               at(length - 0.02f, 1.2f, bottom), at(length - 0.02f, -1.2f, bottom), Doorway, back);
    parts.Add(faces.Take(), Vec3(0));

    // Colliders: a ramp along the noses of the steps and the landing, walls from the landing to the railing's top.
    SurfaceBuilder ramp;
    ramp.Quad(at(0, -half, top), at(0, half, top), at(MetroStairsLength, half, bottom),
              at(MetroStairsLength, -half, bottom), Stone, up);
    ramp.Quad(at(MetroStairsLength, -half, bottom), at(MetroStairsLength, half, bottom), at(length, half, bottom),
              at(length, -half, bottom), Stone, up);
    parts.art.Meshes.push_back({ramp.Take(), Layers::Terrain});
    float yaw = std::atan2(down.x, down.y) * Math::Rad2Deg;
    // Solid under the ramp and the landing, their tops on its faces: a surface alone has nothing behind it, and
    // a body pressed hard into it, or a limb of one thrown down on it, slips through into the ground beneath
    // the street with nothing to stop its fall.
    float slope = std::atan2(MetroDepth, MetroStairsLength), slopeLength = std::hypot(MetroDepth, MetroStairsLength);
    Vec3 rampNormal = up * std::cos(slope) + At(down, 0) * std::sin(slope);
    Vec3 rampMiddle = at(MetroStairsLength * 0.5f, 0, top - MetroDepth * 0.5f) - rampNormal * (FloorThickness * 0.5f);
    parts.art.Boxes.push_back({rampMiddle,
                               {half + WallThickness, FloorThickness * 0.5f, slopeLength * 0.5f},
                               yaw,
                               Layers::Terrain,
                               slope * Math::Rad2Deg});
    float floorFrom = MetroStairsLength - FloorThickness, floorTo = length + WallThickness;
    parts.art.Boxes.push_back({at((floorFrom + floorTo) * 0.5f, 0, bottom - FloorThickness * 0.5f),
                               {half + WallThickness, FloorThickness * 0.5f, (floorTo - floorFrom) * 0.5f},
                               yaw,
                               Layers::Terrain});
    float wallHeight = MetroDepth + RailingHeight + WallThickness;
    float wallMiddle = bottom - WallThickness + wallHeight * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        Vec2 c = head + down * (length * 0.5f) + across * side * (half + WallThickness * 0.5f);
        parts.art.Boxes.push_back(
            {At(c, wallMiddle), {WallThickness * 0.5f, wallHeight * 0.5f, length * 0.5f}, yaw, Layers::Solid});
    }
    Vec2 end = head + down * (length + WallThickness * 0.5f);
    parts.art.Boxes.push_back(
        {At(end, wallMiddle), {half + WallThickness, wallHeight * 0.5f, WallThickness * 0.5f}, yaw, Layers::Solid});

    // The railing on the kerb round the three closed sides, seen from the street.
    for (float side : {-1.0f, 1.0f}) {
        Vec2 c = head + down * (length * 0.5f) + across * side * (half + RailingThickness * 0.5f);
        parts.Block(At(c, top), {RailingThickness, RailingHeight, length}, Railing, yaw, false);
    }
    parts.Block(At(head + down * (length + RailingThickness * 0.5f), top),
                {half * 2 + RailingThickness * 2, RailingHeight, RailingThickness}, Railing, yaw, false);
    // The sign on its post beside the head of the stairs: a blue board with a white M on both faces.
    Vec2 post = head + across * (half + 0.6f) - down * 0.3f;
    parts.Block(At(post, top), {0.16f, 3.2f, 0.16f}, Railing, yaw);
    Vec3 board = At(post, top + 3.0f);
    parts.Block(board - Vec3(0, 0.45f, 0), {1.1f, 0.9f, 0.12f}, SignBlue, yaw, false);
    SurfaceBuilder letter;
    Vec3 right = At(across, 0), upward = Math::Up;
    for (float face : {-1.0f, 1.0f}) {
        Vec3 front = At(down, 0) * face, o = board + front * 0.065f;
        auto bar = [&](Vec2 a, Vec2 b) { // a stroke of the letter from a to b, in board metres
            Vec2 d = Unit2(b - a), n = LeftOf(d) * 0.06f;
            auto p = [&](Vec2 q) { return o + right * q.x + upward * q.y; };
            letter.Quad(p(a + n), p(b + n), p(b - n), p(a - n), SignWhite, front);
        };
        bar({-0.3f, -0.28f}, {-0.3f, 0.28f});
        bar({-0.3f, 0.28f}, {0, -0.05f});
        bar({0, -0.05f}, {0.3f, 0.28f});
        bar({0.3f, 0.28f}, {0.3f, -0.28f});
    }
    parts.Add(letter.Take(), Vec3(0), 0, OpaqueMaterial, true);
    return parts.Finish();
}

} // namespace Art::City
