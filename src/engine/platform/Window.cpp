#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/KeptLibraries.h"
#include "engine/platform/SdlSubsystem.h"

#include <GLES3/gl3.h>

#include <cstdio>

namespace Engine {

namespace {

// What a desktop monitor is taken to have when the display reports no density.
constexpr float FallbackDpi = 96.0f;

bool IsEs3OrLater(const char* version) {
    int major = 0, minor = 0;
    return version && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major >= 3;
}

void AskForEs3() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Nothing is drawn with a stencil, so none is asked for: the frame is drawn straight into the window, whose
    // depth then is the same as the offscreen targets' and copies into theirs for the water.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

Opened<Window> Window::Open(const WindowOptions& options) {
    // A touch must not also arrive as a mouse click, nor a click as a touch: each is its own finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL would otherwise pick desktop GL through GLX, where no ES 3.0 context is offered.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");

    // Also when the window cannot be made: the start of video may already have loaded what it would lose.
    KeptLibraries kept;
    std::unique_ptr<Window> window(new Window);
    window->video_ = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!window->video_->Up()) {
        Log::Warning("Video start-up failed: {}", window->video_->Error());
        return Opened<Window>::Fail("The game found no display to open its window on.");
    }

    // A video system kept from an earlier start in this process may still hold that window's last events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    AskForEs3();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.Size.x, options.Size.y, flags);
    if (!window->window_) {
        Log::Warning("Window creation failed: {}", SDL_GetError());
        return Opened<Window>::Fail("The game could not open a window with OpenGL ES 3.0 on this display.");
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        Log::Warning("OpenGL ES 3.0 context creation failed: {}", SDL_GetError());
        return Opened<Window>::Fail("This device's graphics do not offer OpenGL ES 3.0, which the game needs.");
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!IsEs3OrLater(version)) {
        Log::Warning("The context reports {}", version ? version : "no version");
        return Opened<Window>::Fail("This device's graphics do not offer OpenGL ES 3.0, which the game needs.");
    }
    window->glVersion_ = version;
    // SDL starts with text input on; on a phone that would raise the keyboard over the game.
    SDL_StopTextInput();
    IVec2 points = window->Size(), pixels = window->DrawableSize();
    Log::Info("Window open: {}x{} points, {}x{} pixels, {}", points.x, points.y, pixels.x, pixels.y, version);
    return Opened<Window>{std::move(window), {}};
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (!window_) return;
    SDL_DestroyWindow(window_);
    // The pointer belongs to the video system, which may outlive this window: the next one finds it free.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
}

void Window::KeepDriverForTheProcess() {
    // One more hold on each, never let go: the library is the one this window's context came from.
    static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    if (!kept) Log::Warning("The video system could not be kept loaded: {}", SDL_GetError());
}

IVec2 Window::DrawableSize() const {
    IVec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

IVec2 Window::Size() const {
    IVec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

float Window::Dpi() const {
    float diagonal = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0)
        return FallbackDpi;
    return diagonal;
}

bool Window::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetVsync(bool vsync) { SDL_GL_SetSwapInterval(vsync ? 1 : 0); }

void Window::SetPointerLocked(bool locked) {
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
        Log::Warning("Pointer lock is not available: {}", SDL_GetError());
}

bool Window::PointerLocked() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

void Window::SetPointerVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
bool Window::PointerVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void Window::Resize(IVec2 points) { SDL_SetWindowSize(window_, points.x, points.y); }

void* Window::GlFunction(const char* name) { return SDL_GL_GetProcAddress(name); }

} // namespace Engine
