#pragma once
// Street furniture as small meshes for instancing: one mesh per kind, its base on the ground at the origin,
// facing +z. The table says which kinds break off when hit and how big their colliders are.

#include "art/city/CityLayout.h"
#include "art/city/SectorArt.h"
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
    /// The walking ground keeps out of where it stands, as round a fixed post, so that people and police cars take
    /// the ways they took when it could not fall; one that fell leaves only a small gap they still go round.
    bool WalkedRound = false;
};

const PropInfo& InfoOf(PropKind kind);
/// The solid box of a prop of this kind standing at `position`, turned `heading` degrees.
BoxCollider PropBox(PropKind kind, Vec3 position, float heading);
MeshData BuildPropMesh(PropKind kind);
/// Every kind, in the order of the enumeration.
std::vector<PropKind> AllPropKinds();

} // namespace Art::City
