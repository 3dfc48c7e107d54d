/*
 * Construction asks for the context attributes, then makes a hidden window and a context on it,
 * stopping quietly at a step that fails. A test therefore checks Ready() before it draws and reads
 * Error() for SDL's reason.
 */
#pragma once
// An OpenGL ES 3.0 context without a display (SDL's offscreen video driver), for tests that draw.

#include <SDL2/SDL.h>

#include <cstdlib>

namespace Testing {

class OffscreenGl {
public:
    OffscreenGl() {
        // SDL reads the variable when video starts, so it is set first; the 0 keeps a driver
        // already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    ~OffscreenGl() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ready() const { return context_ != nullptr; }
    const char* Error() const { return SDL_GetError(); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace Testing
