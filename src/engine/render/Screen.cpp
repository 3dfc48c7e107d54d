/*
 * Holds the drawable's size, 1280 by 720 until SetSize replaces it with sides of at least 1.
 */
#include "engine/render/Screen.h"

namespace Engine::Screen {

namespace {
IVec2 size{1280, 720};
}

int Width() { return size.x; }
int Height() { return size.y; }
IVec2 Size() { return size; }
void SetSize(int width, int height) { size = {width > 0 ? width : 1, height > 0 ? height : 1}; }

} // namespace Engine::Screen
