#pragma once
// The vehicle models as the bake keeps them: a start reads the kept model instead of building it again.

#include "art/kit/BakeStream.h"
#include "art/vehicles/VehicleModel.h"

#include <filesystem>
#include <string_view>

namespace Art::Vehicles {

void WriteVehicle(BakeWriter& w, const VehicleModel& model);
/// False when what was read cannot be a model (parts hung from parts after them, meshes out of range).
bool ReadVehicle(BakeReader& r, VehicleModel& model);

/// The model of that name from `folder`, or built and kept there; an unknown name gives an empty model with no
/// parts, as `BuildVehicle` does, and keeps nothing.
VehicleModel KeptVehicle(const std::filesystem::path& folder, std::string_view name);

} // namespace Art::Vehicles
