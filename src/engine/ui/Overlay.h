#pragma once
// A small immediate mode for developer overlays: what is asked for during a frame is drawn over every
// canvas at the end of it and then forgotten. Screen pixels, origin bottom left.

#include "engine/render/canvas/DrawList.h"

#include <string_view>

namespace Engine::Ui::Overlay {

/// A line of text whose baseline box starts at `position` (bottom left), `size` pixels high.
void Text(Vec2 position, std::string_view text, Color colour = {1, 1, 1, 1}, float size = 28);
void Box(const PixelRect& rect, Color colour);
/// A button; true in the frame after a finger pressed and released inside it. It hides what lies under it.
bool Button(const PixelRect& rect, std::string_view label);

} // namespace Engine::Ui::Overlay
