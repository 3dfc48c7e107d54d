#include "art/city/BuildingParts.h"

#include "art/city/SurfaceBuilder.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"

#include <cmath>

namespace Art::City {

std::array<Wall, 4> WallsOf(Vec3 size) {
    float x = size.x * 0.5f, z = size.z * 0.5f;
    return {Wall{{0, 0, z}, {0, 0, 1}, {1, 0, 0}, size.x, false},
            Wall{{0, 0, -z}, {0, 0, -1}, {1, 0, 0}, size.x, false}, Wall{{x, 0, 0}, {1, 0, 0}, {0, 0, 1}, size.z, true},
            Wall{{-x, 0, 0}, {-1, 0, 0}, {0, 0, 1}, size.z, true}};
}

std::vector<uint8_t> SkylineTile() {
    constexpr int n = SkylineTileSize;
    std::vector<uint8_t> rgba(size_t(n * n * 4), 255);
    // A window 1.8 m of a 3.6 m bay, from 1 m over the floor to 2.6 m; the glass darker at its head.
    for (int y = 5; y < 13; ++y)
        for (int x = 4; x < 12; ++x) {
            uint8_t* texel = &rgba[size_t((y * n + x) * 4)];
            float shade = y >= 11 ? 0.85f : 1.0f;
            texel[0] = uint8_t(92 * shade), texel[1] = uint8_t(112 * shade), texel[2] = uint8_t(140 * shade);
        }
    return rgba;
}

void SkylineWindows(MeshData& mesh, float bay) {
    mesh.UVs.assign(mesh.Positions.size(), Vec2(0));
    if (bay <= 0 || mesh.Normals.size() != mesh.Positions.size()) return;
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        Vec3 n = mesh.Normals[i], p = mesh.Positions[i];
        if (std::abs(n.y) > 0.3f) continue;
        Vec3 along = Math::Normalize(Vec3(-n.z, 0, n.x));
        // Half a bay across, so that a window stands on the middle of a wall centred on the origin.
        mesh.UVs[i] = {Math::Dot(p, along) / bay + 0.5f, p.y / SkylineStorey};
    }
}

BuildingParts::BuildingParts(const Building& building) {
    // The front faces -LeftOf(Axis) × FrontSide; choosing x this way keeps the frame a rotation, not a mirror.
    Vec2 x = building.Footprint.Axis * -building.FrontSide;
    Vec2 z = LeftOf(x);
    Vec2 c = building.Footprint.Center;
    frame_ = Mat4(Vec4(x.x, 0, x.y, 0), Vec4(0, 1, 0, 0), Vec4(z.x, 0, z.y, 0), Vec4(c.x, building.Base, c.y, 1));
    yaw_ = std::atan2(-x.y, x.x) * Math::Rad2Deg;
}

Vec3 BuildingParts::World(Vec3 local) const { return Vec3(frame_ * Vec4(local, 1)); }

void BuildingParts::AddPart(MeshData part, int material, bool far, std::optional<Color> farColour) {
    part = Transformed(std::move(part), frame_);
    if (far && farColour) {
        MeshData tinted = part;
        Paint(tinted, *farColour);
        far_.Append(tinted);
    } else if (far) {
        far_.Append(part);
    }
    near_.Add(part, material);
}

void BuildingParts::Block(Vec3 centre, Vec3 size, Color colour, bool solid, std::optional<Color> farColour) {
    MeshData box = Translated(Box(size), centre);
    Paint(box, colour);
    if (solid) SkylineWindows(box, farBay_);
    if (solid) art_.Boxes.push_back({World(centre), size * 0.5f, yaw_, Layers::Solid});
    AddPart(std::move(box), OpaqueMaterial, solid, farColour);
}

void BuildingParts::LowBlock(Vec3 centre, Vec3 size, Color colour) {
    Block(centre, size, colour);
    art_.Boxes.push_back({World(centre), size * 0.5f, yaw_, Layers::Solid});
}

void BuildingParts::Skirt(Vec3 size, Color colour) {
    float x = size.x * 0.5f, z = size.z * 0.5f, y = -size.y;
    MeshData skirt = Polyhedron({{{-x, 0, z}, {x, 0, z}, {x, y, z}, {-x, y, z}},
                                 {{x, 0, -z}, {-x, 0, -z}, {-x, y, -z}, {x, y, -z}},
                                 {{x, 0, z}, {x, 0, -z}, {x, y, -z}, {x, y, z}},
                                 {{-x, 0, -z}, {-x, 0, z}, {-x, y, z}, {-x, y, -z}}});
    Paint(skirt, colour);
    AddPart(std::move(skirt), OpaqueMaterial, false);
}

