#pragma once
// A building from its lot: walls by style with windows, doors, ledges and a ground floor that differs from the
// floors above, a roof that can be stood on (flat, or pitched with a ridge), and the boxes it collides as.
// Each building is a few hundred triangles, so a street of them stays cheap to draw.

#include "art/city/CityLayout.h"
#include "art/city/SectorArt.h"

#include <optional>

namespace Art::City {

struct BuildingArt {
    MeshData Mesh;                   ///< sub-meshes by CityMaterial
    MeshData Far;                    ///< its blocks only, for the skyline
    std::vector<BoxCollider> Boxes;  ///< the first is the footprint up to the roof line
    std::vector<MeshCollider> Roofs; ///< what collides as drawn: pitched roofs, water tanks
};

BuildingArt BuildBuilding(const Building& building);

/// The middle of the doorway in a building's front, on the ground, for the styles whose door opens onto the
/// pavement (a shop's in a brick row, a house's); none for the others, whose fronts are lobbies and yards.
std::optional<Vec2> StreetDoorOf(const Building& building);

/// Metres from a house's side wall to the inner face of the hedge beyond its driveway: a car's width with a
/// metre clear on either hand.
inline constexpr float DrivewayWidth = 4.1f;
/// Metres of a garden hedge's thickness.
inline constexpr float HedgeThickness = 0.7f;

/// The ground a building takes: a house's footprint with its garden out to the hedge round it (its driveway
/// within), any other's footprint alone.
OrientedRect PlotOf(const Building& building);

} // namespace Art::City
