#pragma once
// A hidden window with a current OpenGL ES 3.0 context, for tests that draw. It uses SDL's offscreen
// video driver (no display needed) and, on the software rasteriser, leaves multisampling off.

#include <string>

struct SDL_Window;

namespace Testing {

class OffscreenGl {
public:
    /// Makes the window and context current; Ok() tells whether it worked and Error() why not.
    OffscreenGl(int width = 640, int height = 360);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool Ok() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_, height_;
    std::string error_;
};

/// Where tests write the pictures that a person looks at: <build>/screenshots.
std::string ScreenshotFolder();
/// The source tree's assets folder, found upwards from the working folder (builds live inside the tree).
std::string AssetFolder();

} // namespace Testing
