#pragma once
// A car's lofted shell from its row: the painted body with its wheel arches, the glass cut from it, and the
// openings behind the doors that carry their own windows. Also the measures of the shell that the doors, wheels
// and details are fitted to.

#include "art/vehicles/CarDescription.h"
#include "art/vehicles/CarDetails.h"
#include "art/vehicles/PartMeshes.h"

namespace Art::Vehicles {

inline constexpr int ArchSegments = 5, DistantArchSegments = 3; ///< pieces of each wheel arch
inline const Color GlassTint = Color::Hex(0x27445A, 0.45f);

/// Where a door runs along the body, in z (metres).
struct DoorSpan {
    float Back, Front;
};

struct CarShell {
    MeshData Paint;              ///< the body, white (the stripe, if any, is coloured in)
    MeshData Glass;              ///< screens and the side windows that no door carries
    MeshData Opening;            ///< the faces cut away behind the doors' windows, kept to fit the panes to
    std::vector<Vec2> Underside; ///< side view, (z, y), with the arches
};

float WheelRadiusAt(const CarDescription& car, size_t axle);
std::vector<Vec2> Underside(const CarDescription& car, int archSegments);
/// The body's side at height y and station z: the section narrows from its full half width at the underside to
/// the tumblehome at the roof.
float SideAt(const CarDescription& car, const std::vector<Vec2>& underside, float z, float y);
/// Front door first; doors stop short of the arches.
std::vector<DoorSpan> DoorSpans(const CarDescription& car);
/// `distant`: rounder arches in fewer pieces and no openings, for the light version far away.
CarShell BuildShell(const CarDescription& car, const std::vector<DoorSpan>& doors, bool distant);
/// The shell's paint and glass with the details, ready to combine into one mesh.
std::vector<Piece> ShellPieces(const CarShell& shell, const CarDetails& details);

} // namespace Art::Vehicles
