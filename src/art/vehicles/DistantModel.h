#pragma once
// The light version of a vehicle that traffic far from the player shows: everything at rest in one mesh, the
// body thinned and the wheels turned with fewer sides.

#include "art/vehicles/VehicleModel.h"

namespace Art::Vehicles {

MeshData DistantVersion(const VehicleModel& model);

} // namespace Art::Vehicles
