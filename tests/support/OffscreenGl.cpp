#include "support/OffscreenGl.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace Testing {

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
    // Only when nobody chose a driver: a developer may want to watch on a real display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow("tests", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
}

OffscreenGl::~OffscreenGl() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string ScreenshotFolder() {
    // Test programs run from <build>/tests or <build>/bin; pictures go next to them, under the build.
    std::filesystem::path folder = std::filesystem::current_path();
    while (!folder.empty() && !std::filesystem::exists(folder / "CMakeCache.txt") && folder != folder.root_path())
        folder = folder.parent_path();
    if (!std::filesystem::exists(folder / "CMakeCache.txt")) folder = std::filesystem::current_path();
    folder /= "screenshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string AssetFolder() {
    for (std::filesystem::path folder = std::filesystem::current_path(); !folder.empty();
         folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "assets" / "shaders")) return (folder / "assets").string();
        if (folder == folder.root_path()) break;
    }
    return "assets";
}

} // namespace Testing
