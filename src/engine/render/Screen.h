#pragma once
// The size of the drawable in pixels, as the platform layer reports it. Cameras that draw to the screen
// convert points with it.

#include "engine/core/Math.h"

namespace Engine::Screen {

int Width();
int Height();
IVec2 Size();
/// Called by the platform layer (or a test) whenever the drawable changes size.
void SetSize(int width, int height);

} // namespace Engine::Screen
