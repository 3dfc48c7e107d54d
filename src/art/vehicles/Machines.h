#pragma once
// The vehicles that are not cars: two-wheelers, the tank, the helicopter and the two walking mechs. Each is
// built from a few numbers of its own; their parts move as the game animates them.

#include "art/vehicles/VehicleModel.h"

#include <string_view>

namespace Art::Vehicles {

/// A motorbike from its row by name (an unknown name gets the first row's build).
VehicleModel BuildMotorbike(std::string_view name);
VehicleModel BuildBicycle(std::string_view name);
VehicleModel BuildTank(std::string_view name);
VehicleModel BuildHelicopter(std::string_view name);
/// The two-legged mech.
VehicleModel BuildMech(std::string_view name);
/// The eight-legged mech, its origin at its hub and its face towards -z; its top turns.
VehicleModel BuildSpider(std::string_view name);

/// Optimises every part and makes the distant version: the last step of every generator.
void FinishModel(VehicleModel& model);

} // namespace Art::Vehicles
