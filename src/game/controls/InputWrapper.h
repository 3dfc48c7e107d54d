#pragma once
// How the strategy, orbit and first-person presets read the devices: on the device through the touch-area
// control set, otherwise through the named buttons and axes (keys and mouse). The game's own preset does
// not use it. Main thread only.

#include "engine/core/Math.h"

#include <string_view>

namespace Game::Character {

class InputWrapper {
public:
    /// Running on the device; set by the input manager each frame.
    static bool& Mobile();

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    /// Touch gestures; 0 off the device.
    static float GetZoom(std::string_view name);
    static float GetRotation(std::string_view name);
    static Engine::Vec2 GetPan(std::string_view name);
};

} // namespace Game::Character