void BuildingParts::Pane(const Wall& wall, float x, float y, float width, float height, float offset, Color colour,
                         int material) {
    Vec3 c = wall.Centre + wall.Along * x + Vec3(0, y, 0) + wall.Normal * offset;
    Vec3 a = wall.Along * (width * 0.5f), u(0, height * 0.5f, 0);
    SurfaceBuilder pane;
    pane.Quad(c - a - u, c + a - u, c + a + u, c - a + u, colour, wall.Normal);
    AddPart(pane.Take(), material, false);
}

void BuildingParts::Awning(const Wall& wall, float x, float y, float width, float depth, Color colour) {
    Vec3 c = wall.Centre + wall.Along * x + wall.Normal * 0.05f;
    Vec3 a = wall.Along * (width * 0.5f), out = wall.Normal * depth;
    Vec3 top(0, y, 0), low(0, y - 0.9f, 0), lip(0, y - 1.2f, 0);
    std::vector<std::vector<Vec3>> faces{{c - a + top, c + a + top, c + a + low + out, c - a + low + out},
                                         {c - a + low + out, c + a + low + out, c + a + lip + out, c - a + lip + out},
                                         {c - a + top, c - a + lip + out, c + a + lip + out, c + a + top},
                                         {c - a + top, c - a + low + out, c - a + lip + out},
                                         {c + a + top, c + a + low + out, c + a + lip + out}};
    MeshData awning = Polyhedron(faces);
    Paint(awning, colour);
    PaintFacesWhere(awning, Lerp(colour, Color(1, 1, 1), 0.6f), [&](Vec3, Vec3 n) {
        return std::abs(Math::Dot(n, wall.Normal)) > 0.9f; // the valance is striped lighter
    });
    AddPart(std::move(awning), OpaqueMaterial, false);
}

void BuildingParts::Gable(Vec3 base, Vec3 size, Color colour) {
    float x = size.x * 0.5f, z = size.z * 0.5f;
    Vec3 l0 = base + Vec3(-x, 0, -z), l1 = base + Vec3(-x, 0, z), lr = base + Vec3(-x, size.y, 0);
    Vec3 r0 = base + Vec3(x, 0, -z), r1 = base + Vec3(x, 0, z), rr = base + Vec3(x, size.y, 0);
    MeshData roof = Polyhedron({{l0, l1, lr}, {r0, r1, rr}, {l0, r0, rr, lr}, {l1, r1, rr, lr}, {l0, l1, r1, r0}});
    Paint(roof, colour);
    // The gable ends are wall, not tile.
    PaintFacesWhere(roof, Color::Hex(0xE9DCC0), [](Vec3, Vec3 n) { return std::abs(n.x) > 0.9f; });
    MeshData world = Transformed(roof, frame_);
    art_.Roofs.push_back({world, Layers::Solid});
    AddPart(std::move(roof), OpaqueMaterial, true);
}

void BuildingParts::WaterTank(Vec3 base, Color colour) {
    const float legs = 1.6f, radius = 1.3f, height = 2.4f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            LowBlock(base + Vec3(sx * 0.8f, legs * 0.5f, sz * 0.8f), {0.2f, legs, 0.2f}, colour);
    // The drum and its cap collide as the very triangles drawn: a box round a drum would stop a walker half a
    // metre short of it at the corners, or let a flier's shoulder into it on the flats. A box within the drum
    // from the roof up keeps a walker from ducking in under it between the legs, where only his head meets it.
    const float core = radius * 0.65f; // half a side: a square that fits inside the drum however it is turned
    art_.Boxes.push_back(
        {World(base + Vec3(0, (legs + height) * 0.5f, 0)), {core, (legs + height) * 0.5f, core}, yaw_, Layers::Solid});
    MeshData tank = Translated(Cylinder(radius, height, 8), base + Vec3(0, legs, 0));
    Paint(tank, colour);
    MeshData cap = Translated(Cone(radius + 0.15f, 0, 0.9f, 8), base + Vec3(0, legs + height, 0));
    Paint(cap, Color::Hex(0x5D4636));
    tank.Append(cap);
    art_.Roofs.push_back({Transformed(tank, frame_), Layers::Solid});
    AddPart(std::move(tank), OpaqueMaterial, false);
}

BuildingArt BuildingParts::Finish() {
    art_.Mesh = near_.Build();
    art_.Far = std::move(far_);
    return std::move(art_);
}

} // namespace Art::City
