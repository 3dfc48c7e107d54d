#pragma once
// The names under which keys and mouse buttons reach the game, as bindings write them: "Space", "A",
// "Left Shift", "Mouse Left". Any thread.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// The name as events carry it ("space" gives "Space"); empty when no key or mouse button has that name.
std::optional<std::string> CanonicalKeyName(std::string_view name);

} // namespace Engine
