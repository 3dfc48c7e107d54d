/*
 * Looks a name up among the five mouse buttons first, then among SDL's scancodes, ignoring case,
 * and answers with the table's own spelling.
 */
#include "engine/platform/KeyNames.h"

#include "engine/platform/PlatformEvent.h"

#include <SDL.h>

#include <strings.h>

namespace Engine {

std::optional<std::string> CanonicalKeyName(std::string_view name) {
    // strcasecmp and SDL need a terminated string, which a string_view does not promise.
    std::string text(name);
    for (MouseButton button :
         {MouseButton::Left, MouseButton::Right, MouseButton::Middle, MouseButton::X1, MouseButton::X2})
        if (strcasecmp(text.c_str(), MouseButtonName(button)) == 0) return std::string(MouseButtonName(button));
    SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return std::string(SDL_GetScancodeName(code));
}

} // namespace Engine
