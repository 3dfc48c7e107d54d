#pragma once
// Models of weapons, their projectiles, the pick-ups and the shop's goods, made from a table of simple parts. Assets
// name them {"asset": "meshes/weapons/NAME"}; each is made when first named. A weapon is held at its grip, the
// origin, with its barrel or blade along +Z.

#include "art/kit/Types.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Art::Weapons {

/// The names the table knows.
std::vector<std::string_view> ModelNames();
std::optional<MeshData> BuildModel(std::string_view name);
/// The same model from `folder`, or built and kept there.
std::optional<MeshData> KeptModel(const std::filesystem::path& folder, std::string_view name);

} // namespace Art::Weapons
