/*
 * Sets up a hidden SDL window with an OpenGL ES context and finds the folders that tests read from
 * and write to. The constructor stops at the first SDL step that fails and keeps its message, so a
 * null context marks failure. Both folder searches climb from the running program's location, not
 * from the working folder.
 */
#include "support/OffscreenGl.h"

#include "engine/platform/KeptLibraries.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace Testing {

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
    // Only when nobody chose a driver: a developer may want to watch on a real display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::KeptLibraries kept;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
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
    // The context goes before its window, and the null checks cover a constructor that returned
    // early.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
/// The test program's folder (<build>/bin), whatever the working folder is.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    // On failure the error code is filled instead of an exception thrown, and the working folder
    // serves instead.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}
} // namespace

std::string ScreenshotFolder() {
    // Pictures go into the build folder that holds the test program.
    std::filesystem::path folder = ProgramFolder();
    // From /src/build/bin this climbs to /src/build if the cache file is there. The root is its
    // own parent, so the root test ends the loop.
    while (!folder.empty() && !std::filesystem::exists(folder / "CMakeCache.txt") && folder != folder.root_path())
        folder = folder.parent_path();
    if (!std::filesystem::exists(folder / "CMakeCache.txt")) folder = ProgramFolder();
    folder /= "screenshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string AssetFolder() {
    for (std::filesystem::path folder = ProgramFolder(); !folder.empty(); folder = folder.parent_path()) {
        // Asking for the shaders subfolder passes over an unrelated folder that is merely called
        // assets.
        if (std::filesystem::exists(folder / "assets" / "shaders")) return (folder / "assets").string();
        if (folder == folder.root_path()) break;
    }
    return "assets";
}

} // namespace Testing
