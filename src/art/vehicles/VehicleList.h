#pragma once
// Every vehicle model of the game by name, with its kind, and the one call that builds any of them.

#include "art/vehicles/VehicleModel.h"

#include <string_view>
#include <vector>

namespace Art::Vehicles {

struct VehicleEntry {
    std::string_view Name;
    VehicleType Type;
};

/// In the game's order of model names.
const std::vector<VehicleEntry>& VehicleList();
/// Builds the model called `name`; an unknown name gives an empty model with no parts.
VehicleModel BuildVehicle(std::string_view name);

} // namespace Art::Vehicles
