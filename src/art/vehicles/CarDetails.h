#pragma once
// What a car carries besides its shell: lamps, bumpers, seats, and the extras that a row asks for (spoiler, roof
// sign, light bar, ladder, bull bar, roof rack, exhausts), each a piece of its own material.

#include "art/vehicles/CarDescription.h"
#include "art/vehicles/PartMeshes.h"
#include "art/vehicles/VehicleModel.h"

namespace Art::Vehicles {

struct CarDetails {
    std::vector<Piece> Pieces;
    std::vector<LightPoint> Lights;
};

/// `interior`: the seats too, which only show close up.
CarDetails BuildDetails(const CarDescription& car, const std::vector<Vec2>& underside, bool interior);

} // namespace Art::Vehicles
