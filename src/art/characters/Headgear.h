#pragma once
// Hats and masks that hang from a person's accessory points: each is built on the reference head and moved
// into the frame of its point ("Hat" just under the crown, "Mask" in front of the mouth), so that it follows
// the head wherever the head turns. Assets name them {"asset": "meshes/accessories/NAME"}.

#include "art/kit/Types.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Art::Characters {

enum class HeadgearPoint { Hat, Mask };

struct HeadgearEntry {
    std::string_view Name;
    HeadgearPoint Point;
};

std::vector<HeadgearEntry> HeadgearNames();
/// The model in the frame of its accessory point; nothing for an unknown name.
std::optional<MeshData> BuildHeadgear(std::string_view name);
/// The mesh that assets name "accessories/NAME": the same piece from `folder`, or built and kept there.
std::optional<MeshData> KeptHeadgear(const std::filesystem::path& folder, std::string_view name);

} // namespace Art::Characters
