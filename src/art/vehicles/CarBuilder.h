#pragma once
// Turns a row of the car table into a model: the lofted body with its glass, lights, bumpers and extras, a
// wheel on its hub at each end of every axle, and the doors on their hinges.

#include "art/vehicles/CarDescription.h"
#include "art/vehicles/VehicleModel.h"

namespace Art::Vehicles {

VehicleModel BuildCar(const CarDescription& car);

/// Piecewise-linear value of a (z, value) line at z, held flat past its ends.
float SampleLine(const std::vector<Vec2>& line, float z);
/// How far above its hub a wheel's arch must reach to clear it, with a little room (metres).
float ArchRadius(float wheelRadius, float rideHeight);

} // namespace Art::Vehicles
