#pragma once
// Street furniture as small meshes for instancing: one mesh per kind, its base on the ground at the origin,
// facing +z. The table says which kinds break off when hit and how big their colliders are.

#include "art/city/CityLayout.h"
#include "art/kit/Types.h"

namespace Art::City {

struct PropInfo {
    PropKind Kind;
    const char* Name;
    bool Breaks; ///< knocked loose by a car or a blow; otherwise a fixed collider
    Vec3 Half;   ///< metres, half size of its collider box, which stands on the ground
    /// Its collider's two ends along x are rounded, upright half-cylinders as deep as it is, so that someone
    /// running into an end slides off round it instead of stopping dead against a flat face.
    bool RoundEnds = false;
};

const PropInfo& InfoOf(PropKind kind);
MeshData BuildPropMesh(PropKind kind);
/// Every kind, in the order of the enumeration.
std::vector<PropKind> AllPropKinds();

} // namespace Art::City
