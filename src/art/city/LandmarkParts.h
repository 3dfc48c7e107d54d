#pragma once
// What the landmark builders share: parts placed in world space, of which the solid ones also collide and
// stay in the far version. The builders themselves are split by kind, towers and grounds.

#include "art/city/LandmarkMesh.h"
#include "art/city/SurfaceBuilder.h"
#include "art/kit/Assembly.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Art::City {

// Parts placed in world space; a solid part is also a box collider and kept in the far version.
class Parts {
public:
    void Add(MeshData mesh, Vec3 at, float yawDegrees = 0, int material = OpaqueMaterial, bool far = false) {
        Mat4 m = glm::translate(Mat4(1), at) * glm::mat4_cast(glm::angleAxis(yawDegrees * Math::Deg2Rad, Math::Up));
        MeshData placed = Transformed(std::move(mesh), m);
        if (far) art.Far.Append(placed);
        near.Add(placed, material);
    }
    /// A box standing on `base` (its bottom centre).
    void Block(Vec3 base, Vec3 size, Color colour, float yaw = 0, bool solid = true) {
        MeshData box = Box(size);
        Paint(box, colour);
        Add(std::move(box), base + Vec3(0, size.y * 0.5f, 0), yaw, OpaqueMaterial, solid);
        if (solid) art.Boxes.push_back({base + Vec3(0, size.y * 0.5f, 0), size * 0.5f, yaw, Layers::Solid});
    }
    LandmarkArt Finish() {
        art.Mesh = near.Build();
        return std::move(art);
    }
    Assembly near;
    LandmarkArt art;
};

inline MeshData Painted(MeshData mesh, Color colour) {
    Paint(mesh, colour);
    return mesh;
}

void Spire(const CityLayout& layout, const Landmark& landmark, Parts& parts);
void ClockTower(const CityLayout& layout, const Landmark& landmark, Parts& parts);
void Lighthouse(const CityLayout& layout, const Landmark& landmark, Parts& parts);
void Cranes(const CityLayout& layout, const Landmark& landmark, Parts& parts);
void Park(const CityLayout& layout, const Landmark& landmark, Parts& parts);
void DepotYard(const CityLayout& layout, const Landmark& landmark, Parts& parts);
/// Working yards on the open ground of the district: container bays at the harbour, a motor pool at the depot.
void FillYards(const CityLayout& layout, int district, Parts& parts);
/// Mooring bollards along every quay.
void Bollards(const CityLayout& layout, Parts& parts);
/// A tall striped radio mast standing on `base`.
void RadioMast(Parts& parts, Vec3 base);
/// Watchtowers inside the corners of a fenced yard.
void FenceWatchtowers(const std::vector<Vec2>& yard, Parts& parts);

void ContainerArena(const CityLayout& layout, const Landmark& landmark, Parts& parts);
void CourtyardArena(const CityLayout& layout, const Landmark& landmark, Parts& parts);
void ProvingGround(const CityLayout& layout, const Landmark& landmark, Parts& parts);

} // namespace Art::City
