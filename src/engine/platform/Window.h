#pragma once
// The game's one window and its OpenGL ES 3.0 context. Sizes come in two units: the window's size in
// screen points, and its drawable size in pixels, which is what drawing and the interface use.
// Main thread only, like the context it holds.

#include "engine/core/Math.h"
#include "engine/platform/Opened.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

class SdlSubsystem;

struct WindowOptions {
    IVec2 Size{1280, 720}; ///< screen points; ignored when full screen
    bool Fullscreen = false;
    std::string Title = "Port Meridian";
};

class Window {
public:
    /// Opens the window and makes its context current. Fails without a display or without OpenGL ES 3.0.
    static Opened<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    IVec2 DrawableSize() const; ///< pixels
    IVec2 Size() const;         ///< screen points
    /// Pixels per inch of the display the window is on; a desktop guess where the display does not say.
    float Dpi() const;
    bool Fullscreen() const;
    /// The GL_VERSION text of the context, e.g. "OpenGL ES 3.2 Mesa 22.3.6".
    const std::string& GlVersion() const { return glVersion_; }

    void Swap();
    /// Every frame shows when the display is ready for it (true) or at once (false).
    void SetVsync(bool vsync);

    /// A locked pointer is hidden, reports relative motion and no longer acts as finger 0.
    void SetPointerLocked(bool locked);
    bool PointerLocked() const;
    /// Shows or hides the pointer over the window; a locked pointer stays hidden either way.
    void SetPointerVisible(bool visible);
    bool PointerVisible() const;

    /// Asks for a new size in screen points; the resize event follows.
    void Resize(IVec2 points);

    /// Keeps the video system and the GL driver loaded from now to the end of the process, whatever windows
    /// close after this one: for a game that starts again inside the same process. Unloading the system's
    /// driver between two starts would lose what it had not handed back.
    void KeepDriverForTheProcess();

    /// An OpenGL ES entry point, for the renderer's function loader; null when missing.
    static void* GlFunction(const char* name);

private:
    Window() = default;

    std::unique_ptr<SdlSubsystem> video_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string glVersion_;
};

} // namespace Engine
