#pragma once
// The world grid that the city's static art is cut into: 100 × 100 m sectors over the 1,000 × 1,000 m world,
// centred on the origin. A sector is the unit that is baked, loaded, culled and batched.

#include "art/kit/Types.h"

namespace Art::City {

inline constexpr float SectorSize = 100;    ///< metres
inline constexpr int SectorsAcross = 10;    ///< the world is this many sectors wide and deep
inline constexpr float WorldHalfSize = 500; ///< metres from the origin to the world's edge

struct SectorId {
    int X = 0, Z = 0;
    bool operator==(const SectorId&) const = default;
    int Index() const { return Z * SectorsAcross + X; }
    static SectorId FromIndex(int index) { return {index % SectorsAcross, index / SectorsAcross}; }
    bool Valid() const { return X >= 0 && Z >= 0 && X < SectorsAcross && Z < SectorsAcross; }
};

/// The sector that holds a ground position (x, z); positions past the edge are clamped to the last sector.
SectorId SectorOf(Vec2 p);
/// South-west and north-east corners on the ground.
Vec2 SectorMin(SectorId id);
Vec2 SectorMax(SectorId id);

/// Cuts every triangle to the sector's square (x, z), blending the attributes at the cut. The sub-mesh ranges
/// follow; triangles wholly outside are dropped.
MeshData ClippedToSector(const MeshData& mesh, SectorId id);

/// The triangles of one material alone, with only the vertices they use; empty when it has none.
MeshData MaterialPart(const MeshData& mesh, int material);

} // namespace Art::City
